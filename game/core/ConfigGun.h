#pragma once
// One gun or scanner of a catalogue.
#include <string>

#include "GameLib/PrefabRef.h"
#include "engine/serial/Archive.h"

struct ConfigGun {
    int index = 0;  // position in its catalogue, index of its unlock record
    GameLib::PrefabRef model;      // shown by the unlock progress display
    GameLib::PrefabRef prefabGun;  // shown in the shop preview
    std::string spriteOn;          // shop icon when owned (sprite path)
    std::string spriteOff;         // shop icon when not owned
    bool isGun = true;             // false in the scanner catalogue

    void Serialize(engine::Archive& a) {
        a.Field("index", index);
        a.Field("model", model);
        a.Field("prefabGun", prefabGun);
        a.Field("spriteOn", spriteOn);
        a.Field("spriteOff", spriteOff);
        a.Field("isGun", isGun);
    }
};
