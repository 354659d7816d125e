#pragma once
// A person or alien of a level: a component owning two animated bodies, the visible shell
// outside and the x-ray body inside (a skeleton, an alien, a king, a ship, or a skeleton with a
// parasite on its head). Enemies must be zapped, humans must not. Built at level hook-up (Init);
// a zap runs CRDie on the zapped Zappable, which reports the death to the level manager at once
// and then plays the flickering x-ray death; the characters in `reactTo` react.
//
// Routines run on three owners: this component (script, ducking, escape), the zapped
// Zappable (death) and the level manager (parasite flicker, reactions).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/FaceControl.h"
#include "game/core/CharacterWaypoint.h"
#include "game/core/ILevelCharacter.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class ScriptedAction;

class Character : public engine::Component, public ILevelCharacter {
public:
    static constexpr float FLICKER_STEP = 0.1f;      // seconds per x-ray flicker phase
    static constexpr int FLICKER_PASSES = 5;
    static constexpr float DEATH_FADE = 0.3f;        // cross-fade into the death clip
    static constexpr float DEATH_HOLD = 2.6f;        // seconds the death clip plays before the burst
    static constexpr float BURST_DELAY = 0.4f;       // from the death effect to vanishing
    static constexpr float PARASITE_REACT_DELAY = 0.66f;
    static constexpr float REACT_DELAY = 1;          // from a reaction's start to the gun or the flight
    static constexpr float REACT_FADE = 0.2f;
    static constexpr float DEFAULT_CLIP_LENGTH = 0.5f;

    bool isEnemy = false;
    bool isKing = false;
    bool isUFO = false;
    bool isInVisitable = false;  // an invisible alien
    bool isInfected = false;     // a human carrying a parasite
    bool isAnimal = false;
    bool lookAtPlayerOnDead = false;
    bool isInSpace = false;
    float insideRotateAngle = 0;  // local yaw of the inside body, degrees
    engine::Event<> OnDead;       // raised as the death routine starts
    std::vector<CharacterWaypoint> escapeRoute;
    std::vector<engine::Ref<Character>> reactTo;  // react when this one dies
    float moveSpeed = 6;                          // escape speed, units per second
    engine::Ref<CharacterBody> myInside;          // built by Init
    engine::Ref<CharacterBody> myOutside;         // the first body below when unset
    FaceControl::FacialExpressions startExpression = FaceControl::FacialExpressions::Frowning;
    std::string startAnimName;
    std::string altAnimName;  // the inside's start state; startAnimName when empty
    float animOffset = 0;     // normalised start time of everything SetAnim plays
    std::vector<engine::Ref<ScriptedAction>> scriptedActions;
    int actionIndex = 0;
    engine::Coroutine currentCoroutine;  // the reaction running on the level manager
    bool isDead = false;

    bool IsReadyForScriptableAction() const { return !isDead && !_isAttacking && !_isEscaping && !_isCowering; }
    CharacterBody* parasite() const { return _parasite.Get(); }
    // Where the death effect of ships and space characters bursts ("Spine.002").
    engine::Transform* transformCenter() const;

    // ILevelCharacter
    engine::Component& component() override { return *this; }
    bool IsEnemy() const override { return isEnemy; }
    bool IsKing() const override { return isKing; }
    void Init() override;
    void SetNormalMode() override;
    void SetScanMode() override;
    void SetAnim(const std::string& anim) override;
    void LookAtPlayer() override;
    std::any KingTalkData() const override;

    void StartStopTalking(bool talk);

    // The death; started on the zapped Zappable. Reports the death in its first step.
    engine::Routine CRDie();
    // The parasite's flicker and burst; started on the level manager.
    engine::Routine CRParasite();
    void React();
    // This character's reaction to a death nearby; started on the level manager.
    engine::Routine RunOnReact();
    engine::Routine RunDucking(CharacterBody* body);
    engine::Routine CRMoveRoute();
    engine::Routine RunScriptedActions();

    void RandomAngle();
    static void ShowRenderer(engine::Transform* parent, bool isShow);
    // Seconds of the animator's clip `clipName`; 0.5 when there is no animator or no such clip.
    static float GetAnimClipLength(engine::Animator* animator, const std::string& clipName);
    // Authoring: every step on this object and below, in hierarchy order.
    void UpdateActionsList();

    void Awake() override;
    void OnDisable() override;
    SERIALIZE_FIELDS(Character, engine::Component);

private:
    void CreateInside();

    engine::Ref<CharacterBody> _parasite;
    mutable engine::Ref<engine::Transform> _transformCenter;  // found on first use when Awake was too early
    bool _isCowering = false, _isEscaping = false, _isAttacking = false;
};
