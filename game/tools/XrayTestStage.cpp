/*
 * Puts the rig into a playable scanning state as soon as a level has loaded and can then drive it
 * with a prepared finger script. Awake subscribes Ready to the level event; Ready poses the rig,
 * starts play and, if asked, launches CRDemo, which waits out the cover and calls ScriptDemo.
 * ScriptDemo measures its screen points once, queues the whole script in `_script` and installs it
 * last. The engine gets the address of that member, so OnDestroy has to take it back.
 */
#include "game/tools/XrayTestStage.h"

#include "GameLib/UIManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/GameData.h"
#include "game/core/ILevelCharacter.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/core/PlayerEntryWayPoint.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/InputController.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"

REGISTER_COMPONENT(XrayTestStage);

namespace {
constexpr double START_DELAY = 0.5;
// Counted in frames, unlike the waits around it, so ScriptDemo converts it to seconds for its own
// clock.
constexpr int SWEEP_FRAMES = 90;
constexpr double HOLD_SECONDS = 1.0;
constexpr double SWAP_WAIT = 0.7;    // the swap takes 0.5 s and a frame
constexpr double JAMMER_WAIT = 0.8;  // the jammer shrinks for 0.5 s
constexpr double GAP = 0.1;          // between a release and the next press
}  // namespace

void XrayTestStage::SerializeFields(engine::Archive& a) {
    a.Field("scanFrom", scanFrom);
    a.Field("scanTo", scanTo);
    a.Field("zapTarget", zapTarget);
    a.Field("jammer", jammer);
}

void XrayTestStage::Awake() {
    engine::Ref<XrayTestStage> self = this;
    _onLevelLoaded = LevelManger::OnLevelLoaded.Add([self] {
        if (XrayTestStage* stage = self.Get()) stage->Ready();
    });
}

void XrayTestStage::OnDestroy() {
    LevelManger::OnLevelLoaded.Remove(_onLevelLoaded);
    // Cleared only if this stage installed its script, so destroying a stage that ran no demo
    // leaves the engine's input alone.
    if (_scripting) engine::Engine::Current().SetScriptedInput(nullptr);
}

void XrayTestStage::Ready() {
    PlayerController* rig = engine::FindObjectOfType<PlayerController>();
    PlayerEntryWayPoint* route = PlayerEntryWayPoint::I();
    if (!rig || !route || route->waypoints.empty()) {
        engine::Log::Error("XrayTestStage: the test level needs the rig and an entry route");
        return;
    }
    const CharacterWaypoint& stop = route->waypoints.back();
    rig->transform()->SetPosition(stop.position);
    rig->transform()->SetEulerAngles(stop.eulerAngles);
    if (auto* input = rig->GetComponent<InputController>()) input->DelayInit();
    const GameDataSave& saved = GameData::I()->data;
    if (RayGun* gun = rig->rayGun.Get()) gun->SetGun(saved.currentGunIndex);
    if (Scanner* scanner = rig->scanner.Get()) scanner->SetScanner(saved.currentScannerIndex);

    GameLib::UIManager::Pop("HomeMenu");
    LevelManger::I()->ReadyToPlay();
    rig->ShowTools();
    for (ILevelCharacter* character : LiveLevelCharacters()) character->SetScanMode();
    if (playDemo) StartCoroutine(CRDemo());
}

engine::Routine XrayTestStage::CRDemo() {
    // A press on the start-up cover would go to the UI: the finger waits for it to lift.
    auto covered = [] {
        // With no UI manager or no cover object this reads as uncovered and the demo starts at
        // once.
        GameLib::UIManager* ui = GameLib::UIManager::I();
        engine::GameObject* cover = ui ? ui->loadingScreen.Get() : nullptr;
        return cover && cover->activeInHierarchy();
    };
    while (covered()) co_await engine::NextFrame{};
    ScriptDemo();
}

void XrayTestStage::ScriptDemo() {
    PlayerController* rig = engine::FindObjectOfType<PlayerController>();
    engine::Camera* world = rig ? rig->worldCamera.Get() : nullptr;
    engine::Camera* tools = rig ? rig->toolCamera.Get() : nullptr;
    engine::World& scenes = engine::World::Current();
    auto pointAt = [&](const std::string& name, engine::Vector2& out) {
        engine::GameObject* target = scenes.Find(name);
        if (!target || !world) {
            engine::Log::Error("XrayTestStage: no '{}' to point the demo at", name);
            return false;
        }
        // Aims 1.1 units above the target's origin. The point is taken once, so a target that
        // moves later is not followed.
        engine::Vector3 p = world->WorldToScreenPoint(target->transform()->position() + engine::Vector3(0, 1.1f, 0));
        out = {p.x, p.y};
        return true;
    };
    engine::Vector2 from, to, zap, tower;
    // A null rig leaves `world` null, so the first pointAt fails and the short circuit keeps
    // `rig->changeTool` from being reached.
    if (!pointAt(scanFrom, from) || !pointAt(scanTo, to) || !pointAt(zapTarget, zap) || !pointAt(jammer, tower) ||
        !tools || !rig->changeTool)
        return;
    // Projected with the tool camera, not the world camera the other points use, because the tools
    // are drawn by it.
    engine::Vector3 s = tools->WorldToScreenPoint(rig->changeTool->transform()->position());
    engine::Vector2 toolSwitch{s.x, s.y};

    // Seconds from now of each step, for the log.
    double perSecond = 1 / engine::Time::deltaTime();
    double t = 0;
    auto wait = [&](double seconds) -> engine::ScriptedInput& {
        t += seconds;
        return _script.WaitSeconds(seconds);
    };
    // Assumes that every later frame lasts as long as the current one; adding 0.5 rounds to the
    // nearest frame.
    auto frameAt = [&](double seconds) { return engine::Time::frameCount() + int(seconds * perSecond + 0.5); };

    wait(START_DELAY).Press(from);
    int jammedFrame = frameAt(t + 0.5);
    wait(0.8).Release();
    wait(GAP).Tap(toolSwitch);
    wait(SWAP_WAIT).Tap(tower);
    wait(JAMMER_WAIT).Tap(toolSwitch);
    wait(SWAP_WAIT).Press(from).DragTo(to, SWEEP_FRAMES);
    int scanFrame = frameAt(t + 0.5 * SWEEP_FRAMES / perSecond);
    // The drag does not go through `wait`, so its time is added by hand: 1.5 s at 60 frames a
    // second. Without it the zap frame would be logged 90 frames early.
    t += SWEEP_FRAMES / perSecond;
    wait(HOLD_SECONDS).Release();
    wait(GAP).Tap(toolSwitch);
    wait(SWAP_WAIT).Tap(zap);
    // At 60 frames a second the last tap falls at 6.9 s, and the three frames logged are 60, 261
    // and 444 after the current one.
    engine::Log::Info("XrayTestStage demo: jammed at frame {}, scanning {} to {} at frame {}, zapping {} at frame {}",
                      jammedFrame, scanFrom, scanTo, scanFrame, zapTarget, frameAt(t + 0.5));
    engine::Engine::Current().SetScriptedInput(&_script);
    _scripting = true;
}
