#pragma once
// Bootstrap of test scenes: makes sure the main scene is loaded, initialises the characters
// and exposes the scene's LevelControl and camera through statics.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "game/core/GameMode.h"

class LevelControl;

class GameControl : public engine::Component {
public:
    static constexpr const char* MainSceneName = "MainScene";
    static inline engine::Ref<LevelControl> CurrentLevel;
    static inline GameMode currentMode = GameMode::Waiting;
    static inline engine::Ref<engine::Camera> activeCamera;

    engine::Ref<engine::Camera> defaultCamera;

    static bool IsSceneLoaded(const std::string& name);

    void Start() override;
    SERIALIZE_FIELDS(GameControl, engine::Component);

    engine::Routine CheckMainScene();
};
