#pragma once
// The keyframes of one bone in a clip: optional position, rotation and scale curves, sampled
// linearly between keys and held at the first/last key outside the keyed range.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Archive;

// One key of a curve: {"time": seconds, "value": [x, y, z]}.
struct VectorKey {
    float time = 0;
    Vector3 value{0};
    void Serialize(Archive& archive);
};

class BoneTrack {
public:
    BoneTrack() = default;
    explicit BoneTrack(std::string bonePath) : _bone(std::move(bonePath)) {}

    // A bone name found depth-first below the animator's object ("Spine.002"), a path from it
    // ("Hips/Spine"), or "" for the animator's own object.
    const std::string& bone() const { return _bone; }

    // Keys may be added in any order; a key at an existing time goes after it (a step).
    void AddPositionKey(float time, Vector3 position);
    // Rotation keys are Euler degrees, turned into quaternions and slerped: two keys more than
    // 180 degrees apart turn the short way, so a longer turn needs a key in between.
    void AddRotationKey(float time, Vector3 eulerDegrees);
    void AddScaleKey(float time, Vector3 scale);

    bool hasPosition() const { return !_position.empty(); }
    bool hasRotation() const { return !_rotation.empty(); }
    bool hasScale() const { return !_scale.empty(); }

    // Sampled values; call only for a curve that has keys.
    Vector3 PositionAt(float time) const;
    Quaternion RotationAt(float time) const;
    Vector3 ScaleAt(float time) const;

    // Time of the last key of any curve (0 without keys).
    float lastKeyTime() const;

    // {"bone", "position": [keys], "rotation": [keys, Euler degrees], "scale": [keys]}.
    void Serialize(Archive& archive);

private:
    std::string _bone;
    std::vector<VectorKey> _position;
    std::vector<VectorKey> _rotation;  // as authored (Euler degrees), kept for writing
    std::vector<Quaternion> _rotationQuats;  // parallel to _rotation, what is sampled
    std::vector<VectorKey> _scale;
};

}  // namespace engine
