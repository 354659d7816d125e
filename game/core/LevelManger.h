#pragma once
// The level flow: loads and unloads level scenes beside the main scene, holds the play state,
// takes the characters' death reports, runs the win and lose sequences and advances the saved
// progress. Lives in the main scene for the whole run.
#include <string>

#include "GameLib/SingletonMono.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSlot.h"
#include "game/core/GameMode.h"

class GameData;
class ILevelPlayer;
class ILevelTracking;

class LevelManger : public GameLib::SingletonMono<LevelManger> {
public:
    static constexpr float END_DELAY = 2.5f;         // seconds from the decisive death to the popup
    static constexpr float HIDE_TOOL_DELAY = 0.5f;   // unscaled
    static constexpr float HIDE_TOOL_DURATION = 0.3f;
    static constexpr const char* AMBIENT_LIGHT = "#B0B0B0";

    static inline engine::Event<> OnLevelLoaded;
    static inline engine::Event<> OnRemoveAlien;
    static inline engine::Event<> OnKillAlien;
    static inline engine::Event<> OnFirstTouch;
    // The level scene loaded now (unloaded before the next load); empty before the first.
    static inline std::string previousLevel;

    GameMode mode = GameMode::Waiting;
    int totalAliens = 0;
    int remainAliens = 0;
    bool isPlaying = false;   // the first touch of this level has happened
    bool canPlay = false;     // input is accepted
    bool isStarted = false;   // the level has begun; scripts and cars wait for it
    float startTime = 0;      // game clock at the first touch
    bool isWin = false;
    bool isLose = false;      // the level is decided (also set by the last alien's death)
    bool isLoading = false;
    bool isKingLevel = false;
    bool isRescue = false;
    bool levelBonus = false;     // the bonus offer is pending or its level is being played
    bool winLevelBonus = false;  // the offered bonus level has been won
    bool isLevelBonus = false;   // the scene loaded now is a bonus level
    int currentLevelIndex = 0;
    int currentLevelStep = 0;    // step, or bonus index, of the last load request

    // The player rig found at the last hook-up (null when none).
    ILevelPlayer* player() const;
    void SetPlayer(ILevelPlayer* rig);
    GameData* gameData() const;

    // Where level starts and ends are reported, for as long as the registration lives (the
    // tracker keeps it, so it ends with its owner); without one they are not reported.
    [[nodiscard]] static engine::ServiceRegistration SetTracking(ILevelTracking& tracking) {
        return _tracking.Install(tracking);
    }

    void LoadLevel(int levelIndex, int levelStep);
    void LoadLevelBonus(int levelIndex, int bonusIndex);
    // Swaps the level scene: unloads the previous one, loads `sceneName` beside the main scene.
    engine::Routine LoadScene(std::string sceneName);

    void NextLevel();
    void NextLevelBonus();
    void ReplayLevel();

    void ReadyToPlay();
    void ShowGameMenu();
    void HideTutorial();
    // The first touch of a level that is ready to play (once per level).
    void FirstTouch();

    void KillAlien();
    void RemoveAlien();
    void KillHuman();
    engine::Routine CRWin();
    void HideTool();

    void Start() override;

private:
    void BeginLoad(bool bonus, int levelIndex, int stepOrBonus);
    // The scene of the entry at levelIndex (wrapping); empty, logged, when the catalogue lacks it.
    std::string SceneNameFor(bool bonus, int levelIndex, int stepOrBonus) const;
    void EndLoadWithoutScene();
    void ReportEnd(bool isWin);
    engine::Routine CRLose();
    engine::Routine CRKingSequence();

    static inline engine::ServiceSlot<ILevelTracking> _tracking;
    bool _winDue = false;  // the last alien died with the level undecided: the win follows
    engine::Ref<engine::Component> _player;
    engine::Ref<GameData> _gameData;
};
