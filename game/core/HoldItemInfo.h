#pragma once
// The model of one kind of held item and how it sits in the hand.
#include "GameLib/PrefabRef.h"
#include "engine/core/MathTypes.h"
#include "engine/serial/Archive.h"
#include "game/core/HoldItemType.h"

struct HoldItemInfo {
    HoldItemType type = HoldItemType::BangBieuTinh;
    GameLib::PrefabRef obj;
    engine::Vector3 angle{0, 0, 0};   // local Euler angles, degrees
    engine::Vector3 offset{0, 0, 0};  // local position

    void Serialize(engine::Archive& a) {
        a.Field("type", type);
        a.Field("obj", obj);
        a.Field("angle", angle);
        a.Field("offset", offset);
    }
};
