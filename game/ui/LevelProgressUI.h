#pragma once
// The step strip of the in-level menu: this level's icon, one dot per step (passed, current,
// to come; boss steps marked), and the next level's icon. Refreshed whenever it becomes active.
//
// Template fields: "levelStepUI" (the dots, one per step slot), "imgIcon1", "imgIcon2".
#include <vector>

#include "GameLib/BaseUIComp.h"
#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"

namespace engine {
class Image;
}
class LevelStepUI;

class LevelProgressUI : public GameLib::BaseUIComp {
public:
    std::vector<engine::Ref<LevelStepUI>> levelStepUI;
    engine::Ref<engine::Image> imgIcon1;  // the current level
    engine::Ref<engine::Image> imgIcon2;  // the next one

    // Icons clamped to the last one past the end of the list; the level record wraps around
    // the catalogue; the third and the seventh step are boss steps.
    void UpdateLevelProgress();

    void OnEnable() override;
    SERIALIZE_FIELDS(LevelProgressUI, GameLib::BaseUIComp);
};
