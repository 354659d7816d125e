/*
 * Declares the pose of an object in local and world terms, along with access to its place in the
 * hierarchy. Position, rotation and scale are stored locally; world values are computed on
 * request, with the matrix cached until this transform or an ancestor changes. Subclasses can
 * follow pose changes through OnPoseChanged.
 */
#pragma once
// Pose of a GameObject relative to its parent; the hierarchy itself is owned by GameObject.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    Vector3 localEulerAngles() const { return QuatToEuler(_localRotation); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    // Just the quaternion is stored, so angles may read back as another triple for the same
    // orientation: 370 and 10 degrees are one rotation.
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    // The reference is to the cache, whose contents change on a later read after a pose change;
    // copy it to keep the old matrix.
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = {0, 1, 0});
    void LookAt(const Transform& target, Vector3 worldUp = {0, 1, 0}) { LookAt(target.position(), worldUp); }

    // Hierarchy (delegates to the GameObject that owns it).
    Transform* parent() const;
    Transform* root() const;
    // With worldPositionStays false the local values are kept, so the object moves to the same
    // pose relative to its new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    // Null when the index is outside 0 to childCount() - 1.
    Transform* GetChild(int index) const;
    // Direct child by name, or a "a/b/c" path of names below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    SERIALIZE_FIELDS(Transform, Component);

protected:
    // Called after the local pose changed (RectTransform keeps its layout in step).
    virtual void OnPoseChanged() {}

private:
    friend class GameObject;
    void MarkDirty();

    Vector3 _localPosition{0, 0, 0};
    // Identity, with w given first.
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    // Mutable because const getters refill it. It starts dirty, so the first read computes it.
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable bool _dirty = true;
};

}  // namespace engine
