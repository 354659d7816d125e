/*
 * Developer shortcuts that steer the running game through its own managers. The cheats that move
 * or decide a level first pass through IdleFlow and do nothing while a level is loading; those for
 * time scale, coins, UI and camera skip that check. Hiding the UI and revealing aliens remember
 * what they changed in members, so that switching them off restores just that.
 */
#include "devtools/Cheats.h"

#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/characters/Character.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/LevelList.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ui/CoinHolder.h"
#include "game/ui/GameMenu.h"
#include "game/ui/UIDefine.h"

namespace devtools {
namespace {
// The level flow, when it is not busy loading.
LevelManger* IdleFlow(const char* what) {
    // Null means the cheat must be dropped, and the reason is already logged, so callers simply
    // return.
    LevelManger* flow = LevelManger::I();
    if (flow->isLoading) {
        engine::Log::Info("cheats: {} ignored: a level is loading", what);
        return nullptr;
    }
    return flow;
}
}  // namespace

void Cheats::JumpToStart() {
    LevelManger* flow = IdleFlow("jump to start");
    if (!flow) return;
    ILevelPlayer* rig = flow->player();
    // Checked before anything is touched, so without a rig the flow keeps its state.
    if (!rig) {
        engine::Log::Warning("cheats: jump to start: no player rig");
        return;
    }
    // The entry ride is the rig's member routine, hosted by the game manager.
    engine::World::Current().routines().StopAllTiedTo(&rig->component());
    // The ride is stopped before this reset; still running, it could go on acting on the rig after
    // GotoStartPoint has placed it.
    flow->canPlay = false;
    flow->isPlaying = false;
    flow->isStarted = false;
    flow->mode = GameMode::Waiting;
    flow->HideTutorial();
    rig->GotoStartPoint();
    for (ILevelCharacter* character : LiveLevelCharacters()) character->SetNormalMode();
    // Every step begins at the home menu, whose tap to start rides the route again.
    if (GameMenu::IsShowing) GameLib::UIManager::PopTop(GameLib::eUILayer::Menu);
    // Pushed only when absent, so using the cheat at the home menu does not stack a second one.
    if (!GameLib::UIManager::IsSpecificUIShown(UIDefine::HomeMenu)) GameLib::UIManager::Push(UIDefine::HomeMenu);
}

void Cheats::Replay() {
    if (LevelManger* flow = IdleFlow("replay")) flow->ReplayLevel();
}

void Cheats::NextLevel() {
    if (LevelManger* flow = IdleFlow("next level")) flow->NextLevel();
}

// Steps back within the level, or to the last step of the level before: from level 4, step 2 it
// goes to level 4, step 1; from level 4, step 0 to level 3, whose five steps would give step 4. A
// bonus level leaves both indices alone, so the current step is loaded again.
void Cheats::PreviousLevel() {
    LevelManger* flow = IdleFlow("previous level");
    if (!flow) return;
    GameData* saved = flow->gameData();
    // A reference into the save object, so the edits below are what Save writes.
    GameDataSave& data = saved->data;
    if (flow->isLevelBonus) {
        // Back from the bonus level to the step it was offered after.
    } else if (data.currentStep > 0) {
        data.currentStep -= 1;
    } else if (data.currentLevel > 0) {
        LevelList* catalogue = ConfigManager::levelList.Get();
        const LevelListItem* item = catalogue ? catalogue->LevelAt(data.currentLevel - 1) : nullptr;
        // Tested before either index changes, as an empty level would give step -1.
        if (!item || item->steps.empty()) {
            engine::Log::Warning("cheats: previous level: the catalogue has no level {}", data.currentLevel - 1);
            return;
        }
        data.currentLevel -= 1;
        data.currentStep = int(item->steps.size()) - 1;
    } else {
        engine::Log::Info("cheats: previous level: this is the first step");
        return;
    }
    flow->levelBonus = flow->winLevelBonus = false;
    saved->Save();
    flow->LoadLevel(data.currentLevel, data.currentStep);
}

// Sets no result itself: it starts the death routine of each enemy still alive and leaves the
// outcome to the game's own handling of those deaths.
void Cheats::WinNow() {
    LevelManger* flow = IdleFlow("win now");
    if (!flow) return;
    if (flow->isWin || flow->isLose) {
        engine::Log::Info("cheats: win now ignored: the step is decided");
        return;
    }
    // Hosted by the level manager, as the flow hosts the deaths it must see through.
    for (ILevelCharacter* c : LiveLevelCharacters())
        if (auto* alien = dynamic_cast<Character*>(c); alien && alien->isEnemy && !alien->isDead)
            flow->StartCoroutine(alien->CRDie());
}

void Cheats::LoseNow() {
    if (LevelManger* flow = IdleFlow("lose now")) flow->KillHuman();
}

void Cheats::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

void Cheats::AddCoins(int coins) {
    if (CoinHolder* shown = engine::FindObjectOfType<CoinHolder>()) {
        shown->StartCoroutine(shown->IncreaseCoin(coins, {}));
    } else {
        // No coin label open: a holder of its own stores and counts, then goes.
        engine::GameObject* object = engine::GameObject::Create("DevCoins");
        auto* holder = object->AddComponent<CoinHolder>();
        // Looked up again when the count ends, since the object may have been destroyed by then.
        engine::Ref<engine::GameObject> done = object;
        holder->StartCoroutine(holder->IncreaseCoin(coins, [done] {
            if (engine::GameObject* o = done.Get()) engine::Destroy(o);
        }));
    }
    engine::PlayerPrefs::Save();
}

void Cheats::SetUiHidden(bool hidden) {
    // Set before KeepUiHidden is called, which returns at once while the flag is off.
    _uiHidden = hidden;
    if (hidden) {
        KeepUiHidden();
        return;
    }
    // Only canvases this cheat turned off are enabled again; one the game had already disabled
    // stays so, and one destroyed since is skipped.
    for (const auto& ref : _hiddenCanvases)
        if (engine::Canvas* canvas = ref.Get()) canvas->SetEnabled(true);
    _hiddenCanvases.clear();
}

// Can be called repeatedly while the UI is hidden: each call catches canvases that were opened or
// enabled since the last one. Those already disabled are passed over, which keeps them out of the
// list to restore.
void Cheats::KeepUiHidden() {
    if (!_uiHidden) return;
    engine::Canvas* root = GameLib::UIManager::UICanvas();
    if (!root) return;
    for (engine::Canvas* canvas : root->gameObject()->GetComponentsInChildren<engine::Canvas>(true)) {
        if (!canvas->enabled()) continue;
        canvas->SetEnabled(false);
        _hiddenCanvases.emplace_back(canvas);
    }
}

// Undoes an earlier reveal first, so calling it twice with true never stores the widened mask as
// the one to go back to.
void Cheats::SetAliensRevealed(bool revealed) {
    if (engine::Camera* camera = _revealedOn.Get()) camera->cullingMask = _maskBeforeReveal;
    _revealedOn = nullptr;
    if (!revealed) return;
    ILevelPlayer* rig = LevelManger::I()->player();
    auto* controller = rig ? dynamic_cast<PlayerController*>(rig) : nullptr;
    engine::Camera* camera = controller ? controller->worldCamera.Get() : nullptr;
    if (!camera) return;
    _maskBeforeReveal = camera->cullingMask;
    // Hidden is used as a bit index: were it 5, this would add 32 to the mask and leave the other
    // layers as they were.
    camera->cullingMask |= 1u << ConfigManager::Hidden;
    _revealedOn = camera;
}

}  // namespace devtools
