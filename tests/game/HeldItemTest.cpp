// Held items: a pistol in a character's hand once its shell exists, dropped at its death.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "GameLib/TransformHelper.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/tools/BangBieuTinh.h"

using namespace engine;
using namespace gametest;

TEST_F(CharacterTest, AHeldPistolSitsInTheHandAndFallsWhenTheHolderDies) {
    Character* holder = Place("Holder", "Man1", {0, 0, 2});
    auto* held = holder->gameObject()->AddComponent<BangBieuTinh>();
    // The type is set before HookUp and the first frames, so the component already knows which
    // entry of the hold item list to build.
    held->type = HoldItemType::SungLuc;
    HookUp({holder});
    Frames(3);
    EXPECT_EQ(held->item(), nullptr) << "waits for the game to have loaded";

    // The item stays null through HookUp and three frames until this static flag is set.
    GameManager::isLoaded = true;
    Frames(2);
    GameObject* pistol = held->item();
    ASSERT_NE(pistol, nullptr);
    Transform* hand = GameLib::TransformHelper::FindDeepChild(holder->myOutside->transform(), "Finger.R");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(pistol->transform()->parent(), hand);
    // Entry 1 is taken by position, so the type assertion below keeps a reordered list from
    // supplying another item's offset.
    const HoldItemInfo& info = ConfigManager::I()->configHoldItems[1];
    ASSERT_EQ(info.type, HoldItemType::SungLuc);
    EXPECT_LT(glm::distance(pistol->transform()->localPosition(), info.offset), 1e-5f);
    auto* body = pistol->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);

    // World position is kept because the local one changes meaning once the parent goes.
    Vector3 before = pistol->transform()->position();
    Zap(holder);
    EXPECT_NE(pistol->transform()->parent(), hand);
    EXPECT_LT(glm::distance(pistol->transform()->position(), before), 1e-4f) << "keeps its place as it lets go";
    // Gravity does not move a kinematic body, so the flag must clear before the pistol can fall.
    EXPECT_FALSE(body->isKinematic);
    Seconds(0.5);
    EXPECT_LT(pistol->transform()->position().y, before.y) << "and falls";
}
