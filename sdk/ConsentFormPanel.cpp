/*
 * Builds a modal question out of UI objects and hands a single answer to the caller. Show
 * assembles the backdrop, the card and its buttons in code and puts the panel component on the
 * root object. A button tap, the headless timer in Update and the destruction of the object
 * compete for the same _answered callback: the first to come moves it out, and the others find it
 * empty.
 */
#include "sdk/ConsentFormPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::ump {
namespace {
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Above the game's layers and its start-up cover.
constexpr int SORTING_ORDER = 30000;

// A box of fixed size whose position is the offset of its centre from the parent's centre.
RectTransform* Box(const char* name, engine::Transform* parent, Vector2 size, Vector2 position, Color color) {
    RectTransform* rect = engine::CreateUiObject(name, parent);
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    rect->gameObject()->AddComponent<engine::Image>()->color = color;
    return rect;
}

// The text stretches over its whole parent, so callers place it by placing the parent.
engine::Text* Label(const char* name, engine::Transform* parent, std::string text, int fontSize, Color color) {
    RectTransform* rect = engine::CreateUiObject(name, parent);
    rect->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    // Since the label covers its parent, it must leave touches to the image behind it, such as a
    // button's.
    label->raycastTarget = false;
    return label;
}
}  // namespace

ConsentFormPanel* ConsentFormPanel::Show(Answered answered, double autoAnswerSeconds, std::string autoAnswer, bool headless) {
    RectTransform* root = engine::CreateUiObject("[UMP consent form]");
    engine::GameObject* object = root->gameObject();
    object->AddComponent<engine::Canvas>()->sortingOrder = SORTING_ORDER;
    object->AddComponent<engine::CanvasScaler>();
    engine::DontDestroyOnLoad(object);

    // The backdrop covers the screen and takes every touch meant for what lies below.
    RectTransform* backdrop = engine::CreateUiObject("Backdrop", root);
    backdrop->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop->gameObject()->AddComponent<engine::Image>()->color = {0.02f, 0.03f, 0.05f, 0.72f};

    RectTransform* card = Box("Card", root, {920, 760}, {0, 0}, {0.11f, 0.13f, 0.17f, 1});
    RectTransform* title = engine::CreateUiObject("Title", card);
    // Across a stretched axis the size is added to the parent's: 920 - 80 gives a title 840 wide.
    // It is 120 high and starts 50 below the card's top edge.
    title->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {-80, 120}, {0, -50});
    Label("Text", title, "Your privacy", 64, {1, 1, 1, 1});
    RectTransform* body = engine::CreateUiObject("Body", card);
    // The body is 800 by 320, centred 40 above the card's middle. It spans 200 down to -120,
    // between the title's lower edge at 210 and the buttons' upper edge at -200.
    body->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {-120, -440}, {0, 40});
    Label("Text", body,
          "This game and its partners use data from your device to personalise ads and to measure "
          "how the game is played. Do you agree?",
          40, {0.82f, 0.85f, 0.9f, 1});

    auto* panel = object->AddComponent<ConsentFormPanel>();
    struct Choice {
        const char* name;
        const char* label;
        const char* answer;
        float x;
        Color color;
    };
    for (const Choice& c : {Choice{"Decline", "Decline", "decline", -215, {0.3f, 0.33f, 0.38f, 1}},
                            Choice{"Accept", "Accept", "accept", 215, {0.07f, 0.89f, 0.79f, 1}}}) {
        // Buttons 380 wide at -215 and 215 leave a gap of 50 between them.
        RectTransform* rect = Box(c.name, card, {380, 140}, {c.x, -270}, c.color);
        auto* button = rect->gameObject()->AddComponent<engine::Button>();
        // The listener looks the panel up through a reference, so a tap that comes after the panel
        // is gone does nothing.
        engine::Ref<ConsentFormPanel> self(panel);
        std::string answer = c.answer;
        button->onClick.AddListener([self, answer] {
            if (ConsentFormPanel* p = self.Get()) p->Answer(answer);
        });
        Label("Text", rect, c.label, 52, c.answer == std::string("accept") ? Color{0.03f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1});
    }

    panel->_answered = std::move(answered);
    panel->_autoAnswerSeconds = autoAnswerSeconds;
    panel->_autoAnswer = std::move(autoAnswer);
    panel->_headless = headless;
    return panel;
}

void ConsentFormPanel::Answer(const std::string& answer) {
    if (!_answered) return;
    // Taken out before the object is destroyed; otherwise OnDestroy would find the callback and
    // report "" as well. The local copy also stays valid whatever becomes of the panel.
    Answered answered = std::exchange(_answered, nullptr);
    engine::Destroy(gameObject());
    answered(answer);
}

void ConsentFormPanel::Update() {
    if (!_headless || !_answered) return;
    // Unscaled time runs on while the game's time scale is zero. With a wait of 2 seconds and
    // frames of 0.5, the fourth Update answers; a wait of 0 is answered by the first.
    _shownFor += engine::Time::unscaledDeltaTime();
    if (_shownFor >= _autoAnswerSeconds) Answer(_autoAnswer);
}

void ConsentFormPanel::OnDestroy() {
    // The callback is still here only if nobody answered, for instance when other code destroyed
    // the object; "" lets the waiting caller go on.
    if (Answered answered = std::exchange(_answered, nullptr)) answered("");
}

}  // namespace sdk::ump
