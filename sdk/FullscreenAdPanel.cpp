/*
 * Builds and runs a full-screen ad on its own canvas. Show assembles the objects, stores the
 * callbacks and the countdown in the panel, draws the first number and reports the ad shown before
 * it returns. Update then lowers the countdown each frame until it reaches zero, where
 * ShowCountdown turns on the close button and a rewarded ad reports its reward. Close and
 * OnDestroy share the closed callback: whichever runs first takes it out, so it is heard at most
 * once.
 */
#include "sdk/FullscreenAdPanel.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::ads {
namespace {
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Above the game's layers, its start-up cover and its ad-break overlay.
constexpr int SORTING_ORDER = 31000;

// The panel shown last; OnDestroy clears it only if it still points at the panel going away.
engine::Ref<FullscreenAdPanel> s_current;

RectTransform* Stretched(const char* name, engine::Transform* parent) {
    RectTransform* rect = engine::CreateUiObject(name, parent);
    rect->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return rect;
}

engine::Text* Label(const char* name, engine::Transform* parent, Vector2 size, Vector2 position, std::string text,
                    int fontSize, Color color) {
    RectTransform* rect = engine::CreateUiObject(name, parent);
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

Color NetworkColor(const std::string& network) {
    if (network == "AdMob") return {0.16f, 0.42f, 0.85f, 1};
    if (network == "MAX") return {0.55f, 0.2f, 0.75f, 1};
    return {0.92f, 0.3f, 0.18f, 1};  // Yandex
}
}  // namespace

FullscreenAdPanel* FullscreenAdPanel::Show(const std::string& network, const std::string& format, double countdownSeconds,
                                           bool rewarded, FullscreenAdCallbacks callbacks) {
    RectTransform* root = engine::CreateUiObject("[" + network + " " + format + " ad]");
    engine::GameObject* object = root->gameObject();
    object->AddComponent<engine::Canvas>()->sortingOrder = SORTING_ORDER;
    object->AddComponent<engine::CanvasScaler>();
    engine::DontDestroyOnLoad(object);

    // The backdrop takes every touch meant for the game below.
    Stretched("Backdrop", root)->gameObject()->AddComponent<engine::Image>()->color = {0.01f, 0.01f, 0.02f, 1};

    auto* panel = object->AddComponent<FullscreenAdPanel>();
    engine::Ref<FullscreenAdPanel> self(panel);

    RectTransform* creative = engine::CreateUiObject("Creative", root);
    creative->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 1300}, {0, -40});
    creative->gameObject()->AddComponent<engine::Image>()->color = NetworkColor(network);
    // The listeners hold a Ref and look the panel up at each tap, so a tap after its destruction
    // finds null and does nothing.
    creative->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (FullscreenAdPanel* p = self.Get()) p->Click();
    });
    Label("Network", creative, {900, 140}, {0, 420}, network, 110, {1, 1, 1, 1});
    Label("Format", creative, {900, 100}, {0, 290}, format, 70, {1, 1, 1, 0.9f});
    Label("Notice", creative, {900, 80}, {0, -420}, "Advertisement (stand-in)", 44, {1, 1, 1, 0.75f});
    panel->_countdown = Label("Countdown", creative, {600, 260}, {0, 20}, "", 220, {1, 1, 1, 1});

    RectTransform* close = engine::CreateUiObject("Close", root);
    close->SetLayout({1, 1}, {1, 1}, {1, 1}, {150, 150}, {-40, -60});
    close->gameObject()->AddComponent<engine::Image>()->color = {0.95f, 0.95f, 0.95f, 1};
    close->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (FullscreenAdPanel* p = self.Get()) p->Close();
    });
    Label("X", close, {150, 150}, {0, 0}, "X", 90, {0.05f, 0.05f, 0.08f, 1});
    close->gameObject()->SetActive(false);
    panel->_closeButton = close->gameObject();

    panel->_callbacks = std::move(callbacks);
    panel->_remaining = countdownSeconds;
    panel->_rewarded = rewarded;
    s_current = self;
    // Needs the fields above filled, since it reads the remaining time and both references. With a
    // countdown of zero it shows the close button at once.
    panel->ShowCountdown();
    if (panel->_callbacks.shown) panel->_callbacks.shown();
    return self.Get();
}

FullscreenAdPanel* FullscreenAdPanel::Current() { return s_current.Get(); }

void FullscreenAdPanel::Close() {
    // An emptied callback means the panel has already reported its end, so a second tap stops
    // here.
    if (!CanClose() || !_callbacks.closed) return;
    // Taken out before Destroy, so that OnDestroy finds it empty and does not report the close
    // again.
    auto closed = std::exchange(_callbacks.closed, nullptr);
    engine::Destroy(gameObject());
    closed();
}

void FullscreenAdPanel::Click() {
    if (_callbacks.clicked) _callbacks.clicked();
}

void FullscreenAdPanel::Update() {
    // Keeps the reward to one call: the frame in which the countdown crosses zero is the last to
    // get past this line.
    if (_remaining <= 0) return;
    // Unscaled, so the countdown goes on while the game's time scale is zero.
    _remaining -= engine::Time::unscaledDeltaTime();
    ShowCountdown();
    if (_remaining > 0) return;
    if (_rewarded && _callbacks.rewarded) _callbacks.rewarded();
}

void FullscreenAdPanel::ShowCountdown() {
    bool done = _remaining <= 0;
    // Rounded up: 4.2 seconds left shows 5 and 0.3 shows 1, so 0 is reached only when the ad can
    // be closed.
    int second = done ? 0 : int(std::ceil(_remaining));
    // The text and the button change only when the whole second does; the initial -1 matches no
    // second, so the first call draws.
    if (second == _shownSecond) return;
    _shownSecond = second;
    if (engine::GameObject* close = _closeButton.Get()) close->SetActive(done);
    if (engine::Text* text = _countdown.Get()) {
        text->text = done ? (_rewarded ? "Reward earned" : "") : std::to_string(second);
        text->fontSize = done ? 80 : 220;
    }
}

void FullscreenAdPanel::OnDestroy() {
    if (s_current.Get() == this) s_current = {};
    // Taken down from outside (a scene reset): the network still hears that the ad closed.
    if (auto closed = std::exchange(_callbacks.closed, nullptr)) closed();
}

}  // namespace sdk::ads
