/*
 * Paints the step strip from the saved level and step whenever the component is enabled.
 * UpdateLevelProgress picks two icons by level, then gives each available slot a state and a boss
 * mark. It reads the save but never writes it, so a strip that stays active needs another call to
 * show a later step.
 */
#include "game/ui/LevelProgressUI.h"

#include <algorithm>

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/GameData.h"
#include "game/core/LevelList.h"
#include "game/ui/LevelStepUI.h"

REGISTER_COMPONENT(LevelProgressUI);

namespace {
bool IsBossStep(int stepIndex) { return stepIndex == 2 || stepIndex == 6; }
}  // namespace

void LevelProgressUI::SerializeFields(engine::Archive& a) {
    a.Field("levelStepUI", levelStepUI);
    a.Field("imgIcon1", imgIcon1);
    a.Field("imgIcon2", imgIcon2);
}

void LevelProgressUI::OnEnable() { UpdateLevelProgress(); }

void LevelProgressUI::UpdateLevelProgress() {
    const GameDataSave& data = GameData::I()->data;
    const LevelList* catalogue = LevelList::E();
    if (!catalogue) return;
    int level = data.currentLevel, step = data.currentStep;
    const std::vector<std::string>& icons = catalogue->levelIcons;
    if (!icons.empty()) {
        int last = int(icons.size()) - 1;
        // Clamping repeats the last icon at the end of the list: with 10 icons, level 8 shows
        // icons 8 and 9, level 9 shows icon 9 twice.
        if (engine::Image* icon = imgIcon1.Get()) icon->sprite = icons[size_t(std::clamp(level, 0, last))];
        if (engine::Image* icon = imgIcon2.Get()) icon->sprite = icons[size_t(std::clamp(level + 1, 0, last))];
    }
    const LevelListItem* record = catalogue->LevelAt(level);
    if (!record) return;
    // The shorter list sets the limit: with 4 steps and 7 slots, slots 4 to 6 are left as they
    // were.
    int slots = std::min(int(record->steps.size()), int(levelStepUI.size()));
    for (int i = 0; i < slots; ++i) {
        LevelStepUI* slot = levelStepUI[size_t(i)].Get();
        if (!slot) continue;
        if (i == step) slot->SetCurrentStep();
        else if (i < step) slot->SetPassedStep();
        else slot->SetNextStep();
        slot->SetIsBossLevel(IsBossStep(i));
    }
}
