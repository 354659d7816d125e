#pragma once
// One per level scene: hooks the freshly loaded level up to the main scene (places the rig,
// initialises the characters, counts the enemies). Opened directly, it loads the main scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Jammer;

class LevelController : public engine::Component {
public:
    static constexpr const char* MainSceneName = "MainScene";
    // Every character of the loaded scenes, gathered at hook-up (weak: a character destroyed
    // during play drops out); emptied when the level goes. LiveLevelCharacters()
    // (ILevelCharacter.h) gives those still alive.
    static inline std::vector<engine::Ref<engine::Component>> characters;
    // The level's jammers, which add themselves (weak: one destroyed with its level reads as
    // empty); emptied when a level's controller wakes.
    static inline std::vector<engine::Ref<Jammer>> jammers;

    bool isActionLevel = false;  // starts with the ray gun in hand and no scanner

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(LevelController, engine::Component);

    engine::Routine CheckMainScene();
};
