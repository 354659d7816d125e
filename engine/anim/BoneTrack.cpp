#include "engine/anim/BoneTrack.h"

#include <algorithm>

#include "engine/serial/Archive.h"

namespace engine {
namespace {
// The keys around `time` and the fraction between them; from == to outside the keyed range.
struct Span {
    size_t from, to;
    float t;
};

Span Locate(const std::vector<VectorKey>& keys, float time) {
    if (time <= keys.front().time) return {0, 0, 0};
    if (time >= keys.back().time) return {keys.size() - 1, keys.size() - 1, 0};
    // First key after `time`: its predecessor is at or before it, so the gap is never zero.
    size_t to = size_t(std::ranges::upper_bound(keys, time, {}, &VectorKey::time) - keys.begin());
    size_t from = to - 1;
    return {from, to, (time - keys[from].time) / (keys[to].time - keys[from].time)};
}

Vector3 SampleVector(const std::vector<VectorKey>& keys, float time) {
    Span s = Locate(keys, time);
    return glm::mix(keys[s.from].value, keys[s.to].value, s.t);
}

// Inserts after any key at the same time; returns the index.
size_t Insert(std::vector<VectorKey>& keys, float time, Vector3 value) {
    auto at = std::ranges::upper_bound(keys, time, {}, &VectorKey::time);
    auto inserted = keys.insert(at, VectorKey{time, value});  // may reallocate: begin() only after
    return size_t(inserted - keys.begin());
}

void SortKeys(std::vector<VectorKey>& keys) { std::ranges::stable_sort(keys, {}, &VectorKey::time); }
}  // namespace

void VectorKey::Serialize(Archive& archive) {
    bool hasTime = archive.Field("time", time);
    bool hasValue = archive.Field("value", value);
    if (archive.IsReading() && !(hasTime && hasValue)) archive.Fail("a key needs \"time\" and \"value\"");
}

void BoneTrack::AddPositionKey(float time, Vector3 position) { Insert(_position, time, position); }

void BoneTrack::AddRotationKey(float time, Vector3 eulerDegrees) {
    size_t at = Insert(_rotation, time, eulerDegrees);
    _rotationQuats.insert(_rotationQuats.begin() + std::ptrdiff_t(at), EulerToQuat(eulerDegrees));
}

void BoneTrack::AddScaleKey(float time, Vector3 scale) { Insert(_scale, time, scale); }

Vector3 BoneTrack::PositionAt(float time) const { return SampleVector(_position, time); }

Quaternion BoneTrack::RotationAt(float time) const {
    Span s = Locate(_rotation, time);
    return glm::slerp(_rotationQuats[s.from], _rotationQuats[s.to], s.t);
}

Vector3 BoneTrack::ScaleAt(float time) const { return SampleVector(_scale, time); }

float BoneTrack::lastKeyTime() const {
    float last = 0;
    for (const auto* keys : {&_position, &_rotation, &_scale})
        if (!keys->empty()) last = std::max(last, keys->back().time);
    return last;
}

void BoneTrack::Serialize(Archive& archive) {
    if (!archive.Field("bone", _bone) && archive.IsReading())
        archive.Fail("a track needs \"bone\" (a bone name or path; \"\" for the animator's object)");
    // Curves without keys are left out of written files.
    auto curve = [&](const char* key, std::vector<VectorKey>& keys) {
        if (archive.IsReading() || !keys.empty()) archive.Field(key, keys);
    };
    curve("position", _position);
    curve("rotation", _rotation);
    curve("scale", _scale);
    if (!archive.IsReading()) return;
    SortKeys(_position);
    SortKeys(_rotation);
    SortKeys(_scale);
    _rotationQuats.clear();
    for (const VectorKey& key : _rotation) _rotationQuats.push_back(EulerToQuat(key.value));
}

}  // namespace engine
