/*
 * Runs tweens on UI components, a material and a transform, stepping the engine by whole frames
 * and checking the values reached. It then destroys targets while their tweens are under way and
 * checks that the tweens go too.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using namespace enginetest;

class TweenComponents : public EngineTest {};

TEST_F(TweenComponents, ColourAndFadeReachTheirTargetsAndDieWithThem) {
    GameObject* panel = CreateUiObject("panel")->gameObject();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    Material material("Unlit");
    material.SetColor(Color{1, 0, 0, 1});

    // Linear easing makes the half-way values easy to work out: the material's alpha goes from 1
    // to 0.25, so it stands at 1 - 0.75 / 2 = 0.625.
    Tweens::Fade(group, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::ToColor(image, Color{0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
    Tweens::Fade(&material, 0.25f, 0.5f).SetEase(Ease::Linear);
    Frames(15);  // a quarter second: half way
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(image->color.r, 0.5f, 0.02f) << "white toward blue";
    EXPECT_NEAR(material.color().a, 0.625f, 0.02f);
    EXPECT_FLOAT_EQ(material.color().r, 1) << "a fade leaves the colour alone";
    Frames(15);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(image->color.r, 0);
    EXPECT_FLOAT_EQ(material.color().a, 0.25f);

    // Lasts a full second, so after two frames it can only be gone because its target is.
    Tweens::Fade(group, 1.0f, 1.0f);
    Destroy(panel);
    Frames(2);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0) << "the tween went with its target";
}

TEST_F(TweenComponents, ATargetDestroyedByTheLastUpdateGetsNoCompletion) {
    GameObject* g = GameObject::Create("g");
    bool completed = false;
    // Zero duration: the first step is also the last.
    Tweens::Move(g->transform(), {1, 0, 0}, 0.0f)
        .OnUpdate([g] { DestroyImmediate(g); })
        .OnComplete([&] { completed = true; });
    Frames(10);
    EXPECT_FALSE(completed);
}
