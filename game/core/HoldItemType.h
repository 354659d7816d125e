#pragma once
// What a character holds in its hand.
enum class HoldItemType {
    BangBieuTinh = 0,  // a hand-held sign
    SungLuc = 1,       // a pistol
};
