#pragma once
// The first-play tutorial, three guided stages: move the scanner over the alien, tap the tool
// switch, zap the alien. A dark overlay with a see-through hole and a pointing hand mark the
// target; an invisible press area (TutorialButton) passes the finger on to the game. Stage 0
// repeats until the scanner is let go within RELEASE_DISTANCE canvas units (horizontally) of
// the alien. The stage and the on-screen flag are TutorialSteps', which the input reads.
//
// Template fields: "unmask" (the hole), "hand", "rectTransButton" (the press area), "canvasGroup"
// (the popup's alpha), "raycast" (the press area's graphic, its input receiver), "ani" (the
// hand's animator, state "Hand2"), "TutMoveScanner" (the hint of stage 0), "Transition" (the
// overlay of stages 1 and 2).
#include "GameLib/BaseUIMenu.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/tools/TutorialSteps.h"
#include "game/ui/UIDefine.h"

namespace engine {
class Animator;
class CanvasGroup;
class Camera;
class GameObject;
class Graphic;
class RectTransform;
}  // namespace engine
class ILevelCharacter;
class PlayerController;

class TutorialPopup : public GameLib::BaseUIMenu, public TutorialSteps {
public:
    static constexpr const char* Name = UIDefine::TutorialPopup;
    static constexpr float FADE_DURATION = 0.3f;
    static constexpr float WIDE_PRESS_SCALE = 100;   // the press area covers the whole screen
    static constexpr float NARROW_PRESS_SCALE = 6;   // just the target
    static constexpr float HAND_ABOVE_ALIEN = 300;   // canvas units above the alien's feet
    static constexpr float RELEASE_DISTANCE = 200;   // canvas units
    static constexpr const char* HAND_ANIMATION = "Hand2";

    engine::Ref<engine::RectTransform> unmask;
    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::RectTransform> rectTransButton;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Graphic> raycast;
    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::GameObject> TutMoveScanner;
    engine::Ref<engine::GameObject> Transition;

    void Init(const GameLib::MenuParams& initParams) override;
    void Pop() override;
    // Fades the popup in and sets up the stage `stepIndex`.
    void ShowTutorial();
    // The press area was pressed / let go (the finger also reaches the game meanwhile).
    void MouseDown();
    void MouseUp();

    SERIALIZE_FIELDS(TutorialPopup, GameLib::BaseUIMenu);

private:
    void SetUpStage();
    // Hand, hole and press area at a point of the canvas, the hand playing its animation.
    void PointAt(engine::Vector2 canvasPoint);
    engine::Tween FadeTo(float alpha);
    static PlayerController* Rig();
    static ILevelCharacter* FirstAlien();
    static engine::Vector2 ToCanvas(engine::Vector3 world, const engine::Camera* camera);
};
