/*
 * Shows a coloured, labelled box where an ad view would be. Place and PlaceAtPoint compute a
 * rectangle in screen pixels, measured from the bottom left corner, and SetRect lays the box out
 * from it. SetRect and SetVisible reach the box as child 0 of the root that Create builds, so it
 * has to stay the first child.
 */
#include "sdk/AdViewRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::ads {
namespace {
// Above the game's menus and cover, below the consent form and the full-screen ads.
constexpr int SORTING_ORDER = 29000;
}  // namespace

// At 160 dpi, Android's baseline density, one density-independent pixel is one screen pixel; 480
// dpi gives 3.
float DeviceScale() { return engine::Screen::dpi() / 160.0f; }

// On a 1080 by 1920 screen, a 960 by 150 view at Top gets x = 60 and y = 1770.
ViewRect Place(ViewAnchor anchor, float w, float h) {
    float sw = float(engine::Screen::width()), sh = float(engine::Screen::height());
    float left = 0, centreX = (sw - w) / 2, right = sw - w;
    float bottom = 0, middle = (sh - h) / 2, top = sh - h;
    switch (anchor) {
        case ViewAnchor::Top: return {centreX, top, w, h};
        case ViewAnchor::Bottom: return {centreX, bottom, w, h};
        case ViewAnchor::TopLeft: return {left, top, w, h};
        case ViewAnchor::TopRight: return {right, top, w, h};
        case ViewAnchor::BottomLeft: return {left, bottom, w, h};
        case ViewAnchor::BottomRight: return {right, bottom, w, h};
        case ViewAnchor::CenterLeft: return {left, middle, w, h};
        case ViewAnchor::CenterRight: return {right, middle, w, h};
        default: return {centreX, middle, w, h};
    }
}

// Turns a distance from the top edge into one from the bottom: 100 down on a 1920 screen, a 150
// high view gets y = 1670.
ViewRect PlaceAtPoint(float leftPx, float topPx, float w, float h) {
    return {leftPx, float(engine::Screen::height()) - topPx - h, w, h};
}

AdViewRect* AdViewRect::Create(const std::string& label, engine::Color color) {
    engine::RectTransform* root = engine::CreateUiObject("[" + label + "]");
    engine::GameObject* object = root->gameObject();
    object->AddComponent<engine::Canvas>()->sortingOrder = SORTING_ORDER;
    engine::DontDestroyOnLoad(object);
    engine::RectTransform* box = engine::CreateUiObject("View", root);
    box->gameObject()->AddComponent<engine::Image>()->color = color;
    engine::RectTransform* text = engine::CreateUiObject("Label", box);
    text->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* caption = text->gameObject()->AddComponent<engine::Text>();
    caption->text = label;
    caption->fontSize = 22;
    caption->alignment = engine::TextAnchor::MiddleCenter;
    caption->color = {1, 1, 1, 1};
    caption->raycastTarget = false;
    auto* view = object->AddComponent<AdViewRect>();
    view->SetVisible(false);
    return view;
}

void AdViewRect::SetRect(ViewRect rect) {
    _rect = rect;
    auto* box = static_cast<engine::RectTransform*>(transform()->GetChild(0));
    box->SetLayout({0, 0}, {0, 0}, {0, 0}, {rect.width, rect.height}, {rect.x, rect.y});
}

// Switches only the box; the root with its canvas and this component stays active.
void AdViewRect::SetVisible(bool visible) { transform()->GetChild(0)->gameObject()->SetActive(visible); }

}  // namespace sdk::ads
