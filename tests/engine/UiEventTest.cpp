// Pointer to UI: raycasting order and filters, clicks, presses, drags and sliders, driven by
// scripted input through Input and the EventSystem exactly as a finger would.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace enginetest;

namespace {
// Records the pointer callbacks it gets as "name.Event" lines.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Must be set before the first event, because Note writes through it without a check. The
    // journal belongs to the test.
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("EndDrag"); }
    void Note(const char* what) { journal->push_back(name() + "." + what); }
};

// Screen 540 x 960 showing a 1080 x 1920 reference canvas: reference units are two pixels.
class UiEvents : public EngineTest {
protected:
    // The screen size is set before the canvas is made, since making it also computes a layout
    // that depends on that size.
    UiEvents() {
        Screen::SetSize(540, 960);
        Input::Reset();
        EventSystem::Reset();
        canvas = MakeCanvas("Canvas", 0);
    }
    ~UiEvents() override {
        Input::Reset();
        EventSystem::Reset();
        Screen::Reset();
    }

    static Canvas* MakeCanvas(const char* name, int sortingOrder) {
        RectTransform* root = CreateUiObject(name);
        auto* c = root->gameObject()->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        root->gameObject()->AddComponent<CanvasScaler>();
        // Lays the canvas out at once, after the scaler is added, so the half scale is in place
        // before any test converts positions.
        Canvas::UpdateLayouts();
        return c;
    }
    // An image covering [x, x + w] x [y, y + h] reference units from the canvas's bottom left.
    static Image* Box(const char* name, Transform* parent, float x, float y, float w, float h) {
        RectTransform* rect = CreateUiObject(name, parent);
        // With anchors and pivot all at zero, the last pair is the offset of the box's bottom left
        // corner from that of its parent. A nested box therefore counts from its parent, not from
        // the canvas.
        rect->SetLayout({0, 0}, {0, 0}, {0, 0}, {w, h}, {x, y});
        return rect->gameObject()->AddComponent<Image>();
    }
    // A screen pixel from reference units (the canvas is at half scale).
    static Vector2 Px(float x, float y) { return {x / 2, y / 2}; }
    static std::string HitName(Vector2 pixel) {
        GameObject* hit = EventSystem::Raycast(pixel);
        return hit ? hit->name : "none";
    }
    void Frame() {
        // Input has to take the frame's scripted events first; the event system then processes
        // them.
        Input::BeginFrame(script.NextFrame(DT));
        EventSystem::Process();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    Canvas* canvas;
    ScriptedInput script;
};
}  // namespace

TEST_F(UiEvents, RaycastTakesTheTopmostTargetThatBlocks) {
    Image* back = Box("Back", canvas->transform(), 100, 100, 400, 400);
    Image* front = Box("Front", canvas->transform(), 300, 300, 400, 400);
    Box("Child", back->transform(), 0, 0, 50, 50);
    // Back covers 100 to 500 and Front 300 to 700 on both axes, so they share 300 to 500. The
    // child sits in Back's corner, from 100 to 150, clear of the other two points.
    Vector2 overlap = Px(350, 350), backOnly = Px(200, 120), childSpot = Px(110, 110);

    EXPECT_EQ(HitName(overlap), "Front") << "a later sibling is on top";
    EXPECT_EQ(HitName(childSpot), "Child") << "a child is above its parent";
    EXPECT_EQ(HitName(backOnly), "Back");
    // The canvas itself has no graphic, so a point outside the boxes hits nothing.
    EXPECT_EQ(HitName(Px(900, 1800)), "none");
    EXPECT_EQ(EventSystem::RaycastAll(overlap).size(), 2u);

    struct Case {
        const char* what;
        // Each case makes Front let the pointer through and then restores it, so the cases don't
        // affect one another.
        std::function<void()> change, undo;
    };
    const Case cases[] = {
        {"not a raycast target", [&] { front->raycastTarget = false; }, [&] { front->raycastTarget = true; }},
        {"inactive", [&] { front->gameObject()->SetActive(false); }, [&] { front->gameObject()->SetActive(true); }},
        {"graphic disabled", [&] { front->SetEnabled(false); }, [&] { front->SetEnabled(true); }},
        {"in a group that lets rays through",
         [&] { front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [&] { front->GetComponent<CanvasGroup>()->blocksRaycasts = true; }},
    };
    for (const Case& c : cases) {
        c.change();
        // The ray must go on to the box behind, not merely miss.
        EXPECT_EQ(HitName(overlap), "Back") << c.what;
        c.undo();
        EXPECT_EQ(HitName(overlap), "Front") << c.what << " undone";
    }
    // A transparent group still takes the pointer, as in Unity.
    front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(HitName(overlap), "Front");
}

TEST_F(UiEvents, MasksHideChildrenOutsideTheirRect) {
    Image* window = Box("Window", canvas->transform(), 100, 100, 200, 200);
    window->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // The offset of -100 from a window at 100 makes the content span 0 to 600 on the canvas. The
    // points at 50 and 400 thus lie on the content but outside the window's 100 to 300, so the
    // mask alone can reject them.
    Box("Content", window->transform(), -100, -100, 600, 600);
    EXPECT_EQ(HitName(Px(200, 200)), "Content");
    EXPECT_EQ(HitName(Px(50, 50)), "none") << "outside the mask";
    EXPECT_EQ(HitName(Px(400, 400)), "none");
    window->GetComponent<Mask>()->SetEnabled(false);
    // A disabled mask no longer clips, and the same point now reaches the content.
    EXPECT_EQ(HitName(Px(400, 400)), "Content");
}

TEST_F(UiEvents, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    Canvas* popup = MakeCanvas("Popup", 10);
    Box("Base", canvas->transform(), 0, 0, 1080, 1920);
    Box("Dialog", popup->transform(), 200, 200, 200, 200);
    EXPECT_EQ(HitName(Px(300, 300)), "Dialog");
    // Changed after creation: the popup drops below order 0 although it was made last, and the
    // next raycast already has to respect that.
    popup->sortingOrder = -1;
    EXPECT_EQ(HitName(Px(300, 300)), "Base");
}

TEST_F(UiEvents, TapOnAButtonClicksItOnce) {
    // Spans 300 to 780 by 800 to 960, so (540, 880) is its centre.
    Image* image = Box("Play", canvas->transform(), 300, 800, 480, 160);
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    script.Press(Px(540, 880));
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(button->IsPressed());
    // The tint has to change in the frame of the press itself, without a fade over later frames.
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    script.WaitFrames(3).Release();
    // Three waiting frames plus the one that carries the release.
    Frames(4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject()) << "still over it in the release frame";
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "a lifted finger is over nothing";

    // Down and up within one frame click as well.
    script.Press(Px(540, 880)).Release();
    Frame();
    EXPECT_EQ(clicks, 2);

    button->transition = Selectable::Transition::Scale;
    script.Press(Px(540, 880));
    Frame();
    // The scale transition shrinks the pressed button to 0.95 and puts it back to 1 on release.
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 0.95f);
    EXPECT_EQ(image->tint(), Color{}) << "no tint with the scale transition";
    script.WaitFrames(1).Release();
    Frames(2);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiEvents, PressesThatDoNotEndOnTheButtonDoNotClick) {
    Image* image = Box("Play", canvas->transform(), 300, 800, 480, 160);
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Height 1500 is well above the button, whose top edge is at 960.
    script.Press(Px(540, 880)).WaitFrames(1).MoveTo(Px(540, 1500));
    Frames(2);
    EXPECT_FALSE(button->IsPressed()) << "the finger slid off";
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    script.WaitFrames(1).Release();
    Frames(2);
    EXPECT_EQ(clicks, 0) << "released elsewhere";

    // The reverse case: the finger goes down outside and is lifted over the button. A click needs
    // both ends on it.
    script.Press(Px(540, 1500)).WaitFrames(1).MoveTo(Px(540, 880)).WaitFrames(1).Release();
    Frames(3);
    EXPECT_EQ(clicks, 0) << "pressed elsewhere";

    // The group sits on the canvas, above the button, and still disables it: the setting reaches
    // down to children.
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    script.Tap(Px(540, 880));
    Frames(2);
    EXPECT_EQ(clicks, 0) << "not interactable";
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
}

TEST_F(UiEvents, PressGoesToTheNearestHandlerAboveTheTarget) {
    std::vector<std::string> journal;
    Image* card = Box("Card", canvas->transform(), 0, 0, 600, 600);
    card->gameObject()->AddComponent<PointerProbe>()->journal = &journal;
    // The icon is the topmost hit, but as it handles nothing the events go up to the card.
    Box("Icon", card->transform(), 100, 100, 100, 100);  // no handler of its own

    script.Tap(Px(150, 150));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.Down", "Card.Up", "Card.Click"}));

    // A drag past the threshold: begin, drag per move, end; the press stays with the same
    // object, so releasing over it still clicks.
    journal.clear();
    // The first move is 5 reference units, 2.5 pixels, and stays below the drag threshold, so it
    // leaves no entry. The two steps of DragTo then give one BeginDrag and two Drags, and the
    // release falls in the last of these frames.
    script.Press(Px(150, 150)).WaitFrames(1).MoveTo(Px(155, 150)).WaitFrames(1).DragTo(Px(200, 150), 2).Release();
    Frames(4);
    // On release the order is Up, Click and then EndDrag.
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.Down", "Card.BeginDrag", "Card.Drag", "Card.Drag", "Card.Up",
                                                 "Card.Click", "Card.EndDrag"}));
}

TEST_F(UiEvents, DraggingAParentCancelsTheChildsPress) {
    std::vector<std::string> journal;
    Image* list = Box("List", canvas->transform(), 0, 0, 1080, 1000);
    // The list handles drags while the button inside it handles presses, so a single gesture has
    // two candidates.
    list->gameObject()->AddComponent<PointerProbe>()->journal = &journal;
    Image* item = Box("Item", list->transform(), 100, 100, 300, 100);
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The item ends at y = 200, and the finger goes from 150 to 400 in two steps, which is enough
    // to start a drag on the list.
    script.Press(Px(200, 150)).WaitFrames(1).DragTo(Px(200, 400), 2).Release();
    Frames(3);
    EXPECT_EQ(clicks, 0) << "the list took the drag";
    EXPECT_FALSE(button->IsPressed());
    // There is no List.Down or List.Up: the press belonged to the button, and the list got the
    // drag events alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"List.BeginDrag", "List.Drag", "List.Drag", "List.EndDrag"}));
}

TEST_F(UiEvents, SliderFollowsPressAndDragAndMovesItsFill) {
    RectTransform* root = CreateUiObject("Volume", canvas->transform());
    // The track runs from x = 140 to 940, so 80 reference units stand for 1 on the scale of 0 to
    // 10.
    root->SetLayout({0, 0}, {0, 0}, {0, 0}, {800, 60}, {140, 500});
    root->gameObject()->AddComponent<Image>();
    RectTransform* area = CreateUiObject("Fill Area", root);
    area->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = CreateUiObject("Fill", area);
    // Both horizontal anchors start at 0 and the width is 0, so the fill is empty until the slider
    // moves its right anchor.
    fill->SetLayout({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    script.Press(Px(140 + 200, 530));
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f) << "a quarter along";
    // The fill shows the value through its right anchor, as a fraction of the range: 2.5 of 10 is
    // 0.25.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    // World corners are in pixels, so doubling gives reference units; the fill's right edge has to
    // lie exactly under the finger.
    EXPECT_NEAR(fill->GetWorldCorners()[2].x * 2, 140 + 200, 1e-3f);
    script.MoveTo(Px(140 + 204, 530));  // under the drag threshold, yet the slider follows
    Frame();
    // 204 of 800 units along the track is 0.255, times 10 is 2.55.
    EXPECT_FLOAT_EQ(slider->value(), 2.55f);
    // x = 2000 is far beyond the track's end at 940, so the value has to stop at the maximum.
    script.DragTo(Px(2000, 530), 2).Release();
    Frames(2);
    EXPECT_FLOAT_EQ(slider->value(), 10) << "clamped at the end";
    EXPECT_EQ(values.back(), 10);

    slider->wholeNumbers = true;
    // With whole numbers on, 3.4 is rounded to 3 before it is stored.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    values.clear();
    // Stores 7 without calling the listeners, so the SetValue(7) that follows finds nothing
    // changed and stays silent as well.
    slider->SetValueWithoutNotify(7);
    slider->SetValue(7);
    EXPECT_TRUE(values.empty()) << "no change, no call";
}

TEST_F(UiEvents, WorldSpaceCanvasIsHitThroughItsViewProjection) {
    RectTransform* root = CreateUiObject("Sign");
    auto* world = root->gameObject()->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    root->SetSizeDelta({200, 100});
    root->SetLocalScale(Vector3(0.01f));  // 2 m x 1 m
    root->SetLocalPosition({0, 0, 5});
    root->SetLocalEulerAngles({0, 30, 0});
    root->gameObject()->AddComponent<Image>();
    // The point is the middle of the screen. Without a view projection the canvas can't be placed
    // on screen, so it takes no hits.
    EXPECT_EQ(HitName(Px(540, 960)), "none") << "no view of a world canvas yet";

    // A left-handed camera at the origin looks along +z, with a vertical field of view of 60
    // degrees and the aspect ratio of the test screen, so the sign at z = 5 is right in front of
    // it.
    Matrix4x4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 100.0f) *
                               glm::lookAtLH(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
    world->SetEventViewProjection(viewProjection);
    auto Project = [&](Vector3 p) {
        Vector4 clip = viewProjection * Vector4(p, 1);
        // Dividing by w gives coordinates from -1 to 1; adding 1 and halving maps them to 0 to 1,
        // and the screen size turns that into pixels.
        return (Vector2(clip) / clip.w + Vector2(1, 1)) * 0.5f * Vector2(540, 960);
    };
    EXPECT_EQ(HitName(Project({0, 0, 5})), "Sign");
    // The sign reaches 100 units to each side and 50 up and down before scaling. So (90, 40) is
    // just inside a corner and (110, 0) is 10 units past the right edge; TransformPoint applies
    // the scale, the 30 degree turn and the position.
    Vector3 inside = root->TransformPoint({90, 40, 0}), outside = root->TransformPoint({110, 0, 0});
    EXPECT_EQ(HitName(Project(inside)), "Sign") << "near a corner of the turned sign";
    EXPECT_EQ(HitName(Project(outside)), "none") << "just past its edge";
}
