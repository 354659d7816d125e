#pragma once
// A keyframed animation of a bone hierarchy, loaded from Resources ("Anim/Wave"):
//   {"type": "AnimationClip", "name": "Wave", "length": 1.2, "loop": false,
//    "tracks": [{"bone": "Arm.R", "rotation": [{"time": 0, "value": [0, 0, 0]}, ...]}],
//    "events": [{"time": 0.6, "function": "StartTalking", "string": "hello"}]}
// "name" defaults to the file name, "length" to the time of the last key or event.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/BoneTrack.h"
#include "engine/serial/Asset.h"

namespace engine {

class AnimationClip : public Asset {
public:
    // Shorter clips are stretched to this, so normalised time and looping stay defined.
    static constexpr float MIN_LENGTH = 1e-3f;

    AnimationClip() = default;
    // A clip built in code (procedural poses, tools).
    AnimationClip(std::string name, float length, bool loop);

    const std::string& name() const { return _name; }
    float length() const { return _length; }
    bool loop() const { return _loop; }
    const std::vector<BoneTrack>& tracks() const { return _tracks; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return _events; }

    // The track of `bonePath`, added on first use.
    BoneTrack& Track(std::string_view bonePath);
    void AddEvent(AnimationEvent event);

    SERIALIZE_FIELDS(AnimationClip, Asset);
    void OnLoaded() override;

private:
    std::string _name;
    float _length = 0;
    bool _loop = false;
    std::vector<BoneTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
