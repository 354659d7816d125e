#pragma once
// One gun or scanner of a catalogue.
#include <string>
#include <vector>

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

// Reads a catalogue's "guns": each entry's index must be its position (the unlock records
// and the equipped indexes count on it), else the file does not load.
inline void ReadCatalogue(engine::Archive& archive, std::vector<ConfigGun>& guns) {
    archive.Field("guns", guns);
    if (!archive.IsReading()) return;
    engine::Archive::PathScope list(archive, "guns");
    for (size_t i = 0; i < guns.size(); ++i) {
        engine::Archive::PathScope entry(archive, i);
        engine::Archive::PathScope key(archive, "index");
        if (guns[i].index != int(i)) archive.Fail("index " + std::to_string(guns[i].index) + " at position " + std::to_string(i));
    }
}
