/*
 * Loads one level scene at a time beside the main scene and carries the level from ready, through
 * the first touch, to a win or a loss. Load requests pass through BeginLoad, which refuses a
 * second one while isLoading is set, looks the scene name up in the catalogue and runs LoadScene
 * on GameManager. Play opens with ReadyToPlay and then FirstTouch; the deaths reported to
 * KillAlien, RemoveAlien and KillHuman decide the level and start CRWin or CRLose, which end in a
 * popup. NextLevel, NextLevelBonus and ReplayLevel pick the next scene from the saved progress and
 * the bonus flags.
 */
#include "game/core/LevelManger.h"

#include "GameLib/BlockUI.h"
#include "GameLib/GameObjectExtension.h"
#include "GameLib/LoadingUI.h"
#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSettings.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/ILevelTracking.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIDefine.h"

REGISTER_COMPONENT(LevelManger);

using GameLib::UIManager;

namespace {
constexpr float KING_APPROACH_DISTANCE = 3;
constexpr float KING_APPROACH_SPEED = 10;
constexpr float KING_RISE_TIME = 1.33f;
constexpr float KING_VANISH_TIME = 0.5f;
}  // namespace

void LevelManger::Start() { _gameData = GameData::I(); }

// The rig is kept as a reference to its component; the cast recovers the interface and yields null
// when that reference is empty.
ILevelPlayer* LevelManger::player() const { return dynamic_cast<ILevelPlayer*>(_player.Get()); }

void LevelManger::SetPlayer(ILevelPlayer* rig) { _player = rig ? &rig->component() : nullptr; }

// Falls back to the singleton when the cached reference is empty, as it is until Start has run.
GameData* LevelManger::gameData() const {
    if (GameData* data = _gameData.Get()) return data;
    return GameData::I();
}

// ---- loading ------------------------------------------------------------------------------

void LevelManger::LoadLevel(int levelIndex, int levelStep) { BeginLoad(false, levelIndex, levelStep); }

void LevelManger::LoadLevelBonus(int levelIndex, int bonusIndex) { BeginLoad(true, levelIndex, bonusIndex); }

// Clears the last outcome and records the request before the swap begins, so a second call during
// the load returns at once and changes nothing.
void LevelManger::BeginLoad(bool bonus, int levelIndex, int stepOrBonus) {
    if (isLoading) return;
    isLose = isWin = isKingLevel = isRescue = false;
    _winDue = false;
    isLoading = true;
    isLevelBonus = bonus;
    currentLevelIndex = levelIndex;
    currentLevelStep = stepOrBonus;
    // A step load halts the rig's own routines, such as an unfinished gun swap; a bonus load
    // leaves them running.
    if (!bonus)
        if (ILevelPlayer* rig = player()) rig->component().StopAllCoroutines();

    // The cover may run the swap later, so the callback holds a reference and checks that the
    // manager is still there.
    engine::Ref<LevelManger> self = this;
    auto swap = [self, bonus, levelIndex, stepOrBonus] {
        LevelManger* manager = self.Get();
        if (!manager) return;
        // Cleared again because a death reported between the request and the swap could have set
        // them.
        manager->isWin = manager->isLose = false;
        std::string sceneName = manager->SceneNameFor(bonus, levelIndex, stepOrBonus);
        if (sceneName.empty()) {
            manager->EndLoadWithoutScene();
            return;
        }
        GameManager::I()->StartCoroutine(manager->LoadScene(std::move(sceneName)));
    };
    if (GameLib::LoadingUI* cover = GameLib::LoadingUI::I())
        cover->Show(false, swap);
    else
        swap();
}

// The level index wraps, but the step or bonus index does not: step 7 of a 7-step entry is logged
// and gives an empty name, which the caller takes as nothing to load.
std::string LevelManger::SceneNameFor(bool bonus, int levelIndex, int stepOrBonus) const {
    LevelList* catalogue = ConfigManager::levelList.Get();
    const LevelListItem* item = catalogue ? catalogue->LevelAt(levelIndex) : nullptr;
    if (!item) {
        engine::Log::Error("LevelManger: no level catalogue entry for level {} (is Configs/LevelList loaded?)", levelIndex);
        return {};
    }
    if (bonus) {
        if (stepOrBonus < 0 || stepOrBonus >= int(item->levelBonus.size())) {
            engine::Log::Error("LevelManger: level {} has no bonus level {}", levelIndex, stepOrBonus);
            return {};
        }
        return item->levelBonus[size_t(stepOrBonus)].sceneName;
    }
    if (stepOrBonus < 0 || stepOrBonus >= int(item->steps.size())) {
        engine::Log::Error("LevelManger: level {} has no step {}", levelIndex, stepOrBonus);
        return {};
    }
    return item->steps[size_t(stepOrBonus)].sceneName;
}

// Leaves the current level scene in place, lifts the cover and frees isLoading, without which
// later requests would be refused.
void LevelManger::EndLoadWithoutScene() {
    if (GameLib::LoadingUI* cover = GameLib::LoadingUI::I()) cover->Hide();
    isLoading = false;
}

engine::Routine LevelManger::LoadScene(std::string sceneName) {
    isStarted = false;
    // The old scene is fully unloaded before the new one is requested. On the first load the name
    // is empty and there is nothing to unload.
    if (!previousLevel.empty()) {
        engine::AsyncOperation unload = engine::SceneManager::UnloadSceneAsync(previousLevel);
        while (!unload.isDone()) co_await engine::NextFrame{};
    }
    previousLevel = sceneName;
    // A rewarded ad may have left the game paused.
    if (engine::Time::timeScale() < 1) engine::Time::SetTimeScale(1);
    engine::Resources::UnloadUnusedAssets();  // what the previous level alone used
    co_await engine::NextFrame{};

    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(sceneName, true);
    co_await engine::NextFrame{};
    while (!load.isDone()) co_await engine::NextFrame{};

    // A handle: the scene may be unloaded and loaded again under its name before it is used.
    engine::Ref<engine::Scene> scene = engine::SceneManager::GetSceneByName(sceneName);
    if (scene) {
        engine::SceneManager::SetActiveScene(scene.Get());
    } else {
        engine::Log::Error("LevelManger: level scene '{}' could not be loaded", sceneName);
        // Forgotten, so that the next load does not try to unload a scene that never arrived.
        previousLevel.clear();
    }
    if (GameLib::LoadingUI* cover = GameLib::LoadingUI::I()) cover->Hide();
    // New requests are accepted from here on, a frame before the lights are placed, which is why
    // the scene is tested again below.
    isLoading = false;
    co_await engine::NextFrame{};

    if (scene) {
        ConfigManager::I()->lights.Instantiate();
        engine::RenderSettings::SetAmbientLight(engine::Color::FromHex(AMBIENT_LIGHT));
    }
}

// ---- progress -----------------------------------------------------------------------------

void LevelManger::NextLevel() {
    if (isLoading) return;
    GameData* saved = gameData();
    GameDataSave& data = saved->data;
    LevelList* catalogue = ConfigManager::levelList.Get();
    const LevelListItem* item = catalogue ? catalogue->LevelAt(data.currentLevel) : nullptr;
    if (!item) {
        engine::Log::Error("LevelManger: cannot advance past level {}: no level catalogue", data.currentLevel);
        return;
    }
    // Steps count from 0, so in a 7-step level steps 0 to 5 move on within the level and step 6
    // falls through to the next one.
    if (data.currentStep < int(item->steps.size()) - 1) {
        // The bonus is offered after the third step, and only if the saved bonus index names an
        // entry. The first pass shows the popup and returns without saving, so the step stays 2;
        // once the bonus is won, a later call clears both flags and moves on to step 3.
        bool bonusOffered = data.currentStep == 2 && data.currentLevelBonus >= 0 &&
                            data.currentLevelBonus < int(item->levelBonus.size());
        if (bonusOffered) {
            levelBonus = true;
            if (!winLevelBonus) {
                UIManager::Push(UIDefine::BonusLevelPopup);
                return;
            }
            levelBonus = winLevelBonus = false;
            data.currentStep = 3;
        } else {
            levelBonus = false;
            data.currentStep += 1;
        }
    } else {
        data.currentStep = 0;
        data.currentLevelBonus = 0;
        // The counter keeps growing past the end of the catalogue; LevelAt wraps it when the scene
        // is looked up.
        data.currentLevel += 1;
        levelBonus = false;
    }
    saved->Save();
    LoadLevel(data.currentLevel, data.currentStep);
}

void LevelManger::NextLevelBonus() {
    if (isLoading) return;
    GameData* saved = gameData();
    GameDataSave& data = saved->data;
    // Before the bonus is won this loads its scene and leaves the save alone; after the win it
    // uses up winLevelBonus, advances the step and saves.
    if (winLevelBonus) {
        winLevelBonus = false;
        data.currentStep += 1;
        saved->Save();
        LoadLevel(data.currentLevel, data.currentStep);
    } else {
        LoadLevelBonus(data.currentLevel, data.currentLevelBonus);
    }
}

void LevelManger::ReplayLevel() {
    if (isLoading) return;
    GameData* saved = gameData();
    GameDataSave& data = saved->data;
    // With a bonus pending, a replay means the bonus scene again until it is won. After the win
    // the saved step moves on instead, for instance from 2 to 3.
    if (levelBonus) {
        if (!winLevelBonus) {
            LoadLevelBonus(data.currentLevel, data.currentLevelBonus);
            return;
        }
        winLevelBonus = false;
        data.currentStep += 1;
        saved->Save();
    }
    LoadLevel(data.currentLevel, data.currentStep);
}

// ---- play ---------------------------------------------------------------------------------

void LevelManger::ReadyToPlay() {
    // The rig calls this when its entry ride ends; FirstTouch does nothing while canPlay is false.
    canPlay = true;
    ShowGameMenu();
    mode = GameMode::Scanning;
}

void LevelManger::ShowGameMenu() {
    if (!GameMenu::IsShowing) UIManager::Push(UIDefine::GameMenu);
}

void LevelManger::HideTutorial() {
    if (GameLib::BaseUIMenu* tutorial = UIManager::IsSpecificUIShown(UIDefine::TutorialPopup)) tutorial->Pop();
}

void LevelManger::FirstTouch() {
    if (!canPlay || isPlaying) return;
    isPlaying = true;
    startTime = engine::Time::time();
    // Listeners run with isPlaying and startTime already set, but with isStarted not yet set by
    // this touch.
    OnFirstTouch.Invoke();
    isStarted = true;
    if (ILevelTracking* tracking = _tracking.Get()) {
        const GameDataSave& data = gameData()->data;
        tracking->TrackingStartLevel(data.currentLevel + 1, data.currentStep + 1);
    }
}

void LevelManger::ReportEnd(bool won) {
    ILevelTracking* tracking = _tracking.Get();
    if (!tracking) return;
    const GameDataSave& data = gameData()->data;
    // Play time runs from the first touch, so the entry ride is not counted.
    tracking->TrackingEndGameResult(data.currentLevel + 1, data.currentStep + 1, engine::Time::time() - startTime, won);
}

// ---- deaths -------------------------------------------------------------------------------

void LevelManger::KillAlien() {
    bool lostAlready = isLose;
    remainAliens -= 1;
    OnKillAlien.Invoke();
    // Only the kill that brings the count to exactly 0 on an undecided level wins it: with two
    // aliens, the first kill leaves 1 and returns. If a human died first, isLose was already set
    // and the last kill starts no win.
    if (remainAliens != 0 || lostAlready) return;
    // Here the flag means decided, not lost: KillHuman now returns early, so a human dying before
    // the win popup cannot turn the result.
    isLose = true;
    _winDue = true;
    HideTool();
    if (GameLib::BlockUI* blocker = GameLib::BlockUI::I()) blocker->Show();
}

void LevelManger::RemoveAlien() {
    OnRemoveAlien.Invoke();
    // The win waits for a removal, not for the kill. With aliens A and B both killed, whichever is
    // removed first finds the count at 0 and starts CRWin; clearing _winDue keeps the other from
    // starting it again.
    if (remainAliens != 0 || !_winDue) return;
    _winDue = false;
    StartCoroutine(CRWin());
}

void LevelManger::KillHuman() {
    if (isLose) return;
    isLose = true;
    canPlay = false;
    if (levelBonus) winLevelBonus = false;
    HideTool();
    ReportEnd(false);
    StartCoroutine(CRLose());
}

engine::Routine LevelManger::CRLose() {
    co_await engine::RealSeconds{END_DELAY};
    SoundManager::Play(&SoundManager::gameover);
    UIManager::Push(UIDefine::LosePopup);
    UIManager::I()->RefreshBanner();
}

engine::Routine LevelManger::CRWin() {
    canPlay = false;
    isWin = true;
    // Reported before the waits, so the delay, the king scene and the rescue ride do not add to
    // the play time.
    ReportEnd(true);
    co_await engine::Seconds{END_DELAY};
    // The optional scenes are awaited in turn, king before rescue. The blocker shown by KillAlien
    // stays up through both and is hidden just before the popup.
    if (isKingLevel) co_await CRKingSequence();
    if (isRescue)
        if (ILevelPlayer* rig = player()) co_await rig->CRMoveRescue();
    if (levelBonus) winLevelBonus = true;
    if (GameLib::BlockUI* blocker = GameLib::BlockUI::I()) blocker->Hide();
    SoundManager::Play(&SoundManager::win);
    UIManager::Push(UIDefine::WinPopup);
    UIManager::I()->RefreshBanner();
    co_await engine::NextFrame{};
}

engine::Routine LevelManger::CRKingSequence() {
    ILevelCharacter* king = nullptr;
    for (ILevelCharacter* c : LiveLevelCharacters())
        if (c->IsKing()) {
            king = c;
            break;
        }
    if (!king) {
        engine::Log::Warning("LevelManger: a king level without a king character");
        co_return;
    }
    // The raw king pointer is good only as long as this reference is, so the reference is tested
    // after a wait before the king is used again.
    engine::Ref<engine::Component> kingComponent = &king->component();
    king->SetAnim("king_up");
    // Routines and tweens still running could go on driving the king during the scene. Tweens are
    // killed under both targets, the transform and the component.
    kingComponent->StopAllCoroutines();
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) {
        tweens->Kill(kingComponent->transform());
        tweens->Kill(kingComponent.Get());
    }
    king->LookAtPlayer();
    GameLib::GameObjectExtension::SetLayerRecursively(kingComponent->gameObject(), ConfigManager::Visible);

    if (ILevelPlayer* rig = player()) {
        engine::Transform* rigTransform = rig->component().transform();
        engine::Vector3 kingPosition = kingComponent->transform()->position();
        engine::Vector3 toKing = kingPosition - rigTransform->position();
        float distance = glm::length(toKing);
        // Avoids dividing by zero when the rig stands on the king; the direction is then zero and
        // the target is the king's own position.
        engine::Vector3 direction = distance < 0.00001f ? engine::Vector3(0) : toKing / distance;
        engine::Ref<engine::Transform> rigRef = rigTransform;
        // The target lies 3 units from the king on the rig's side: a rig at x 0 and a king at x 10
        // give x 7. Being speed based, the tween reads 10 as units per second, so that ride takes
        // 0.7 seconds. A rig closer than 3 units backs away. The routine does not wait for the
        // tween, only for KING_RISE_TIME.
        engine::Tweens::Move(rigTransform, kingPosition - direction * KING_APPROACH_DISTANCE, KING_APPROACH_SPEED)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear)
            .OnComplete([rigRef] {
                if (engine::Transform* t = rigRef.Get()) engine::Tweens::ShakePosition(t, 0.5f, 0.5f, 30, 90, false, true);
            });
        engine::Tweens::LookAt(rigTransform, kingPosition, 0.3f, engine::AxisConstraint::Y).SetEase(engine::Ease::Linear);
    }
    co_await engine::Seconds{KING_RISE_TIME};

    if (!kingComponent) co_return;
    king->SetAnim("arguing");
    // The loop ends when the menu is destroyed or merely deactivated, and is skipped if the push
    // gave no menu.
    engine::Ref<GameLib::BaseUIMenu> talk = UIManager::Push(UIDefine::KingTalkPopup, {king->KingTalkData()});
    while (talk && talk->gameObject()->activeSelf()) co_await engine::NextFrame{};

    if (!kingComponent) co_return;
    engine::Transform* kingTransform = kingComponent->transform();
    ConfigManager::I()->deadEffect.Instantiate(kingTransform->position(), engine::Quaternion(1, 0, 0, 0));
    kingComponent->gameObject()->SetActive(false);
    co_await engine::Seconds{KING_VANISH_TIME};
}

void LevelManger::HideTool() {
    ILevelPlayer* rig = player();
    if (!rig) return;
    // Held as references because the delayed call outlives this function and a tool may be gone by
    // then. The tools are scaled to zero but stay active.
    std::vector<engine::Ref<engine::Transform>> tools;
    for (engine::Transform* t : rig->Tools()) tools.emplace_back(t);
    engine::Tweens::DelayedCall(HIDE_TOOL_DELAY, [tools] {
        for (const auto& tool : tools)
            if (engine::Transform* t = tool.Get()) engine::Tweens::Scale(t, 0.0f, HIDE_TOOL_DURATION);
    });
}
