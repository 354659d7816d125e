// The in-level menus on the test clock: the alien icons and the step strip of the in-level
// menu, the three-stage tutorial driven by a scripted finger, and the king's typed lines.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ToolsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/Zappable.h"
#include "game/core/GameData.h"
#include "game/core/LevelList.h"
#include "game/tools/InputController.h"
#include "game/tools/TutorialSteps.h"
#include "game/ui/GameMenu.h"
#include "game/ui/KingTalkPopup.h"
#include "game/ui/LevelProgressUI.h"
#include "game/ui/LevelStepUI.h"
#include "game/ui/TutorialPopup.h"

using namespace engine;
using namespace gametest;
using GameLib::UIManager;

namespace {

constexpr int WIDTH = 540, HEIGHT = 960;  // half the 1080 x 1920 layout: a canvas unit is half a pixel

// Adds a UICanvas with a UIManager to the rig that ToolsTest sets up, so a test can push a menu by
// its identifier and then move it on with Frame, Frames or Seconds.
class HudTest : public ToolsTest {
protected:
    // The screen size is set before the canvas exists, so the first layout is already made for 540
    // x 960. The route likewise gets its waypoint and its 80 degree limits before DelayInit runs.
    HudTest() {
        UseFreshScreen(WIDTH, HEIGHT);
        GameObject* canvas = CreateUiObject("UICanvas")->gameObject();
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>()->UpdateLayout();
        canvas->AddComponent<UIManager>();
        Canvas::UpdateLayouts();
        manager->SetPlayer(rigObject->AddComponent<FakeRig>());
        auto* route = GameObject::Create("Route")->AddComponent<PlayerEntryWayPoint>();
        route->waypoints.assign(1, CharacterWaypoint{});
        route->leftYRotation = route->rightYRotation = 80;
        rigObject->GetComponent<InputController>()->DelayInit();
        Frame();
    }
    // These three are static and outlive the fixture. A test that ends in the middle of the
    // tutorial would otherwise hand its forced input and its stage to the next test.
    ~HudTest() override {
        InputController::isForce = false;
        TutorialSteps::stepIndex = TutorialSteps::NONE;
        TutorialSteps::isShow = false;
    }

    // Pushes a menu and casts it to its class; a menu of another type comes back as null. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value, so the
    // caller still goes on with the null pointer.
    template <class T>
    T* Push(const char* identifier, const GameLib::MenuParams& params = {}) {
        T* menu = dynamic_cast<T*>(UIManager::Push(identifier, params));
        EXPECT_NE(menu, nullptr) << identifier;
        return menu;
    }
    static float Scale(const Component* c) { return c->transform()->localScale().x; }

    // Canvas units from the centre, as the tutorial places its nodes.
    Vector2 ToCanvas(Vector3 world, Camera* camera) const {
        // The viewport runs from 0 to 1 on both axes, so its middle (0.5, 0.5) becomes (0, 0) and
        // a point at (1, 0.75) becomes (540, 480).
        Vector3 p = camera->WorldToViewportPoint(world);
        return {p.x * 1080 - 540, p.y * 1920 - 960};
    }
    // Moves the origin from the centre to the corner and halves the result, as the screen is half
    // the layout: canvas (0, 0) is pixel (270, 480).
    static Vector2 ToPixel(Vector2 canvas) { return {(canvas.x + 540) / 2, (canvas.y + 960) / 2}; }
    static Vector2 AnchoredAt(const Ref<RectTransform>& node) { return node->anchoredPosition(); }
};

// Half a canvas unit of slack, a quarter of a pixel here, absorbs the rounding of the camera
// projections.
void ExpectAt(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f);
    EXPECT_NEAR(actual.y, expected.y, 0.5f);
}

}  // namespace

// ---- in-level menu ------------------------------------------------------------------------

TEST_F(HudTest, AlienIconsPopInOneAfterAnotherAndDieFromTheLastBackwards) {
    // The counts must be in place before the push, because the menu decides at opening which of
    // its ten icons to show.
    manager->totalAliens = manager->remainAliens = 3;
    auto* menu = Push<GameMenu>("GameMenu");
    ASSERT_EQ(menu->listAliens.size(), 10u);
    EXPECT_TRUE(GameMenu::IsShowing);
    auto icon = [&](int i) { return menu->listAliens[size_t(i)].Get(); };
    for (int i = 3; i < 10; ++i) EXPECT_FALSE(icon(i)->gameObject()->activeSelf()) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(icon(i)->gameObject()->activeSelf()) << i;
        EXPECT_EQ(icon(i)->sprite, menu->spriteAlienLive);
        EXPECT_EQ(Scale(icon(i)), 0);
    }
    // Each icon starts 0.1 s after the one before it.
    struct Sample {
        // Frames are counted from the sample before, so the checks fall 3, 9 and 15 frames after
        // the push. At 60 Hz that is 0.05, 0.15 and 0.25 s, each halfway between the icon starts
        // at 0, 0.1 and 0.2 s.
        int frames;
        bool popping[3];
    } samples[] = {{3, {true, false, false}}, {6, {true, true, false}}, {6, {true, true, true}}};
    for (const Sample& s : samples) {
        Frames(s.frames);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Scale(icon(i)) > 0, s.popping[i]) << "icon " << i << " at frame " << Time::frameCount();
    }
    // This makes 0.65 s since the push, which leaves the last icon 0.45 s for its own pop.
    Seconds(0.4);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Scale(icon(i)), 1);

    for (int remain : {2, 1, 0}) {
        // The event carries no number, so the new count has to be stored before it is invoked.
        // With 2 left icon 2 turns dead, with 1 left icons 1 and 2, with 0 all three.
        manager->remainAliens = remain;
        LevelManger::OnKillAlien.Invoke();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(icon(i)->sprite, i >= remain ? menu->spriteAlienDead : menu->spriteAlienLive) << remain << " left, icon " << i;
    }

    // The next level's count, on a menu that comes back with its icons as it left them.
    menu->Pop();
    EXPECT_FALSE(GameMenu::IsShowing);
    manager->totalAliens = manager->remainAliens = 5;
    // The push returns the same menu object, so the three icons still hold the dead sprite from
    // the kills above and have to be set back to live as well as shown.
    EXPECT_EQ(Push<GameMenu>("GameMenu"), menu);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(icon(i)->gameObject()->activeSelf(), i < 5) << i;
        // Icons from the count upwards are hidden, so their sprite does not matter.
        if (i < 5) {
            EXPECT_EQ(icon(i)->sprite, menu->spriteAlienLive) << i;
        }
    }
}

TEST_F(HudTest, DecorationsPopInAtEveryOpeningAndShrinkAwayAtTheFirstTouch) {
    auto* menu = Push<GameMenu>("GameMenu");
    ASSERT_FALSE(menu->listHideOnFirstTouch.empty());
    Transform* hint = menu->listHideOnFirstTouch[0].Get();
    // The opening sets the scale to 0 straight away, before a frame has passed, so the decoration
    // cannot flash at full size.
    EXPECT_EQ(hint->localScale().x, 0);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(hint->localScale().x, 1);
    // The two checks after this bracket the shrink: at 0.3 s the object is still active, and by
    // 0.6 s it has been switched off.
    LevelManger::OnFirstTouch.Invoke();
    Seconds(0.3);
    EXPECT_TRUE(hint->gameObject()->activeSelf()) << "still shrinking";
    Seconds(0.3);
    EXPECT_FALSE(hint->gameObject()->activeSelf());

    menu->Pop();
    Push<GameMenu>("GameMenu");
    // The first touch left this same object inactive, so the opening has to activate it again and
    // not just restart its scale.
    EXPECT_TRUE(hint->gameObject()->activeSelf()) << "the next level shows it again";

    Text* label = menu->textLevel.Get();
    EXPECT_FALSE(label->gameObject()->activeSelf());
    // The label takes its text from previousLevel when the event fires, so the name is stored
    // first. The text is set although the label was inactive just before.
    LevelManger::previousLevel = "Level 1.2";
    LevelManger::OnLevelLoaded.Invoke();
    EXPECT_EQ(label->text, "Level 1.2");
}

TEST_F(HudTest, StepStripShowsPassedCurrentAndComingStepsWithBossMarkersOnTheThirdAndSeventh) {
    auto* catalogue = Resources::Load<LevelList>("Configs/LevelList");
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->levelIcons.size(), 12u);
    // Gives the level at index 1 three steps, fewer than the seven slots of the strip, for the
    // rows below that play it.
    catalogue->levels[1].steps.resize(3);
    GameDataSave& data = GameData::I()->data;
    auto* menu = Push<GameMenu>("GameMenu");
    LevelProgressUI* strip = menu->GetComponentInChildren<LevelProgressUI>();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->levelStepUI.size(), 7u);

    // 'P' passed, 'C' current, 'N' to come; 'B' a boss marker shown.
    auto states = [&] {
        // Reads the strip back as text, one letter per slot, so that a failing row shows the whole
        // picture in one message.
        std::string dots, bosses;
        for (const auto& slot : strip->levelStepUI) {
            const Image* dot = slot->imgBg.Get();
            Vector2 size = RectTransformOf(dot->gameObject())->sizeDelta();
            // Whatever is neither the passed nor the current colour reads as 'N'. The size check
            // that follows is tied to the letter: the current dot is 38 wide, the others 28.
            char state = dot->color == slot->colorPassed ? 'P' : dot->color == slot->colorCurrent ? 'C' : 'N';
            EXPECT_EQ(size, state == 'C' ? Vector2(38, 38) : Vector2(28, 28)) << state;
            dots += state;
            bosses += slot->boss->activeSelf() ? 'B' : '.';
        }
        return dots + " " + bosses;
    };
    // The rows build on each other and must stay in this order. Level 1 writes its three slots
    // "PCN", and the other four still show "PPPC" from the row before it, "PPPPPPC".
    struct Case {
        int level, step;
        const char* expected;
        // The first icon is the level's own and the second the next level's: level 0 shows 1 and
        // 2. Level 11 shows 12 and would need 13, so it is held at 12.
        int icon1, icon2;  // 1-based icon numbers
    } cases[] = {
        {0, 0, "CNNNNNN ..B...B", 1, 2},
        {0, 4, "PPPPCNN ..B...B", 1, 2},
        {0, 6, "PPPPPPC ..B...B", 1, 2},
        // Three steps: the boss on the last; the slots past them keep what they showed.
        {1, 1, "PCNPPPC ..B...B", 2, 3},
        {11, 2, "PPCNNNN ..B...B", 12, 12},
        // Past the last icon both show the last; the record wraps (level 13 plays the second).
        {13, 2, "PPCNNNN ..B...B", 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " step " << c.step);
        // Both numbers count from 0. Level 13 wraps over the twelve entries to index 1, the one
        // with three steps, so step 2 is its last and gives "PPC" while the rest stays "NNNN".
        data.currentLevel = c.level;
        data.currentStep = c.step;
        strip->UpdateLevelProgress();
        EXPECT_EQ(states(), c.expected);
        EXPECT_EQ(strip->imgIcon1->sprite, "UI/Sprites/LevelIcon" + std::to_string(c.icon1));
        EXPECT_EQ(strip->imgIcon2->sprite, "UI/Sprites/LevelIcon" + std::to_string(c.icon2));
    }

    // The last row left "PPCNNNN" on the strip, so "PPPCNNN" can appear only if opening the menu
    // redraws it; the test does not call UpdateLevelProgress here.
    data.currentLevel = 0;
    data.currentStep = 3;
    menu->Pop();
    Push<GameMenu>("GameMenu");
    EXPECT_EQ(states(), "PPPCNNN ..B...B") << "refreshed when the menu opens";
}

TEST_F(HudTest, EveryPictureTheMenusNameExists) {
    // A set, so a picture used by several menus is checked once.
    std::set<std::string> sprites(LevelList::E()->levelIcons.begin(), LevelList::E()->levelIcons.end());
    for (const char* menu : {"GameMenu", "TutorialPopup", "KingTalkPopup"}) {
        GameObject* root = UIManager::Push(menu)->gameObject();
        for (Image* image : root->GetComponentsInChildren<Image>(true))
            if (!image->sprite.empty()) sprites.insert(image->sprite);
        // These two are swapped in while playing, so an icon need not carry the dead one at the
        // moment its Image is read; they are added by name.
        if (auto* game = root->GetComponent<GameMenu>()) sprites.insert({game->spriteAlienLive, game->spriteAlienDead});
    }
    // Guards the loop below, which would pass without checking anything if no names had been
    // collected. The level icons alone give at most twelve, so some must come from the menus.
    EXPECT_GT(sprites.size(), 15u);
    for (const std::string& sprite : sprites) EXPECT_TRUE(Sprites::Size(sprite).has_value()) << sprite;
}

// ---- tutorial -----------------------------------------------------------------------------

class TutorialTest : public HudTest {
protected:
    // The characters, canPlay and the scanning mode are set up before the tutorial is pushed, and
    // the alien to be guided to is added first. The extra frame lets the popup run once before a
    // test looks at it.
    TutorialTest() {
        alien = AddCharacter(true, {0.8f, 0, 6});
        AddCharacter(false, {-1.5f, 0, 6});
        AddCharacter(true, {2.5f, 0, 6});  // keeps the level undecided after the guided zap
        manager->canPlay = true;
        manager->mode = GameMode::Scanning;
        tutorial = Push<TutorialPopup>(TutorialPopup::Name);
        Frame();
    }
    float Alpha() const { return tutorial->canvasGroup->alpha; }
    bool Active(const Ref<GameObject>& object) const { return object->activeSelf(); }
    // Characters are projected through the world camera, the tools and their switch through the
    // tool camera. Mixing the two would give a point that does not match what the tutorial aims
    // at.
    Vector2 AlienOnCanvas() const { return ToCanvas(alien->transform()->position(), rig->worldCamera.Get()); }
    // Holds the finger down, leaves the scanner body `dx` canvas units right of the alien and
    // lets go: the release is judged before the input moves the scanner again.
    void ReleaseScannerAt(float dx) {
        Vector2 target = AlienOnCanvas() + Vector2(dx, 0);
        input.Press(ToPixel(target));
        // Ten frames with the finger down let the input switch the scanner on and start moving it.
        Frames(10);
        Transform* body = scanner()->scannerBody.Get();
        Camera* tools = rig->toolCamera.Get();
        Vector3 onScreen = tools->WorldToScreenPoint(body->position());
        Vector2 pixel = ToPixel(target);
        // Replaces the screen x alone and keeps the height and depth the scanner had, so the
        // sideways distance is exactly dx: 150 canvas units are 75 pixels.
        body->SetPosition(tools->ScreenToWorldPoint({pixel.x, onScreen.y, onScreen.z}));
        input.Release();
        Frame();
    }

    Character* alien = nullptr;
    TutorialPopup* tutorial = nullptr;
};

TEST_F(TutorialTest, LettingTheScannerGoTooFarFromTheAlienRepeatsTheFirstStage) {
    EXPECT_TRUE(TutorialSteps::isShow);
    EXPECT_EQ(TutorialSteps::stepIndex, TutorialSteps::MOVE_SCANNER);
    EXPECT_TRUE(Active(tutorial->TutMoveScanner));
    EXPECT_FALSE(tutorial->hand->gameObject()->activeSelf());
    EXPECT_FALSE(Active(tutorial->Transition));
    // The button is scaled to 100 for the first stage and to 6 for the second, where it has to sit
    // on the tool switch.
    EXPECT_EQ(tutorial->rectTransButton->localScale(), Vector3(100));

    // A miss of 250 units repeats the stage, while 150 units, tried further down on the other
    // side, is accepted; the limit lies between the two.
    ReleaseScannerAt(-250);
    EXPECT_TRUE(scanner()->isEnable) << "the finger on the hint drove the scanner";
    EXPECT_FALSE(InputController::isForce);
    EXPECT_EQ(TutorialSteps::stepIndex, TutorialSteps::MOVE_SCANNER);
    EXPECT_TRUE(Active(tutorial->TutMoveScanner)) << "hidden and shown again";
    EXPECT_LT(Alpha(), 0.5f) << "fading back in";
    Seconds(0.35);
    EXPECT_FLOAT_EQ(Alpha(), 1);

    ReleaseScannerAt(150);
    EXPECT_EQ(TutorialSteps::stepIndex, TutorialSteps::SWITCH_TOOL);
    EXPECT_FALSE(Active(tutorial->TutMoveScanner));
    EXPECT_TRUE(Active(tutorial->Transition));
    EXPECT_TRUE(tutorial->hand->gameObject()->activeSelf());
    EXPECT_EQ(tutorial->rectTransButton->localScale(), Vector3(6));
    Vector2 toolSwitch = ToCanvas(changeTool()->transform()->position(), rig->toolCamera.Get());
    // What the player sees (the hand and the hole in the mask) and what takes the press must share
    // one point, or the hint would lead to a spot that does nothing.
    for (const auto* node : {&tutorial->hand, &tutorial->unmask, &tutorial->rectTransButton})
        ExpectAt(AnchoredAt(*node), toolSwitch);
    EXPECT_TRUE(tutorial->ani->IsInState(TutorialPopup::HAND_ANIMATION));
}

TEST_F(TutorialTest, TheGuidedPathSwapsOnceAndZapsTheAlienUnderTheHand) {
    ReleaseScannerAt(0);
    ASSERT_EQ(TutorialSteps::stepIndex, TutorialSteps::SWITCH_TOOL);
    // Lets the popup finish its fade before the press, the same 0.35 s after which the test above
    // finds it fully opaque.
    Seconds(0.35);

    // A press on the hand, held past the swap: the tools swap once, from the press on the switch.
    input.Press(ToPixel(AnchoredAt(tutorial->rectTransButton)));
    Seconds(0.7);
    EXPECT_EQ(manager->mode, GameMode::Shooting);
    input.Release();
    Frame();
    EXPECT_EQ(TutorialSteps::stepIndex, TutorialSteps::ZAP);
    // Long enough for a second swap to run to its end, which would show here as Scanning.
    Seconds(1);
    EXPECT_EQ(manager->mode, GameMode::Shooting) << "one swap, not one from the press and one from the tutorial";
    // The hand stands a fixed offset above the alien's position, and the press below goes to the
    // hand, not to the alien's own position.
    Vector2 aboveAlien = AlienOnCanvas() + Vector2(0, TutorialPopup::HAND_ABOVE_ALIEN);
    ExpectAt(AnchoredAt(tutorial->hand), aboveAlien);
    ExpectAt(AnchoredAt(tutorial->unmask), aboveAlien);

    input.Press(ToPixel(aboveAlien));
    Frame();
    EXPECT_TRUE(alien->isDead) << "the first alien, zapped by the tutorial";
    EXPECT_FALSE(TutorialSteps::isShow) << "the zap closes the tutorial";
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    EXPECT_FALSE(InputController::isForce) << "closed under the finger, the touch goes back to the UI";
    input.Release();
    Seconds(0.5);
    // The fixture holds two aliens and a human, so one left means a single alien was counted, and
    // counted once.
    EXPECT_EQ(manager->remainAliens, 1);

    // Opening it again starts over.
    Push<TutorialPopup>(TutorialPopup::Name);
    // The stage and the shown flag are static and were left at the end of the last run, so opening
    // must reset both.
    EXPECT_EQ(TutorialSteps::stepIndex, TutorialSteps::MOVE_SCANNER);
    EXPECT_TRUE(TutorialSteps::isShow);
}

// ---- king talk ----------------------------------------------------------------------------

TEST_F(HudTest, KingLinesTypeOutPaddedToTheirLengthOneCharacterAtATime) {
    TalkData talk;
    // The literal is split because 'a' is also a hex digit: written together, the escape would run
    // on and read \x87a as one value.
    talk.steps = {{"abc"}, {"\xC3\x87" "a"}};  // "Ça": a two-byte character
    auto* popup = Push<KingTalkPopup>("KingTalkPopup", {talk});
    Text* text = popup->textContent.Get();
    EXPECT_EQ(popup->popup->localScale().x, 0);
    // Starts with the text as it stands right after the push, which must be empty: no character
    // shows before the bubble has opened.
    std::vector<std::string> shown{text->text};
    double closedAt = -1;
    // The 300 frames, 5 s, are a stop for a popup that fails to close; closedAt then stays at -1
    // and the last check fails.
    for (int frame = 1; frame < 300 && closedAt < 0; ++frame) {
        Frame();
        // Only changes are recorded, so the frames in which a line is held add nothing to the
        // list.
        if (text->text != shown.back()) shown.push_back(text->text);
        if (!popup->gameObject()->activeSelf()) closedAt = frame / 60.0;
    }
    // The padding keeps each line at its final length while it is typed, and it counts characters,
    // not bytes: after the two-byte letter one space follows, for the one character still to come.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "a  ", "ab ", "abc", "\xC3\x87 ", "\xC3\x87" "a"}));
    // 0.2 s in; each line typed (0.02 s a character after the first: two frames at 60 Hz) and
    // held 1.5 s; 0.3 s out.
    double typing = (2 + 1) * 2 / 60.0;
    // In numbers 0.2 + 0.1 + 3.0 + 0.3 = 3.6 s, about frame 216, with two frames of slack for
    // steps that end between frames.
    EXPECT_NEAR(closedAt, 0.2 + typing + 1.5 * 2 + 0.3, 2 / 60.0);
}

TEST_F(HudTest, KingTalkWithoutLinesShowsAndHidesTheBubble) {
    for (bool withData : {true, false}) {
        SCOPED_TRACE(withData ? "no lines" : "no TalkData");
        // Created anew for each case, so the error count belongs to that case alone.
        LogCapture log;
        auto* popup = withData ? Push<KingTalkPopup>("KingTalkPopup", {TalkData{}}) : Push<KingTalkPopup>("KingTalkPopup");
        // With nothing to type, 0.2 s in and 0.3 s out leave 0.5 s in all; the checks at 0.3 and
        // 0.6 s lie on either side of it.
        Seconds(0.3);
        EXPECT_TRUE(popup->gameObject()->activeSelf());
        Seconds(0.3);
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        // An empty TalkData is accepted quietly, while a push without one logs a single error; the
        // bubble behaves the same in both cases.
        EXPECT_EQ(log.Count(LogLevel::Error), withData ? 0 : 1);
    }
}
