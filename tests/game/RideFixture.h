#pragma once
// The game booted from its main scene with its own player rig, on the saved step's level.
#include <vector>

#include "GameFixture.h"
#include "GameLib/UIManager.h"
#include "engine/core/MathTypes.h"
#include "game/core/GameData.h"
#include "game/core/LevelController.h"
#include "game/core/PlayerController.h"
#include "game/core/RideTurn.h"

namespace gametest {

class RideTest : public GameTest {
protected:
    RideTest() {
        LevelManger::OnLevelLoaded.Add([this] { ++hookUps; });
    }

    // Opens the main scene and runs until its level is hooked up and the cover has lifted.
    void Boot() {
        ASSERT_NE(engine::SceneManager::LoadScene("MainScene"), nullptr);
        ASSERT_TRUE(RunUntil([&] { return hookUps > 0 && !LevelManger::I()->isLoading && !Covered(); }, 60 * 15));
        rig = engine::FindObjectOfType<PlayerController>();
        ASSERT_NE(rig, nullptr);
        manager = LevelManger::I();
    }
    static bool Covered() {
        GameLib::UIManager* ui = GameLib::UIManager::I();
        engine::GameObject* cover = ui ? ui->loadingScreen.Get() : nullptr;
        return (cover && cover->activeInHierarchy()) || GameLib::UIManager::IsSpecificUIShown("LoadingUI");
    }

    // Gives the level the entry route `points` and puts the rig on its first point again.
    void SetRoute(const std::vector<CharacterWaypoint>& points) {
        PlayerEntryWayPoint* route = PlayerEntryWayPoint::I();
        ASSERT_NE(route, nullptr);
        route->waypoints = points;
        rig->SetWayPoints(route);
        rig->GotoStartPoint();
    }
    static CharacterWaypoint Point(engine::Vector3 position, float yaw, bool waitForRotate = false) {
        CharacterWaypoint p;
        p.position = position;
        p.eulerAngles = {0, yaw, 0};
        p.waitForRotateComplete = waitForRotate;
        return p;
    }
    // Starts the entry ride as tap to start does.
    void Ride() { GameManager::I()->StartCoroutine(rig->CRMoveRoute()); }

    engine::Vector3 RigPosition() const { return rig->transform()->position(); }
    float RigYaw() const { return engine::QuatToEuler(rig->transform()->rotation()).y; }
    bool RigFaces(float yaw) const {
        return RideTurn::Matches(rig->transform()->rotation(), engine::EulerToQuat({0, yaw, 0}));
    }
    static bool Shown(const char* identifier) { return GameLib::UIManager::IsSpecificUIShown(identifier); }

    int hookUps = 0;
    PlayerController* rig = nullptr;
    LevelManger* manager = nullptr;
};

}  // namespace gametest
