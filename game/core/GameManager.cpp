#include "game/core/GameManager.h"

#include <memory>

#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManger.h"
#include "game/ui/UIDefine.h"

REGISTER_COMPONENT(GameManager);

namespace {
// Scenes loaded beside the main one, leaving out the scene of objects kept across loads.
int LoadedSceneCount() {
    engine::World& world = engine::World::Current();
    int count = 0;
    for (const auto& scene : world.scenes())
        if (scene.get() != world.persistentSceneIfAny()) ++count;
    return count;
}
}  // namespace

void GameManager::Start() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    ConfigManager::LoadConfigs();
    GameData* saved = GameData::I();
    saved->LoadData();
    GameLib::UIManager::Init(UIDefine::DefaultUiPart, UIDefine::HomeMenu);
    // A level scene opened directly beside the main scene hooks itself up instead.
    if (LoadedSceneCount() == 1) LevelManger::I()->LoadLevel(saved->data.currentLevel, saved->data.currentStep);
    isLoaded = true;
    engine::Application::SetQualityLevel(QUALITY_LEVEL);
}

void GameManager::RequestReview() { StartCoroutine(CRReview()); }

engine::Routine GameManager::CRReview() {
    // The answers may come after this routine is stopped: they write to shared state only.
    struct Answer {
        bool done = false, ok = false;
        sdk::IStoreReview::ReviewInfo info;
    };
    auto request = std::make_shared<Answer>();
    _storeReview->RequestReviewFlow([request](bool ok, sdk::IStoreReview::ReviewInfo info) {
        request->done = true;
        request->ok = ok;
        request->info = info;
    });
    while (!request->done) co_await engine::NextFrame{};
    if (!request->ok) {
        engine::Log::Info("GameManager: the store refused the review request");
        co_return;
    }
    auto launch = std::make_shared<Answer>();
    _storeReview->LaunchReviewFlow(request->info, [launch](bool ok) {
        launch->done = true;
        launch->ok = ok;
    });
    while (!launch->done) co_await engine::NextFrame{};
    if (!launch->ok) {
        engine::Log::Info("GameManager: the store's review flow failed");
        co_return;
    }
    GameData* saved = GameData::I();
    saved->data.isRated = true;
    saved->Save();
}
