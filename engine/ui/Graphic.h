#pragma once
// Base of everything a canvas draws (Unity's Graphic): a colour, whether the pointer hits it,
// and the geometry it fills in its rect. Drawn in hierarchy order, later siblings on top.
#include "engine/core/MathTypes.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;

class Graphic : public UiComponent {
public:
    Graphic() : UiComponent(Role::Graphic) {}

    Color color;
    bool raycastTarget = true;

    void Awake() override;
    SERIALIZE_FIELDS(Graphic, UiComponent);

    RectTransform* rectTransform() const;

    // A multiplier on top of the colour, not saved (a Selectable's transition sets it).
    Color tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    // Appends the geometry, local to the rect, in `color` (tint and group alpha come later).
    virtual void PopulateMesh(UiMesh& mesh) const;
    virtual UiTexture mainTexture() const { return {}; }

private:
    Color _tint;
};

}  // namespace engine
