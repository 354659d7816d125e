/*
 * Turns a step's state into the look of one dot. The three state setters go through SetDot with
 * their own colour and size, while the boss marker is switched separately, so the two can be set
 * in either order.
 */
#include "game/ui/LevelStepUI.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(LevelStepUI);

void LevelStepUI::SerializeFields(engine::Archive& a) {
    a.Field("boss", boss);
    a.Field("imgBg", imgBg);
    a.Field("colorPassed", colorPassed);
    a.Field("colorCurrent", colorCurrent);
    a.Field("colorNext", colorNext);
    a.Field("_defaultSize", _defaultSize);
}

void LevelStepUI::SetDot(engine::Color color, engine::Vector2 size) {
    engine::Image* dot = imgBg.Get();
    if (!dot) return;
    dot->color = color;
    if (engine::RectTransform* rect = engine::RectTransformOf(dot->gameObject())) rect->SetSizeDelta(size);
}

// The size is worked out from _defaultSize, not from the dot's present size, so repeated calls do
// not add up: 28 becomes 38 each time.
void LevelStepUI::SetCurrentStep() { SetDot(colorCurrent, _defaultSize + engine::Vector2(CURRENT_GROWTH)); }

void LevelStepUI::SetPassedStep() { SetDot(colorPassed, _defaultSize); }

void LevelStepUI::SetNextStep() { SetDot(colorNext, _defaultSize); }

void LevelStepUI::SetIsBossLevel(bool isBoss) {
    if (engine::GameObject* marker = boss.Get()) marker->SetActive(isBoss);
}
