/*
 * Exercises the GameLib helpers for transforms, lists, canvases and UI state against live engine
 * objects. Most tests share a small named tree that the fixture builds afresh for each of them, so
 * a test may add, move or delete nodes without touching the next one. Tree tests call a static
 * helper and compare the returned pointers, in order, with the nodes the fixture kept. Tests of UI
 * components build their own objects instead, and run a frame where the effect is not expected at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "GameFixture.h"
#include "GameLib/ButtonChangeState.h"
#include "GameLib/CanvasExtensions.h"
#include "GameLib/GameHelper.h"
#include "GameLib/GameObjectExtension.h"
#include "GameLib/IListExtensions.h"
#include "GameLib/ScaleUI.h"
#include "GameLib/SingletonUI.h"
#include "GameLib/TransformHelper.h"
#include "GameLib/TransformUltis.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace gametest;
using GameLib::TransformHelper;

namespace {
// Carries no behaviour; it exists so that a lookup by component type has something to find that no
// engine object already has.
class Marker : public Component {};
class Hud : public GameLib::SingletonUI<Hud> {};
}  // namespace

// The names are chosen to collide: "hand" and "HAND" differ in case alone, and "Arm" and "arm_2"
// share a prefix only when case is ignored. Changing a name or the order of creation changes the
// expected results below, since the searches report nodes in child order.
class Helpers : public GameTest {
protected:
    // root
    //   Arm (inactive)
    //     hand
    //       Finger
    //   arm_2
    //     HAND
    //   Leg
    Helpers() {
        root = GameObject::Create("root")->transform();
        arm = Child("Arm", root);
        hand = Child("hand", arm);
        finger = Child("Finger", hand);
        arm2 = Child("arm_2", root);
        hand2 = Child("HAND", arm2);
        leg = Child("Leg", root);
        // One inactive branch lets the tests tell helpers that skip inactive nodes from those that
        // search them: the deep searches still find hand and Finger under it.
        arm->gameObject()->SetActive(false);
    }
    static Transform* Child(const char* name, Transform* parent) { return GameObject::Create(name, parent)->transform(); }
    Transform *root, *arm, *hand, *finger, *arm2, *hand2, *leg;
};

TEST_F(Helpers, DeepChildSearchIsDepthFirstAndIgnoresCase) {
    // An exact match would return hand2. Ignoring case, the walk goes root, Arm, hand and stops
    // there, before arm_2 is reached.
    EXPECT_EQ(TransformHelper::FindDeepChild(root, "HAND"), hand) << "the first child's subtree comes first";
    EXPECT_EQ(TransformHelper::FindDeepChildLower(root, "finger"), finger);
    EXPECT_EQ(TransformHelper::FindDeepChild(root, "root"), nullptr) << "the parent itself is not searched";
    EXPECT_EQ(TransformHelper::FindDeepChild(root, "Toe"), nullptr);
    EXPECT_EQ(TransformHelper::FindDeepChild(nullptr, "hand"), nullptr);
    // The underscore rules out "Arm", which comes first but is shorter than the prefix, so the
    // search goes on to arm_2.
    EXPECT_EQ(TransformHelper::FindDeepChildWithStartName(root, "ARM_"), arm2);
    EXPECT_EQ(TransformHelper::FindDeepChildsWithStartName(root, "arm"), (std::vector<Transform*>{arm, arm2}))
        << "a match's own subtree is not searched";
    // Neither Arm nor arm_2 starts with "h", so the search descends into both and gathers one
    // match from each, in tree order.
    EXPECT_EQ(TransformHelper::FindDeepChildsWithStartName(root, "h"), (std::vector<Transform*>{hand, hand2}));
}

TEST_F(Helpers, SameDepthSiblingsMatchCaseSensitivelyAndSkipInactiveUnlessAsked) {
    // Joins as the fourth direct child, after Leg. The counts below are therefore 4 with the
    // inactive Arm and 3 without it.
    Transform* armLower = Child("arm_3", root);
    EXPECT_EQ(TransformHelper::FindChildsSameDeep(root, "arm", false), (std::vector<Transform*>{arm2, armLower}));
    EXPECT_EQ(TransformHelper::FindChildsSameDeep(root, "arm", true).size(), 2u) << "'Arm' differs in case";
    EXPECT_EQ(TransformHelper::FindChildsSameDeep(root, "Arm", true), (std::vector<Transform*>{arm}));
    // The only node matching in case is the inactive one, so leaving inactive nodes out gives an
    // empty list.
    EXPECT_TRUE(TransformHelper::FindChildsSameDeep(root, "Arm", false).empty());
    EXPECT_EQ(TransformHelper::GetChildCount(root, true), 4);
    EXPECT_EQ(TransformHelper::GetChildCount(root, false), 3);
}

TEST_F(Helpers, ComponentsOfDirectChildrenOnly) {
    Marker* onLeg = leg->gameObject()->AddComponent<Marker>();
    // This marker sits two levels below root and must not be in the result; only the one on Leg is
    // a direct child's.
    hand2->gameObject()->AddComponent<Marker>();
    EXPECT_EQ(TransformHelper::GetComponentsInChildrenFD<Marker>(root), std::vector<Marker*>{onLeg});
    EXPECT_EQ(GameLib::TransformUltis::GetAllChilds(root), (std::vector<Transform*>{arm, arm2, leg}));
    GameLib::TransformUltis::DeleteAllChilds(arm2);
    // The count is read after a frame, so the test holds whether the children go at once or at the
    // end of the frame.
    Frames(1);
    EXPECT_EQ(arm2->childCount(), 0);
}

TEST_F(Helpers, LayerGoesToTheWholeSubtree) {
    GameLib::GameObjectExtension::SetLayerRecursively(arm->gameObject(), 12);
    for (Transform* t : {arm, hand, finger}) EXPECT_EQ(t->gameObject()->layer(), 12);
    EXPECT_EQ(arm2->gameObject()->layer(), 0);
}

TEST_F(Helpers, RotationsCompareBySameOrientationAndTransformInfoCopies) {
    Quaternion q = EulerToQuat({0, 90, 0});
    EXPECT_TRUE(GameLib::GameHelper::IsApproximate(q, -q, 0.001f)) << "q and -q are the same orientation";
    // The dot product of two unit quaternions is the cosine of half the angle between them. One
    // degree gives 1 - cos(0.5°), about 0.00004 and well inside 0.001; ten degrees gives 1 -
    // cos(5°), about 0.0038 and outside it.
    EXPECT_TRUE(GameLib::GameHelper::IsApproximate(q, EulerToQuat({0, 91, 0}), 0.001f));
    EXPECT_FALSE(GameLib::GameHelper::IsApproximate(q, EulerToQuat({0, 100, 0}), 0.001f));

    // Moving the parent sets hand2's local and world positions apart: local {1, 2, 3}, world {6,
    // 2, 3}. The check on leg then proves that the local position is what gets copied.
    arm2->SetPosition({5, 0, 0});
    hand2->SetLocalPosition({1, 2, 3});
    hand2->SetRotation(q);
    hand2->SetLocalScale({2, 2, 2});
    GameLib::GameHelper::ApplyTransformInfo(leg, hand2);
    EXPECT_TRUE(ApproxEqual(leg->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(GameLib::GameHelper::IsApproximate(leg->rotation(), q, 1e-5f));
    EXPECT_TRUE(ApproxEqual(leg->localScale(), {2, 2, 2}));
}

TEST_F(Helpers, ShuffleIsASeededPermutationAndPicksFromEmptyListsRaise) {
    std::vector<int> a(10), b(10);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    Random::InitState(42);
    GameLib::IListExtensions::Shuffle(a);
    // Seeding again puts the shared generator back to the same start; without this the second
    // shuffle would carry on from where the first one stopped.
    Random::InitState(42);
    GameLib::IListExtensions::Shuffle(b);
    EXPECT_EQ(a, b) << "the shared generator decides";
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // Rules out a shuffle that does nothing, which would pass the two checks above. It rests on
    // seed 42 not producing the identity order.
    EXPECT_NE(a, expected);

    std::vector<int> empty;
    // A plain try block is used because the message is compared too, which EXPECT_THROW cannot do;
    // FAIL is reached only when no exception comes.
    try {
        GameLib::IListExtensions::RandomItem(empty);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
    EXPECT_THROW(GameLib::IListExtensions::RemoveRandom(empty), std::out_of_range);
    std::vector<int> one{7};
    EXPECT_EQ(GameLib::IListExtensions::RemoveRandom(one), 7);
    EXPECT_TRUE(GameLib::IListExtensions::IsEmpty(one));
    // The removal above emptied the list, so even index 0 is now out of range.
    EXPECT_TRUE(GameLib::IListExtensions::IsIndexOutOfList(one, 0));
    EXPECT_TRUE(GameLib::IListExtensions::IsNull<int>(nullptr));
}

TEST_F(Helpers, WorldPointsLandInCanvasUnitsAroundTheCentre) {
    Screen::SetSize(540, 960);
    GameObject* canvasObject = CreateUiObject("Canvas")->gameObject();
    canvasObject->AddComponent<CanvasScaler>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    // No frame runs in this test, so the layout is brought up to date by hand before the canvas
    // rect is used.
    canvas->UpdateLayout();
    GameObject* eye = GameObject::Create("Main Camera");
    Camera* camera = eye->AddComponent<Camera>();
    camera->isMain = true;
    EXPECT_TRUE(ApproxEqual(Vector3(GameLib::CanvasExtensions::WorldToCanvas(canvas, {0, 0, 10}), 0), {0, 0, 0}, 1e-3f));
    // Viewport {1, 0.5} is the right edge at half height, 10 units out. With the canvas origin at
    // the centre, that point must land at half the width and at height 0.
    Vector3 right = camera->ViewportToWorldPoint({1, 0.5f, 10});
    Vector2 edge = GameLib::CanvasExtensions::WorldToCanvas(canvas, right);
    EXPECT_NEAR(edge.x, canvas->rectTransform()->rect().width / 2, 0.5f);
    EXPECT_NEAR(edge.y, 0, 0.5f);
}

TEST_F(Helpers, TwoStateButtonSwitchesPictureContentAndLabel) {
    GameObject* g = CreateUiObject("Sound")->gameObject();
    g->AddComponent<Image>();
    auto* state = g->AddComponent<GameLib::ButtonChangeState>();
    state->button = g->AddComponent<Button>();
    state->onSprite = "UI/On";
    state->offSprite = "UI/Off";
    GameObject* onShow = GameObject::Create("OnIcon", g->transform());
    GameObject* offShow = GameObject::Create("OffIcon", g->transform());
    state->onShowGO = {onShow};
    state->offShowGO = {offShow};
    // The picture and the shown objects are switched by separate calls: this one changes the
    // sprite, ChangeContentState the two object lists.
    state->ChangeState(false);
    EXPECT_EQ(g->GetComponent<Image>()->sprite, "UI/Off");
    state->ChangeContentState(false);
    EXPECT_FALSE(onShow->activeSelf());
    EXPECT_TRUE(offShow->activeSelf());
    state->ChangeOffText("locked", true);  // no label: nothing happens
    int clicks = 0;
    // The handle is what takes the listener off again. The second Invoke comes after the removal,
    // so the count stays at 1.
    EventHandle h = state->AddEventOnClickButton([&] { ++clicks; });
    state->button->onClick.Invoke();
    state->RemoveEventButton(h);
    state->button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Helpers, CanvasMatchFollowsTheScreenShape) {
    struct Case {
        int width, height;
        // The reference ratio is 1280 / 720, about 1.78. 540 x 960 (0.56) and 720 x 720 (1.0) are
        // narrower and match width, 0; an equal or wider shape such as 1920 x 720 (2.67) matches
        // height, 1.
        float match;
    } cases[] = {{540, 960, 0}, {720, 720, 0}, {1280, 720, 1}, {1920, 720, 1}};  // against 1280 x 720
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        GameObject* g = GameObject::Create("Scaler");
        auto* scaler = g->AddComponent<CanvasScaler>();
        // Starting halfway means that a result of 0 or 1 must have been written by ScaleUI.
        scaler->matchWidthOrHeight = 0.5f;
        g->AddComponent<GameLib::ScaleUI>();
        Frames(1);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
}

TEST_F(Helpers, UiSingletonFindsOrMakesItsObject) {
    EXPECT_FALSE(Hud::IsInstanceValid());
    // Nothing called Hud exists yet, so this first access has to create the object, which is named
    // after the class.
    Hud* made = Hud::I();
    EXPECT_EQ(made->gameObject()->name, "Hud");
    EXPECT_EQ(Hud::instance(), made);
    EXPECT_TRUE(Hud::IsInstanceValid());
}
