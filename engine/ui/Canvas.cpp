/*
 * Keeps one shared list of enabled canvases, from which the roots are picked, sorted and laid out.
 * OnEnable adds a canvas and stamps its order; OnDisable and the destructor take it out.
 * UpdateLayout fits a screen-space root to the screen through the scaler, so that its world space
 * is pixels, which worldToClip relies on.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Depth range of screen-space canvases: children may be pushed out of the plane.
constexpr float SCREEN_DEPTH = 10000;

struct Registry {
    std::vector<Canvas*> enabled;
    // Only grows, so a canvas enabled again goes above its equals in mode and sortingOrder.
    uint64_t nextOrder = 0;
};
Registry& Canvases() {
    static Registry registry;
    return registry;
}

int ModeRank(RenderMode mode) {
    switch (mode) {
        case RenderMode::WorldSpace: return 0;
        case RenderMode::ScreenSpaceCamera: return 1;
        case RenderMode::ScreenSpaceOverlay: return 2;
    }
    return 2;
}
}  // namespace

// Does nothing if OnDisable already removed the canvas; otherwise it keeps a dangling pointer out
// of the list.
Canvas::~Canvas() { std::erase(Canvases().enabled, this); }

void Canvas::Awake() { RequireRectTransform(*this); }

void Canvas::OnEnable() {
    Registry& registry = Canvases();
    registry.enabled.push_back(this);
    _enableOrder = ++registry.nextOrder;
    // A nested canvas is laid out with its root's tree.
    if (isRootCanvas()) UpdateLayout();
}

void Canvas::OnDisable() { std::erase(Canvases().enabled, this); }

void Canvas::SerializeFields(Archive& archive) {
    EnumField(archive, "renderMode", renderMode,
              {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera, RenderMode::WorldSpace});
    archive.Field("sortingOrder", sortingOrder);
    archive.Field("worldCamera", worldCamera);
    archive.Field("planeDistance", planeDistance);
}

RectTransform* Canvas::rectTransform() const { return RectTransformOf(gameObject()); }

bool Canvas::isRootCanvas() const { return RootCanvasOf(*gameObject()) == this; }

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    // The walk goes on to the top, so the last match is the outermost. Disabled canvases do not
    // count: a nested canvas becomes a root when the ones above it are disabled.
    Canvas* root = nullptr;
    for (const GameObject* g = &object; g; g = g->parent())
        for (const auto& component : g->components())
            if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && canvas->isActiveAndEnabled())
                root = canvas;
    return root;
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ScaleFor(Vector2(float(Screen::width()), float(Screen::height())));
}

std::optional<Matrix4x4> Canvas::worldToClip() const {
    if (isScreenSpace())
        // Left-handed with GL's -1..1 depth, as the renderer's projections (CameraMath.h).
        return glm::orthoLH_NO(0.0f, float(Screen::width()), 0.0f, float(Screen::height()), -SCREEN_DEPTH, SCREEN_DEPTH);
    // Empty until SetEventViewProjection is called; until then the pointer passes the canvas by.
    return _eventViewProjection;
}

void Canvas::UpdateLayout() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    if (!isScreenSpace()) {
        rect->ApplyLayout();
        return;
    }
    float scale = scaleFactor();
    Vector2 screen{float(Screen::width()), float(Screen::height())};
    // A 540 x 960 screen at scale 0.5 gives a size of 1080 x 1920 units, centred at pixel (270,
    // 480).
    Vector2 size = screen / scale, centre = screen * 0.5f;
    if (rect->anchorMin() != Vector2(0, 0) || rect->anchorMax() != Vector2(0, 0) || rect->pivot() != Vector2(0.5f, 0.5f) ||
        rect->sizeDelta() != size || rect->anchoredPosition() != centre) {
        rect->SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, size, centre);
    } else {
        rect->ApplyLayout();
    }
    // Brings units back to pixels: 1080 units at 0.5 cover 540. Set only on a change, as is the
    // rotation.
    if (rect->localScale() != Vector3(scale)) rect->SetLocalScale(Vector3(scale));
    if (rect->localRotation() != Quaternion(1, 0, 0, 0)) rect->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

void Canvas::UpdateLayouts() {
    for (Canvas* canvas : RootCanvases()) canvas->UpdateLayout();
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    static std::vector<Canvas*> roots;  // kept: a frame asks for it several times
    roots.clear();
    for (Canvas* canvas : Canvases().enabled)
        if (canvas->isRootCanvas()) roots.push_back(canvas);
    // Enable stamps are unique, so no two canvases compare equal and the order is the same on
    // every call.
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        int ra = ModeRank(a->renderMode), rb = ModeRank(b->renderMode);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->_enableOrder < b->_enableOrder;
    });
    return roots;
}

REGISTER_COMPONENT(Canvas);

}  // namespace engine
