#pragma once
// One row of the level sheet.
#include <string>

#include "engine/serial/Archive.h"

struct LevelListSheetData {
    std::string Ready;

    void Serialize(engine::Archive& a) { a.Field("Ready", Ready); }
};
