/*
 * Turns named states into bone poses and events. Binding resolves each state's clip tracks to
 * shared bone slots and keeps a rest pose per bone, and the control and query calls trigger it on
 * first use, since they look states up by index in the list it builds. Play and the cross-fades
 * only set up the playback records and the fade; the bones move in Advance. That call steps the
 * clocks while collecting the events they cross, samples or blends into reused pose buffers,
 * writes the bones, settles a finished fade and then sends the events.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(Animator);

namespace {
// A hitch over a very short looping clip must not queue an event for every loop it skipped.
constexpr int MAX_LOOPS_PER_STEP = 64;

// The name getters return references, so their answer for "no state" needs an object that outlives
// the call.
const std::string NO_STATE;

// Matches the NO_TIME sentinel alone. A finite negative time is a real position, so testing the
// sign would not be enough.
bool IsNoTime(float t) { return std::isinf(t) && t < 0; }

// Tests a child, then everything below it, before moving to the next sibling, so of two bones with
// the same name the one in the earlier branch wins. The root itself is not tested.
Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (const auto& child : root.gameObject()->children()) {
        if (child->name == name) return child->transform();
        if (Transform* found = FindDescendant(*child->transform(), name)) return found;
    }
    return nullptr;
}

// A path from the animator's object; failing that, its first name is searched depth-first so a
// bare bone name ("Spine.002") or a path starting further down ("Spine/Head") resolves too.
Transform* FindBone(Transform& root, std::string_view path) {
    // An empty path means the animator's own object.
    if (path.empty()) return &root;
    if (Transform* direct = root.Find(path)) return direct;
    // For "Spine/Head" the search looks for "Spine" and resolves "Head" from there; without a
    // slash the whole path is the name searched. Just the first match is followed, so a second
    // "Spine" elsewhere is not tried when the first has no "Head".
    size_t slash = path.find('/');
    Transform* first = FindDescendant(root, path.substr(0, slash));
    if (!first || slash == std::string_view::npos) return first;
    return first->Find(path.substr(slash + 1));
}
}  // namespace

void AnimatorState::Serialize(Archive& archive) {
    archive.Field("name", name);
    archive.Field("clip", clip);
    archive.Field("speed", speed);
    // Reading goes through a local so that an absent field leaves the optional unset and the
    // clip's own flag applies. Writing tests whether the optional is set, not its value, so an
    // explicit false is written too.
    if (archive.IsReading()) {
        bool value = false;
        if (archive.Field("loop", value)) loop = value;
    } else if (loop) {
        archive.Field("loop", *loop);
    }
}

// Stores the settings alone; indexes, bindings and playback positions are rebuilt from them by
// Rebind.
void Animator::SerializeFields(Archive& archive) {
    archive.Field("states", states);
    archive.Field("defaultState", defaultState);
    archive.Field("speed", speed);
}

void Animator::AnimationUpdate() { Advance(Time::deltaTime()); }

// ---- binding ------------------------------------------------------------------------------

void Animator::EnsureBound() {
    if (!_bound) Rebind();
}

void Animator::Rebind() {
    // Must run before the bindings are dropped: BindBone reads the bones' present pose as the new
    // rest pose, and without this step a half-played animation would become the rest. Channels
    // that no state animates keep whatever other code gave them.
    for (const Binding& b : _bindings) {
        Transform* bone = b.bone.Get();
        if (!bone) continue;
        if (b.channels & CHANNEL_POSITION) bone->SetLocalPosition(b.rest.position);
        if (b.channels & CHANNEL_ROTATION) bone->SetLocalRotation(b.rest.rotation);
        if (b.channels & CHANNEL_SCALE) bone->SetLocalScale(b.rest.scale);
    }
    _bindings.clear();
    _runtime.clear();
    // Old state indexes would point into a list that is about to be refilled, so both playbacks go
    // back to -1.
    _current = {};
    EndFade();
    _bound = true;
    const std::string& owner = gameObject()->name;
    for (const AnimatorState& state : states) {
        // FindState searches the list being built, so it sees just the states accepted so far.
        // Skipped duplicates make the indexes differ from those of `states`: A, A, B gives A = 0
        // and B = 1.
        if (FindState(state.name) >= 0) {
            Log::Warning("Animator on '{}': a second state is named '{}'; the first one is used", owner, state.name);
            continue;
        }
        // Added before the clip is loaded, so a state whose clip is missing can still be played
        // and holds the rest pose.
        RuntimeState& rs = _runtime.emplace_back(RuntimeState{state.name, nullptr, state.speed, false, {}});
        if (state.clip.empty()) {
            Log::Warning("Animator on '{}': state '{}' names no clip and will hold the rest pose", owner, state.name);
            continue;
        }
        AnimationClip* clip = Resources::Load<AnimationClip>(state.clip);
        if (!clip) continue;  // Resources reported it
        rs.clip = clip;
        rs.loop = state.loop.value_or(clip->loop());
        // One slot is pushed per track, -1 included, because Sample pairs slot k with track k.
        for (const BoneTrack& track : clip->tracks()) {
            uint8_t channels = (track.hasPosition() ? CHANNEL_POSITION : 0) |
                               (track.hasRotation() ? CHANNEL_ROTATION : 0) | (track.hasScale() ? CHANNEL_SCALE : 0);
            int slot = BindBone(track.bone(), channels);
            if (slot < 0)
                Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not below it", owner, state.clip,
                             track.bone());
            rs.slots.push_back(slot);
        }
    }
    // The buffers are indexed by binding without further checks, so they are sized once all states
    // have added their bones.
    _snapshot.resize(_bindings.size());
    _pose.resize(_bindings.size());
    _target.resize(_bindings.size());
    if (_runtime.empty()) return;
    int first = 0;
    if (!defaultState.empty()) {
        first = FindState(defaultState);
        if (first < 0) {
            Log::Warning("Animator on '{}': default state '{}' is not one of its states; starting '{}'", owner,
                         defaultState, _runtime[0].name);
            first = 0;
        }
    }
    Enter(_current, first, 0);
}

// Gives each bone one binding, shared by the states. The rest pose is taken when the bone is first
// met, and later tracks merely add channels: a rotation track (2) followed by a position track (1)
// leaves 3.
int Animator::BindBone(std::string_view path, uint8_t channels) {
    Transform* bone = FindBone(*transform(), path);
    if (!bone) return -1;
    for (size_t i = 0; i < _bindings.size(); ++i)
        if (_bindings[i].bone == bone) {
            _bindings[i].channels |= channels;
            return int(i);
        }
    _bindings.push_back({bone, {bone->localPosition(), bone->localRotation(), bone->localScale()}, channels});
    return int(_bindings.size() - 1);
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < _runtime.size(); ++i)
        if (_runtime[i].name == name) return int(i);
    return -1;
}

// Accepts -1 for "no state", but any other value must be a valid index. The result is also null
// for a state without a loaded clip, which callers have to check.
const AnimationClip* Animator::ClipOf(int state) const { return state < 0 ? nullptr : _runtime[state].clip.Get(); }

float Animator::LengthOf(int state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip ? clip->length() : 0.0f;
}

// ---- control ------------------------------------------------------------------------------

bool Animator::CheckCall(int layer, std::string_view stateName, const char* caller, int& state) {
    if (layer != -1 && layer != 0) {
        Log::Warning("Animator on '{}': {}('{}') on layer {}, but only layer 0 exists", gameObject()->name, caller,
                     stateName, layer);
        return false;
    }
    EnsureBound();
    state = FindState(stateName);
    if (state < 0) Log::Warning("Animator on '{}': {} of unknown state '{}'", gameObject()->name, caller, stateName);
    return state >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int state;
    if (!CheckCall(layer, stateName, "Play", state)) return;
    if (IsNoTime(normalizedTime)) {
        if (_next.state == state) {
            _current = _next;  // already fading in: finish the fade where its time is
            EndFade();
            return;
        }
        // Asking for the state that is fading out drops the incoming one and lets the current
        // clock run on.
        if (_current.state == state) {
            EndFade();
            return;
        }
        normalizedTime = 0;
    }
    EndFade();
    // 0.5 of a 4 second clip enters at 2 seconds. A state without a clip has length 0 and so
    // enters at 0.
    Enter(_current, state, double(normalizedTime) * LengthOf(state));
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int state;
    if (!CheckCall(layer, stateName, "CrossFade", state)) return;
    // A fraction of 0.25 over a current clip of 2 seconds fades for 0.5 seconds. When nothing is
    // playing or the current state has no length, the new state's length is used.
    float base = LengthOf(_current.state) > 0 ? LengthOf(_current.state) : LengthOf(state);
    // The sentinel is passed on unmultiplied: minus infinity times a length of 0 is NaN, which
    // StartFade would not recognise as "no time".
    float offset = IsNoTime(normalizedTimeOffset) ? NO_TIME : normalizedTimeOffset * LengthOf(state);
    StartFade(state, normalizedTransitionDuration * base, offset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    int state;
    if (!CheckCall(layer, stateName, "CrossFadeInFixedTime", state)) return;
    StartFade(state, fixedTransitionDuration, fixedTimeOffset);
}

void Animator::StartFade(int state, float seconds, float offsetSeconds) {
    bool noOffset = IsNoTime(offsetSeconds);
    bool fading = _next.state >= 0;
    // During a fade the comparison is with the incoming state, so fading from A to B and then
    // asking for A does start a new fade back.
    if (noOffset && (fading ? _next.state == state : _current.state == state)) return;
    double start = noOffset ? 0.0 : double(offsetSeconds);
    // Nothing to blend, so the state is entered at once. This also keeps a zero duration out of
    // the division in Advance.
    if (seconds <= 0 || _current.state < 0) {
        EndFade();
        Enter(_current, state, start);
        return;
    }
    if (fading) {
        // Interrupted: fade on from the pose shown now, so nothing jumps.
        CapturePose(_snapshot);
        // The interrupted state becomes the current one for queries and its clock keeps running,
        // but Advance blends from the snapshot instead of sampling it.
        _current = _next;
        _fadeFromSnapshot = true;
    }
    Enter(_next, state, start);
    _fadeDuration = seconds;
    _fadeElapsed = 0;
}

// Clearing `_next` is what marks the fade as over, so code that promotes it to current must copy
// it first.
void Animator::EndFade() {
    _next = {};
    _fadeDuration = _fadeElapsed = 0;
    _fadeFromSnapshot = false;
}

// The time is stored as given, even outside the clip; Sample and CollectEvents wrap or clamp it
// when they read it.
void Animator::Enter(Playback& playback, int state, double time) { playback = {state, time, true}; }

// ---- queries ------------------------------------------------------------------------------

const std::string& Animator::GetCurrentStateName() {
    EnsureBound();
    return _current.state >= 0 ? _runtime[_current.state].name : NO_STATE;
}

const std::string& Animator::GetNextStateName() {
    EnsureBound();
    return _next.state >= 0 ? _runtime[_next.state].name : NO_STATE;
}

bool Animator::IsInState(std::string_view stateName) {
    EnsureBound();
    return _current.state >= 0 && _runtime[_current.state].name == stateName;
}

bool Animator::IsInTransition() {
    EnsureBound();
    return _next.state >= 0;
}

bool Animator::HasState(std::string_view stateName) {
    EnsureBound();
    return FindState(stateName) >= 0;
}

// Can be negative: a 4 second clip played backwards from its start for 1 second gives -0.25.
float Animator::GetNormalizedTime() {
    EnsureBound();
    float length = LengthOf(_current.state);
    return length > 0 ? float(_current.time / length) : 0.0f;
}

std::optional<float> Animator::GetClipLength(std::string_view stateOrClipName) {
    EnsureBound();
    // A state name takes precedence over a clip name. A state without a clip answers empty rather
    // than falling through to a clip of the same name.
    if (int state = FindState(stateOrClipName); state >= 0) {
        if (const AnimationClip* clip = ClipOf(state)) return clip->length();
        return std::nullopt;
    }
    for (const RuntimeState& rs : _runtime)
        if (const AnimationClip* clip = rs.clip.Get(); clip && clip->name() == stateOrClipName) return clip->length();
    return std::nullopt;
}

std::vector<AnimationClip*> Animator::runtimeClips() {
    EnsureBound();
    std::vector<AnimationClip*> clips;
    for (const RuntimeState& rs : _runtime)
        if (AnimationClip* clip = rs.clip.Get(); clip && std::ranges::find(clips, clip) == clips.end())
            clips.push_back(clip);
    return clips;
}

// ---- playback -----------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    EnsureBound();
    if (_current.state < 0) return;
    float delta = deltaTime * speed;
    bool fading = _next.state >= 0;
    // Borrow the list of earlier frames so its capacity is reused; a nested Advance from an
    // event receiver finds it taken and makes its own.
    std::vector<AnimationEvent> due;
    due.swap(_dueScratch);
    // Room for a busy step from the first one on, so the first step that meets several events
    // (a state first played long after warm-up) does not grow the list mid-game.
    if (due.capacity() == 0) due.reserve(8);
    // The state fading out sends no events.
    Step(_current, delta, fading ? nullptr : &due);
    if (fading) {
        Step(_next, delta, &due);
        // The absolute value lets a fade finish when the animator runs backwards: speed -1 over
        // 0.1 seconds adds 0.1. A speed of 0 holds the fade, while the states' own speeds do not
        // affect it.
        _fadeElapsed += std::abs(delta);
    }
    if (!_bindings.empty()) {
        if (fading) {
            if (_fadeFromSnapshot) _pose = _snapshot;
            else Sample(_current, _pose);
            Sample(_next, _target);
            // 0.15 seconds into a 0.5 second fade gives a weight of 0.3. The last step usually
            // overshoots the duration, and the clamp stops the blend at the target pose.
            float w = Clamp01(_fadeElapsed / _fadeDuration);
            for (size_t i = 0; i < _pose.size(); ++i) {
                _pose[i].position = glm::mix(_pose[i].position, _target[i].position, w);
                _pose[i].rotation = glm::slerp(_pose[i].rotation, _target[i].rotation, w);
                _pose[i].scale = glm::mix(_pose[i].scale, _target[i].scale, w);
            }
        } else {
            Sample(_current, _pose);
        }
        WritePose();
    }
    // Checked after the pose is written, so the final fade step shows the incoming state at full
    // weight before it becomes current.
    if (fading && _fadeElapsed >= _fadeDuration) {
        _current = _next;
        EndFade();
    }
    // Sent last, so receivers find this step's pose on the bones and a finished fade already
    // settled when they call Play or CrossFade.
    if (!due.empty()) Fire(due);
    due.clear();
    _dueScratch.swap(due);
}

void Animator::Step(Playback& playback, float delta, std::vector<AnimationEvent>* due) {
    double step = double(delta) * _runtime[playback.state].speed;
    if (step == 0) return;  // frozen: nothing crosses, and a start-time event stays due
    double from = playback.time;
    // The clock moves first because CollectEvents takes the playback's time as the end of the
    // step; `fresh` is cleared afterwards because that call still reads it.
    playback.time += step;
    if (due) CollectEvents(playback, from, *due);
    playback.fresh = false;
}

// Events met going from `from` to the playback's time: (from, to] forward, [to, from) backward,
// and `from` itself on a state's first step. A looping clip repeats them every loop.
void Animator::CollectEvents(const Playback& playback, double from, std::vector<AnimationEvent>& due) const {
    const AnimationClip* clip = ClipOf(playback.state);
    if (!clip || clip->events().empty()) return;
    double length = clip->length();
    double to = playback.time;
    // Clamping both ends makes an end event fire once. In a 2 second clip, a step from 1.9 to 2.3
    // becomes 1.9 to 2.0 and meets an event at 2.0; the next step is 2.0 to 2.0, and its start is
    // excluded.
    if (!_runtime[playback.state].loop) {
        from = std::clamp(from, 0.0, length);
        to = std::clamp(to, 0.0, length);
    }
    double low = std::min(from, to), high = std::max(from, to);
    // The starting time is left out because the previous step already included it as its end.
    auto met = [&](double t) { return t >= low && t <= high && (t != from || playback.fresh); };
    size_t first = due.size();
    if (_runtime[playback.state].loop) {
        // With length 2 and an event at 0.5, a step from 1.8 to 4.6 covers loops 0 to 2 and tests
        // 0.5, 2.5 and 4.5; the last two are met. Rounding down also gives the right loop for
        // times below zero.
        double lastLoop = std::floor(high / length);
        // Past the limit the loops nearest the high end are kept: from loop 0 to loop 1000, the
        // scan starts at 936.
        double firstLoop = std::max(std::floor(low / length), lastLoop - MAX_LOOPS_PER_STEP);
        for (double k = firstLoop; k <= lastLoop; ++k)
            for (const AnimationEvent& event : clip->events())
                if (met(k * length + event.time)) due.push_back(event);
    } else {
        for (const AnimationEvent& event : clip->events())
            if (met(event.time)) due.push_back(event);
    }
    // Events were gathered in rising loop order, so a backward step turns its own part of the list
    // round: 1.2 and 1.8 are sent as 1.8, then 1.2.
    if (to < from) std::reverse(due.begin() + std::ptrdiff_t(first), due.end());
}

void Animator::Sample(const Playback& playback, std::vector<Pose>& out) const {
    // The buffer still holds an earlier frame, so each entry starts from rest and the tracks
    // overwrite just the channels they have.
    for (size_t i = 0; i < _bindings.size(); ++i) out[i] = _bindings[i].rest;
    const AnimationClip* clip = ClipOf(playback.state);
    if (!clip) return;
    const RuntimeState& rs = _runtime[playback.state];
    double length = clip->length();
    // For length 2, time 5 wraps to 1 and time -0.5 to 1.5. The wrap is done in double, before
    // narrowing to float, so a loop that has run for hours keeps its precision.
    double local = rs.loop ? playback.time - std::floor(playback.time / length) * length
                           : std::clamp(playback.time, 0.0, length);
    float t = float(local);
    const std::vector<BoneTrack>& tracks = clip->tracks();
    for (size_t k = 0; k < tracks.size() && k < rs.slots.size(); ++k) {
        if (rs.slots[k] < 0) continue;
        Pose& pose = out[size_t(rs.slots[k])];
        const BoneTrack& track = tracks[k];
        // The sampling methods read a curve's first key, so a curve without keys must not reach
        // them.
        if (track.hasPosition()) pose.position = track.PositionAt(t);
        if (track.hasRotation()) pose.rotation = track.RotationAt(t);
        if (track.hasScale()) pose.scale = track.ScaleAt(t);
    }
}

// Reads the bones themselves rather than the last computed pose, so changes made by other code are
// part of the snapshot. A bone that no longer exists gets its rest pose, keeping the entries
// aligned with the bindings.
void Animator::CapturePose(std::vector<Pose>& out) const {
    for (size_t i = 0; i < _bindings.size(); ++i) {
        out[i] = _bindings[i].rest;
        if (Transform* bone = _bindings[i].bone.Get())
            out[i] = {bone->localPosition(), bone->localRotation(), bone->localScale()};
    }
}

// Writes only what changed: every write marks the bone's subtree dirty.
void Animator::WritePose() {
    for (size_t i = 0; i < _bindings.size(); ++i) {
        const Binding& b = _bindings[i];
        Transform* bone = b.bone.Get();
        if (!bone) continue;
        const Pose& pose = _pose[i];
        // Channels outside the mask are left alone, so other code can drive, say, the scale of a
        // bone that is only rotated here.
        if ((b.channels & CHANNEL_POSITION) && bone->localPosition() != pose.position)
            bone->SetLocalPosition(pose.position);
        if ((b.channels & CHANNEL_ROTATION) && bone->localRotation() != pose.rotation)
            bone->SetLocalRotation(pose.rotation);
        if ((b.channels & CHANNEL_SCALE) && bone->localScale() != pose.scale) bone->SetLocalScale(pose.scale);
    }
}

void Animator::Fire(const std::vector<AnimationEvent>& due) {
    Ref<Animator> self(this);
    for (const AnimationEvent& event : due) {
        if (!self) return;  // a receiver destroyed the animator's object
        if (AnimationEvents::Send(*gameObject(), event) > 0) continue;
        // The list makes a missing receiver warn once per event name for this animator, instead of
        // on every loop. Rebind does not clear it.
        if (std::ranges::find(_unreceived, event.functionName) != _unreceived.end()) continue;
        _unreceived.push_back(event.functionName);
        Log::Warning("Animator on '{}': animation event '{}' has no receiver (register the method with "
                     "AnimationEvents::Register)",
                     gameObject()->name, event.functionName);
    }
}

}  // namespace engine
