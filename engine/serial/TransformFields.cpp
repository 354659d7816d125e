// The Transform's file fields and registered name. They live with the serializer, which sits
// above core: core knows no archive.
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void Transform::SerializeFields(Archive& archive) {
    Vector3 p = _localPosition, e = localEulerAngles(), s = _localScale;
    Quaternion q = _localRotation;
    archive.Field("position", p);
    // Files may give either an Euler "rotation" in degrees or a quaternion "quaternion".
    bool hasQuat = archive.Field("quaternion", q);
    if (!hasQuat) archive.Field("rotation", e);
    archive.Field("scale", s);
    if (archive.IsReading()) {
        _localPosition = p;
        _localRotation = hasQuat ? glm::normalize(q) : EulerToQuat(e);
        _localScale = s;
        _dirty = false;
        MarkDirty();
    }
}

REGISTER_COMPONENT(Transform);

}  // namespace engine
