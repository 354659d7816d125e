#pragma once
// The Transform of UI objects: a rectangle placed by anchors in its parent's rectangle (Unity's
// RectTransform). The anchors are fractions of the parent rect; the rect's size is the anchors'
// span plus sizeDelta; anchoredPosition places the pivot relative to the anchor reference point
// (the anchors interpolated by the pivot). A RectTransform whose parent is not one lays out in a
// zero-sized parent rect at the origin, so anchoredPosition is its local position.
//
// The local position follows the layout: every setter lays out the subtree at once, and the
// canvases lay out everything again each frame (Canvas::UpdateLayouts), which picks up reparenting
// and screen changes. Setting the local position directly moves anchoredPosition with it. A
// Transform replaced by a RectTransform in code keeps its position (anchoredPosition follows it).
#include <array>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    // All at once, one layout pass.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition);

    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vector2 offsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1, 1) - _pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    enum class Axis { Horizontal, Vertical };
    // Makes the rect `size` long on `axis` without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In local space: the pivot is at the origin.
    Rect rect() const;
    // Bottom left, top left, top right, bottom right (Unity's order).
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Places this rect and everything below it in the current parent rect.
    void ApplyLayout();

    SERIALIZE_FIELDS(RectTransform, Transform);

protected:
    void OnPoseChanged() override;

private:
    Rect ParentRect() const;
    Rect RectIn(const Rect& parent) const;
    Vector2 ReferencePoint(const Rect& parent) const;
    void AdoptOutsidePosition(const Rect& parent);
    void SetField(Vector2 RectTransform::*field, Vector2 value);
    void LayOut(const Rect& parent);
    static void LayOutChildren(const GameObject& object, const Rect& rect);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition{0, 0};
    // The local position the layout last set; any other one was set from outside.
    Vector2 _laidOut{0, 0};
    bool _placing = false;
};

// A new active object with a RectTransform under `parent` (or at the root of the active scene).
RectTransform* CreateUiObject(std::string name, Transform* parent = nullptr);
// The object's RectTransform, or null when its Transform is a plain one.
RectTransform* RectTransformOf(const GameObject* object);
// For UI components that lay out or draw in a rect: an error naming the component and its
// object when the object was not made with a RectTransform (the Transform is never swapped,
// so pointers to it stay good); the component then does nothing.
bool RequireRectTransform(const Component& component);

}  // namespace engine
