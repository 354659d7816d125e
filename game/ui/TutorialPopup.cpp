/*
 * Walks the player through aiming the scanner, switching the tool and zapping an alien. SetUpStage
 * arranges the hints for stepIndex; a press hides them and lets touches through, and the release
 * decides whether to advance, repeat or close. Only the zap acts on the press itself. The rig and
 * the alien are looked up afresh at each use, so no pointer to them is kept between a press and
 * its release.
 */
#include "game/ui/TutorialPopup.h"

#include <cmath>

#include "GameLib/CanvasExtensions.h"
#include "GameLib/UIManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Zappable.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/InputController.h"
#include "game/tools/Scanner.h"

REGISTER_COMPONENT(TutorialPopup);

namespace {
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void KillTweens(const void* target) {
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(target);
}
}  // namespace

void TutorialPopup::SerializeFields(engine::Archive& a) {
    a.Field("unmask", unmask);
    a.Field("hand", hand);
    a.Field("rectTransButton", rectTransButton);
    a.Field("canvasGroup", canvasGroup);
    a.Field("raycast", raycast);
    a.Field("ani", ani);
    a.Field("TutMoveScanner", TutMoveScanner);
    a.Field("Transition", Transition);
}

// Null when the level has no player or the player has no PlayerController on it; the callers check
// for that.
PlayerController* TutorialPopup::Rig() {
    ILevelPlayer* rig = LevelManger::I()->player();
    return rig ? rig->component().GetComponent<PlayerController>() : nullptr;
}

// Takes the first enemy in the order of the live characters, not the nearest one.
ILevelCharacter* TutorialPopup::FirstAlien() {
    for (ILevelCharacter* character : LiveLevelCharacters())
        if (character->IsEnemy()) return character;
    engine::Log::Warning("TutorialPopup: the level has no alien to point at");
    return nullptr;
}

engine::Vector2 TutorialPopup::ToCanvas(engine::Vector3 world, const engine::Camera* camera) {
    return GameLib::CanvasExtensions::WorldToCanvas(GameLib::UIManager::UICanvas(), world, camera);
}

void TutorialPopup::Init(const GameLib::MenuParams& initParams) {
    isShow = true;
    BaseUIMenu::Init(initParams);
    stepIndex = MOVE_SCANNER;
    ShowTutorial();
}

void TutorialPopup::Pop() {
    BaseUIMenu::Pop();
    isShow = false;
}

// Unscaled, tagged with the popup: a later fade replaces an earlier one.
engine::Tween TutorialPopup::FadeTo(float alpha) {
    KillTweens(this);
    // The tween holds the group rather than the popup, and both callbacks cope with the group
    // being gone.
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    return engine::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                              [group](float a) {
                                  if (engine::CanvasGroup* g = group.Get()) g->alpha = a;
                              },
                              alpha, FADE_DURATION, this)
        .SetUpdate(true);
}

void TutorialPopup::ShowTutorial() {
    if (engine::Graphic* receiver = raycast.Get()) receiver->raycastTarget = true;
    // Each stage fades in from fully clear, whatever alpha the interrupted fade had reached.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
    FadeTo(1);
    SetUpStage();
}

// Arranges the nodes for the current stage. The zap stage sets neither the press area's scale nor
// the hand's visibility: it relies on what the switch stage left behind.
void TutorialPopup::SetUpStage() {
    PlayerController* rig = Rig();
    switch (stepIndex) {
        case MOVE_SCANNER:
            SetActive(hand ? hand->gameObject() : nullptr, false);
            SetActive(Transition.Get(), false);
            SetActive(TutMoveScanner.Get(), true);
            if (engine::RectTransform* press = rectTransButton.Get()) press->SetLocalScale(engine::Vector3(WIDE_PRESS_SCALE));
            break;
        case SWITCH_TOOL: {
            if (engine::RectTransform* press = rectTransButton.Get()) press->SetLocalScale(engine::Vector3(NARROW_PRESS_SCALE));
            SetActive(hand ? hand->gameObject() : nullptr, true);
            SetActive(Transition.Get(), true);
            KillTweens(hand.Get());
            ChangeTool* toolSwitch = rig ? rig->changeTool.Get() : nullptr;
            if (!toolSwitch) {
                engine::Log::Warning("TutorialPopup: no tool switch to point at");
                break;
            }
            // The switch is projected with the tool camera and the alien with the world camera;
            // each point needs its own camera to land in the right place on the canvas.
            PointAt(ToCanvas(toolSwitch->transform()->position(), rig->toolCamera.Get()));
            break;
        }
        case ZAP: {
            KillTweens(hand.Get());
            ILevelCharacter* alien = FirstAlien();
            if (!alien || !rig) break;
            engine::Vector2 at = ToCanvas(alien->component().transform()->position(), rig->worldCamera.Get());
            // The offset moves the cutout and the press area as well as the hand, because PointAt
            // gives all three the same point.
            PointAt(at + engine::Vector2(0, HAND_ABOVE_ALIEN));
            break;
        }
        default:
            break;
    }
}

void TutorialPopup::PointAt(engine::Vector2 canvasPoint) {
    for (engine::RectTransform* node : {hand.Get(), unmask.Get(), rectTransButton.Get()})
        if (node) node->SetAnchoredPosition(canvasPoint);
    // Starts the hand's animation from the beginning, so it does not carry on midway at a new
    // target.
    if (engine::Animator* animator = ani.Get()) animator->Play(HAND_ANIMATION, 0, 0);
}

void TutorialPopup::MouseDown() {
    // The graphic stops catching touches while the finger is down, so they can reach what lies
    // behind it. ShowTutorial turns it on again.
    if (engine::Graphic* receiver = raycast.Get()) receiver->raycastTarget = false;
    FadeTo(0);
    // The two earlier stages are judged on release, in MouseUp.
    if (stepIndex != ZAP) return;
    ILevelCharacter* alien = FirstAlien();
    PlayerController* rig = Rig();
    InputController* input = rig ? rig->GetComponent<InputController>() : nullptr;
    if (!alien || !input) return;
    // The zap closes the tutorial (the level manager's HideTutorial).
    input->Shoot(alien->component().GetComponentInChildren<Zappable>());
}

// Ends the stage that was being pressed. The index moves on first and is put back if the scanner
// was released too far from the alien; `stage` keeps the old value for choosing the branch.
void TutorialPopup::MouseUp() {
    int stage = stepIndex;
    stepIndex = stage + 1;
    if (stage == MOVE_SCANNER) {
        ILevelCharacter* alien = FirstAlien();
        PlayerController* rig = Rig();
        Scanner* scanner = rig ? rig->scanner.Get() : nullptr;
        // Without an alien or a scanner there is nothing to compare, and the tutorial moves on
        // instead of repeating the stage for ever.
        if (alien && scanner) {
            engine::Transform* body = scanner->scannerBody ? scanner->scannerBody.Get() : scanner->transform();
            float alienX = ToCanvas(alien->component().transform()->position(), rig->worldCamera.Get()).x;
            float scannerX = ToCanvas(body->position(), rig->toolCamera.Get()).x;
            // Only the horizontal gap counts, in canvas units: an alien at 100 and a scanner at
            // 160 are 60 apart, and the stage repeats if that exceeds RELEASE_DISTANCE.
            if (std::abs(alienX - scannerX) > RELEASE_DISTANCE) stepIndex = MOVE_SCANNER;
        }
        // Hidden in either case; if the stage repeats, SetUpStage shows it again.
        SetActive(TutMoveScanner.Get(), false);
        ShowTutorial();
    } else if (stage == SWITCH_TOOL) {
        // A tap on the switch itself has already begun the swap; a second one would undo it.
        PlayerController* rig = Rig();
        ChangeTool* toolSwitch = rig ? rig->changeTool.Get() : nullptr;
        // The swap starts only while the level is still in scanning mode.
        if (toolSwitch && LevelManger::I()->mode == GameMode::Scanning) StartCoroutine(toolSwitch->SwapTool());
        ShowTutorial();
    } else {
        // Reached when the popup is still open at the release of the last stage. The reference is
        // checked after the fade, as the popup may be gone by then.
        engine::Ref<TutorialPopup> self = this;
        FadeTo(0).OnComplete([self] {
            if (TutorialPopup* popup = self.Get()) popup->Pop();
        });
    }
}
