#pragma once
// Plays AnimationClips on the bone hierarchy below its object: a list of named states, one
// playing at a time, cross-fades between them, and animation events sent to the components of
// its object. Steps in the frame's animation phase by Time::deltaTime(), so the time scale applies.
//
// Scene fields: {"type": "Animator", "states": [{"name": "Idle", "clip": "Anim/Idle",
// "speed": 1, "loop": true}], "defaultState": "Idle", "speed": 1}. "loop" overrides the clip's
// own flag; an empty "defaultState" means the first state.
//
// Bones are bound once, when the animator first runs (or is asked anything): every bone a clip
// animates is found and its local pose at that moment kept as its rest pose. A state that does
// not animate a channel another state animates puts it back to rest, so an arm raised by a wave
// comes down in idle. Call Rebind() after changing `states` or the bone hierarchy.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"  // the step's event list is a member
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationClip;

struct AnimatorState {
    std::string name;
    std::string clip;  // resource path of the AnimationClip ("Anim/Wave")
    float speed = 1;   // playback rate of this state (negative plays it backwards)
    std::optional<bool> loop;  // replaces the clip's loop flag when set

    void Serialize(Archive& archive);
};

class Animator : public Component {
public:
    // The "no time given" argument of Play and the cross-fades.
    static constexpr float NO_TIME = -std::numeric_limits<float>::infinity();

    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1;  // multiplies every state's rate and the cross-fade progress

    void AnimationUpdate() override;
    SERIALIZE_FIELDS(Animator, Component);

    // Only layer -1 or 0 exists. Without a normalised time the state starts from its beginning
    // unless it is already playing (then it goes on); with one (0.5 = the middle) it jumps there.
    // Cancels a cross-fade.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = NO_TIME);
    // Blends from the current pose to the state over a duration given as a fraction of the
    // current state's clip length (Unity's convention); the offset is a fraction of the new
    // state's clip. Without an offset, a fade to the state already playing or already being
    // faded to is ignored, so calling this every frame does not restart it.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = NO_TIME);
    // The same with the duration and the offset in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = NO_TIME);

    // As Unity: during a cross-fade the current state is the one fading out and the next state
    // the one fading in; the next state becomes current when the fade ends. "" when none.
    const std::string& GetCurrentStateName();
    const std::string& GetNextStateName();
    bool IsInState(std::string_view stateName);
    bool IsInTransition();
    bool HasState(std::string_view stateName);
    // Time of the current state over its clip's length; past 1 once a clip has played through
    // (1.5 = one and a half plays), for looping and one-shot clips alike.
    float GetNormalizedTime();
    // Length in seconds of the clip of a state, or of a clip by its name; empty when unknown.
    std::optional<float> GetClipLength(std::string_view stateOrClipName);
    // The clips of the states, each once, in state order.
    std::vector<AnimationClip*> runtimeClips();

    // Steps the animator by `deltaTime` outside the frame loop (tools, or 0 to pose the bones
    // at once after Play).
    void Advance(float deltaTime);
    // Puts the bound bones back to rest, then binds `states` and the hierarchy afresh and enters
    // the default state.
    void Rebind();

private:
    struct Pose {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
    };
    struct Binding {
        Ref<Transform> bone;
        Pose rest;
        uint8_t channels = 0;  // CHANNEL_* animated by any state
    };
    struct RuntimeState {
        std::string name;
        Ref<AnimationClip> clip;
        float speed = 1;
        bool loop = false;
        std::vector<int> slots;  // binding of each track of the clip, -1 when its bone is missing
    };
    struct Playback {
        int state = -1;
        double time = 0;     // seconds since the state's start, unwrapped
        bool fresh = false;  // not stepped yet: an event at its start time is still due
    };
    static constexpr uint8_t CHANNEL_POSITION = 1, CHANNEL_ROTATION = 2, CHANNEL_SCALE = 4;

    void EnsureBound();
    int BindBone(std::string_view path, uint8_t channels);
    int FindState(std::string_view name) const;
    const AnimationClip* ClipOf(int state) const;
    float LengthOf(int state) const;  // 0 when the state has no clip
    // The state a control call names; false (logged) for another layer or an unknown name.
    bool CheckCall(int layer, std::string_view stateName, const char* caller, int& state);
    void Enter(Playback& playback, int state, double time);
    void StartFade(int state, float seconds, float offsetSeconds);
    void EndFade();
    void Step(Playback& playback, float delta, std::vector<AnimationEvent>* due);
    void CollectEvents(const Playback& playback, double from, std::vector<AnimationEvent>& due) const;
    void Sample(const Playback& playback, std::vector<Pose>& out) const;
    void CapturePose(std::vector<Pose>& out) const;
    void WritePose();
    void Fire(const std::vector<AnimationEvent>& due);

    bool _bound = false;
    std::vector<RuntimeState> _runtime;
    std::vector<Binding> _bindings;
    Playback _current, _next;  // _next.state >= 0 while cross-fading
    float _fadeDuration = 0, _fadeElapsed = 0;
    bool _fadeFromSnapshot = false;  // the fade started from a frozen pose (an interrupted fade)
    std::vector<Pose> _snapshot, _pose, _target;  // one per binding, reused every frame
    std::vector<AnimationEvent> _dueScratch;  // events met this step; kept for its capacity
    std::vector<std::string> _unreceived;  // event names already reported as having no receiver
};

}  // namespace engine
