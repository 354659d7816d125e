/*
 * Builds a clip in code or from a serialized asset and keeps its events in time order either way.
 * In code the constructor fixes the length and tracks and events are added one by one. On loading,
 * the fields are read first, then OnLoaded fills in a missing name or length and warns about keys
 * and events out of range.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_ASSET(AnimationClip);

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(length, MIN_LENGTH)), _loop(loop) {}

BoneTrack& AnimationClip::Track(std::string_view bonePath) {
    for (BoneTrack& track : _tracks)
        if (track.bone() == bonePath) return track;
    // The reference holds until a later call adds another track, since growing the vector may move
    // them.
    return _tracks.emplace_back(std::string(bonePath));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Inserting after equal times keeps events that share a time in the order they were added.
    auto at = std::ranges::upper_bound(_events, event.time, {}, &AnimationEvent::time);
    _events.insert(at, std::move(event));
}

void AnimationClip::SerializeFields(Archive& archive) {
    archive.Field("name", _name);
    archive.Field("length", _length);
    archive.Field("loop", _loop);
    archive.Field("tracks", _tracks);
    archive.Field("events", _events);
}

void AnimationClip::OnLoaded() {
    const std::string& path = resourcePath();
    if (_name.empty()) _name = path.substr(path.find_last_of('/') + 1);
    std::ranges::stable_sort(_events, {}, &AnimationEvent::time);
    float lastKey = 0;
    for (const BoneTrack& track : _tracks) lastKey = std::max(lastKey, track.lastKeyTime());
    if (_length <= 0) {
        // Relies on the sort above: a last key at 0.8 s and a last event at 1.2 s give a length of
        // 1.2.
        _length = lastKey;
        if (!_events.empty()) _length = std::max(_length, _events.back().time);
    } else if (lastKey > _length) {
        Log::Warning("clip '{}': keys up to {} s lie after its length of {} s and are never reached", path, lastKey,
                     _length);
    }
    _length = std::max(_length, MIN_LENGTH);
    for (const AnimationEvent& event : _events)
        if (event.time < 0 || event.time > _length)
            Log::Warning("clip '{}': event '{}' at {} s lies outside the clip (0..{} s) and never fires", path,
                         event.functionName, event.time, _length);
}

}  // namespace engine
