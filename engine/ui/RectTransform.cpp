/*
 * Turns anchors, pivot and size into local positions, working from a parent rect down through the
 * subtree. LayOut first adopts a position set from outside, then places the pivot and hands its
 * own rect to the children. _laidOut holds the position layout last accepted, which is how an
 * outside move is recognised, and _placing mutes OnPoseChanged during layout's own writes. An
 * outside move has to be adopted before an anchor or the pivot changes, because the reference
 * point depends on them.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

RectTransform* RectTransformOf(const GameObject* object) {
    return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

bool RequireRectTransform(const Component& component) {
    if (RectTransformOf(component.gameObject())) return true;
    Log::Error("{} on '{}' needs a RectTransform: make the object with CreateUiObject, or give its node a "
               "RectTransform entry",
               component.TypeName(), component.gameObject()->name);
    return false;
}

RectTransform* CreateUiObject(std::string name, Transform* parent) {
    GameObject* object = GameObject::Create(std::move(name), parent, std::make_unique<RectTransform>());
    // The object was created with a RectTransform as its transform, so the static_cast holds.
    auto* rect = static_cast<RectTransform*>(object->transform());
    rect->ApplyLayout();
    return rect;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = RectTransformOf(gameObject()->parent());
    return parent ? parent->rect() : Rect{};
}

// With a parent 200 wide, anchors 0 to 1 and sizeDelta -20, the width is 180; pivot 0.5 then puts
// the left edge at -90.
Rect RectTransform::RectIn(const Rect& parent) const {
    Vector2 size = (_anchorMax - _anchorMin) * parent.size() + _sizeDelta;
    Vector2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

// For a parent from -100 to 100 with anchors 0.25 and 0.75, pivot 0 gives -50 and pivot 0.5 gives
// 0.
Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
    return parent.min() + parent.size() * glm::mix(_anchorMin, _anchorMax, _pivot);
}

// Nothing is cached: each call walks up the unbroken chain of RectTransform parents.
Rect RectTransform::rect() const { return RectIn(ParentRect()); }

void RectTransform::AdoptOutsidePosition(const Rect& parent) {
    // A position the layout did not set (SetLocalPosition from outside, or the one a replaced
    // Transform had) stays where it is: the anchored position follows it, as in Unity.
    Vector2 local(localPosition());
    // Exact comparison is intended, as _laidOut is a copy of the position and not a recomputed
    // value.
    if (local == _laidOut) return;
    _anchoredPosition = local - ReferencePoint(parent);
    _laidOut = local;
}

void RectTransform::LayOut(const Rect& parent) {
    AdoptOutsidePosition(parent);
    Vector3 local = localPosition();
    Vector2 target = ReferencePoint(parent) + _anchoredPosition;
    if (target != Vector2(local)) {
        // _laidOut is still the old value during this write, so without the flag OnPoseChanged
        // would take it for an outside move.
        _placing = true;
        SetLocalPosition({target, local.z});
        _placing = false;
    }
    _laidOut = target;
    // The rect is passed down, so the children need not walk back up for it.
    LayOutChildren(*gameObject(), RectIn(parent));
}

void RectTransform::LayOutChildren(const GameObject& object, const Rect& rect) {
    for (const auto& child : object.children()) {
        // A plain Transform breaks the chain: RectTransforms below it are still laid out, but in
        // an empty rect, matching ParentRect.
        if (RectTransform* r = RectTransformOf(child.get())) r->LayOut(rect);
        else LayOutChildren(*child, Rect{});
    }
}

void RectTransform::ApplyLayout() { LayOut(ParentRect()); }

void RectTransform::OnPoseChanged() {
    // A rotation or a scale leaves the position as laid out; a new position moves the anchor offset.
    if (_placing || Vector2(localPosition()) == _laidOut) return;
    // Adopting at once keeps anchoredPosition() current. The children need no new layout, since
    // this rect's size and local corners don't depend on its position.
    AdoptOutsidePosition(ParentRect());
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                              Vector2 anchoredPosition) {
    Rect parent = ParentRect();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    // Drops any pending outside move; otherwise LayOut would adopt it and overwrite the
    // anchoredPosition just given.
    _laidOut = Vector2(localPosition());
    LayOut(parent);
}

// A setter first takes over a position set from outside, so the fields it keeps are current.
void RectTransform::SetField(Vector2 RectTransform::*field, Vector2 value) {
    Rect parent = ParentRect();
    AdoptOutsidePosition(parent);
    this->*field = value;
    LayOut(parent);
}

void RectTransform::SetAnchorMin(Vector2 value) { SetField(&RectTransform::_anchorMin, value); }
void RectTransform::SetAnchorMax(Vector2 value) { SetField(&RectTransform::_anchorMax, value); }
void RectTransform::SetPivot(Vector2 value) { SetField(&RectTransform::_pivot, value); }
void RectTransform::SetSizeDelta(Vector2 value) { SetField(&RectTransform::_sizeDelta, value); }
void RectTransform::SetAnchoredPosition(Vector2 value) { SetField(&RectTransform::_anchoredPosition, value); }

// Moves the lower-left corner and keeps the upper-right one. From size 100, pivot 0.5 and position
// 0, changing the offset from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    // Needed first, because offsetMin() reads the anchored position and SetLayout discards an
    // unadopted move.
    AdoptOutsidePosition(ParentRect());
    Vector2 offset = value - offsetMin();
    SetLayout(_anchorMin, _anchorMax, _pivot, _sizeDelta - offset, _anchoredPosition + offset * (Vector2(1, 1) - _pivot));
}

// The mirror case: from the same start, 50 to 70 gives size 120 and position 10, so offsetMin
// stays -50.
void RectTransform::SetOffsetMax(Vector2 value) {
    AdoptOutsidePosition(ParentRect());
    Vector2 offset = value - offsetMax();
    SetLayout(_anchorMin, _anchorMax, _pivot, _sizeDelta + offset, _anchoredPosition + offset * _pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 sizeDelta = _sizeDelta;
    // RectIn solved for sizeDelta: a length of 150 in a 200-long parent with anchors 0 to 1 needs
    // -50.
    sizeDelta[i] = size - ParentRect().size()[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sizeDelta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
            Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4& toWorld = localToWorldMatrix();
    for (Vector3& c : corners) c = Vector3(toWorld * Vector4(c, 1));
    return corners;
}

void RectTransform::SerializeFields(Archive& archive) {
    archive.Field("anchorMin", _anchorMin);
    archive.Field("anchorMax", _anchorMax);
    archive.Field("pivot", _pivot);
    archive.Field("sizeDelta", _sizeDelta);
    archive.Field("anchoredPosition", _anchoredPosition);
    if (archive.IsReading()) {
        // The fields just read are the truth, not the position that came with the node.
        _laidOut = Vector2(localPosition());
        ApplyLayout();
    }
}

REGISTER_COMPONENT(RectTransform);

}  // namespace engine
