/*
 * Keeps a local pose and derives world values from it through the parent chain. Each local setter
 * stores its value, marks the cached world matrix dirty down the subtree and then calls
 * OnPoseChanged; world setters convert to local space and go through the local ones. The matrix is
 * rebuilt when next read. Changes of parent or order are passed to GameObject, which owns the
 * hierarchy.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A clean transform has clean ancestors (computing it cleans them first), so the descendants
// of a dirty transform are all dirty already: marking stops there.
void Transform::MarkDirty() {
    if (_dirty) return;
    _dirty = true;
    for (const auto& child : gameObject()->children()) child->transform()->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
    OnPoseChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Kept at unit length, since ScaleAlong inverts a rotation by transposing its matrix, which
    // holds for unit quaternions.
    _localRotation = glm::normalize(q);
    MarkDirty();
    OnPoseChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
    OnPoseChanged();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        // Applied right to left: scale, then rotation, then translation.
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(Matrix4x4(1.0f), _localScale);
        Transform* p = parent();
        _localToWorld = p ? p->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplied up the chain on each call instead of being read from the matrix, where scale is mixed
// in.
Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

namespace {
// The scale along each of the rotation's own axes in a transform matrix (exact without skew).
Vector3 ScaleAlong(const Matrix4x4& m, Quaternion rotation) {
    // Undoing the rotation leaves the scale on the diagonal with its sign: a matrix scaled by (-2,
    // 1, 1) gives -2 for x, where a column length would give 2.
    glm::mat3 s = glm::transpose(glm::mat3_cast(rotation)) * glm::mat3(m);
    return {s[0][0], s[1][1], s[2][2]};
}
}  // namespace

Vector3 Transform::lossyScale() const { return ScaleAlong(localToWorldMatrix(), rotation()); }

void Transform::SetPosition(Vector3 p) {
    Transform* par = parent();
    // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }

// The w of 0 leaves out translation but keeps scale, unlike TransformDirection, which just
// rotates.
Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(Vector3 delta, Space space) {
    // A Self delta is rotated but not scaled, so (0, 0, 1) moves one world unit under any parent
    // scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes, on the left about the
        // world's.
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    // Copied by value: the getter returns a reference to the cache, which is rewritten once the
    // parent changes.
    Matrix4x4 world = localToWorldMatrix();
    Quaternion r = rotation();
    gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr, -1);
    if (gameObject()->parent() != (newParent ? newParent->gameObject() : nullptr)) return;  // refused
    if (worldPositionStays) {
        // The local pose that reproduces the old world matrix under the new parent.
        Matrix4x4 local = newParent ? glm::inverse(newParent->localToWorldMatrix()) * world : world;
        // The rotation must be set first, because ScaleAlong on the next line reads the
        // _localRotation it stores.
        SetRotation(r);
        SetLocalScale(ScaleAlong(local, _localRotation));
        SetLocalPosition(Vector3(local[3]));
    }
}

int Transform::childCount() const { return int(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children();
    if (index < 0 || index >= int(children.size())) return nullptr;
    return children[index]->transform();
}

// Follows the first child with a matching name at each level and does not backtrack: with two
// children "a", of which just the second holds "b", "a/b" gives null. An empty path also gives
// null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : t->gameObject()->children())
            if (child->name == part) {
                next = child->transform();
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* g = gameObject();
    const auto& list = g->parent() ? g->parent()->children() : g->scene()->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == g) return int(i);
    return -1;
}

// Calls GameObject directly, since Transform::SetParent returns early when the parent is
// unchanged.
void Transform::SetSiblingIndex(int index) { gameObject()->SetParent(gameObject()->parent(), index); }

void Transform::SetAsLastSibling() { gameObject()->SetParent(gameObject()->parent(), -1); }

}  // namespace engine
