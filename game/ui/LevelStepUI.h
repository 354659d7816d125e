#pragma once
// One dot of the step strip: passed, current (larger) or still to come, with a marker over
// boss steps.
//
// Template fields: "boss" (the marker), "imgBg" (the dot), "colorPassed", "colorCurrent",
// "colorNext", "_defaultSize" (the dot's size when not current).
#include "GameLib/BaseUIComp.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class LevelStepUI : public GameLib::BaseUIComp {
public:
    static constexpr float CURRENT_GROWTH = 10;  // canvas units added to each side of the size

    engine::Ref<engine::GameObject> boss;
    engine::Ref<engine::Image> imgBg;
    engine::Color colorPassed{0.4f, 0.85f, 0.35f, 1};
    engine::Color colorCurrent{1, 0.8f, 0.2f, 1};
    engine::Color colorNext{0.55f, 0.6f, 0.66f, 1};

    void SetCurrentStep();
    void SetPassedStep();
    void SetNextStep();
    void SetIsBossLevel(bool isBoss);

    SERIALIZE_FIELDS(LevelStepUI, GameLib::BaseUIComp);

private:
    void SetDot(engine::Color color, engine::Vector2 size);

    engine::Vector2 _defaultSize{28, 28};
};
