// Character scripts: when each step kind acts, the runner's jumps and ends, authoring errors,
// the death waits, pistols, shooting back, the "7" rule and removal.
#include <gtest/gtest.h>

#include "ScriptedActionFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/PathComponent.h"
#include "game/scripts/SAChangeAnimation.h"
#include "game/scripts/SAChangeEscapeRoute.h"
#include "game/scripts/SAChooseNextSA.h"
#include "game/scripts/SAFly.h"
#include "game/scripts/SAInteract.h"
#include "game/scripts/SAJump.h"
#include "game/scripts/SAMoveWaypoints.h"
#include "game/scripts/SAPlaySFX.h"
#include "game/scripts/SARemoveCharacter.h"
#include "game/scripts/SAShootPlayer.h"
#include "game/scripts/SAWaitForLevelStart.h"
#include "game/scripts/SAWaitForTimeOrDeath.h"
#include "game/scripts/SAWaitForTrigger.h"
#include "game/sound/SoundManager.h"
#include "game/tools/BangBieuTinh.h"

using namespace gametest;

namespace {
constexpr int HALF_SECOND = 30;  // frames of a 0.5 s delay

bool Near(engine::Vector3 a, engine::Vector3 b, float within = 1e-4f) { return glm::distance(a, b) <= within; }

// Passes over held items of other types, which may come first on the object; null means the
// character has no pistol.
BangBieuTinh* Pistol(Character* c) {
    for (BangBieuTinh* held : c->gameObject()->GetComponents<BangBieuTinh>())
        if (held->type == HoldItemType::SungLuc) return held;
    return nullptr;
}
}  // namespace

// Each table row adds one step kind to a fresh human and returns a test of its effect. The loop
// below runs each row with no delay and with 0.5 s, and compares the frame in which the effect is
// first seen with the expected one.
TEST_F(ScriptTest, EveryKindActsAfterItsDelayAndTheBaseAndEscapeRouteTakeOneFrame) {
    SoundManager::SetSoundOn(true);
    SoundManager* sound = SoundManager::I();
    struct Case {
        const char* kind;
        // Adds the step to the character and returns the test of its effect.
        std::function<std::function<bool()>(Character*, float)> arrange;
        bool ignoresDelay = false;
        int endsLater = 0;  // frames from the delay's end to the effect
    };
    // For kinds with no effect of their own to look at: the runner moves past step 0 when the step
    // ends.
    auto ended = [](Character* c) { return [c] { return c->actionIndex >= 1; }; };
    const Case cases[] = {
        {"ScriptedAction", [&](Character* c, float d) { AddStep<ScriptedAction>(c, d); return ended(c); }, true},
        {"SAChangeEscapeRoute", [&](Character* c, float d) { AddStep<SAChangeEscapeRoute>(c, d); return ended(c); }, true},
        {"SAChangeAnimation", [&](Character* c, float d) {
             AddStep<SAChangeAnimation>(c, d)->animName = "Wave";
             return std::function<bool()>([c] { return StateOf(c->myOutside.Get()) == "Wave"; });
         }},
        {"SAChooseNextSA", [&](Character* c, float d) {
             // The runner adds one to the index a step leaves behind, so 5 is seen as 6.
             AddStep<SAChooseNextSA>(c, d)->nextScriptableAction = 5;
             return std::function<bool()>([c] { return c->actionIndex == 6; });
         }},
        {"SAFly", [&](Character* c, float d) {
             auto* fly = AddStep<SAFly>(c, d);
             auto* path = c->gameObject()->AddComponent<engine::PathComponent>();
             path->points = {{3, 0, 0}, {3, 0, 3}};
             fly->path = path;
             // The ship may already have flown on from point 0 when the check runs, so the
             // tolerance is one and a half frames of flight: 5 / 60 * 1.5 = 0.125 units.
             return std::function<bool()>([c] { return Near(c->transform()->position(), {3, 0, 0}, 5 * DT * 1.5f); });
         }},
        {"SAInteract", [&](Character* c, float d) {
             AddStep<SAInteract>(c, d)->interactiveTrigger = Prop("door");
             return std::function<bool()>([this] { return !journal.empty(); });
         }},
        {"SAJump", [&](Character* c, float d) {
             AddStep<SAJump>(c, d)->point = CharacterWaypoint{.position = {2, 0, 1}};
             return std::function<bool()>([c] { return Near(c->transform()->position(), {2, 0, 1}); });
         }},
        {"SAMoveWaypoints", [&](Character* c, float d) {
             auto* walk = AddStep<SAMoveWaypoints>(c, d);
             walk->movementAnim = "Walk";
             walk->waypoints = {CharacterWaypoint{.position = {0, 0, 5}}};
             return std::function<bool()>([c] { return StateOf(c->myOutside.Get()) == "Walk"; });
         }},
        {"SAPlaySFX", [&](Character* c, float d) {
             AddStep<SAPlaySFX>(c, d)->audioToPlay.audioClip = engine::AssetRef<engine::AudioClip>("Audio/Door");
             return std::function<bool()>([sound] {
                 for (const auto& source : sound->audioSources())
                     if (source && source->isPlaying()) return true;
                 return false;
             });
         }},
        {"SARemoveCharacter", [&](Character* c, float d) {
             AddStep<SARemoveCharacter>(c, d);
             // The character is destroyed by this step, so the test holds a Ref, which turns null
             // then, instead of the raw pointer.
             engine::Ref<Character> kept(c);
             return std::function<bool()>([kept] { return !kept; });
         }},
        {"SAWaitForLevelStart", [&](Character* c, float d) {
             // With the level already started, the step has just its delay to wait for. The flag
             // is set here because the loop clears it before calling arrange.
             manager->isStarted = true;
             AddStep<SAWaitForLevelStart>(c, d);
             return ended(c);
         }},
        {"SAWaitForTimeOrDeath", [&](Character* c, float d) { AddStep<SAWaitForTimeOrDeath>(c, d); return ended(c); },
         false, 1},
        {"SAWaitForTrigger", [&](Character* c, float d) { AddStep<SAWaitForTrigger>(c, d); return ended(c); }},
        {"SAShootPlayer", [&](Character* c, float d) {
             manager->isStarted = true;
             AddStep<SAShootPlayer>(c, d);
             return std::function<bool()>([this] { return manager->isLose; });
         }},
    };
    for (const Case& kind : cases) {
        for (float delay : {0.0f, 0.5f}) {
            SCOPED_TRACE(std::string(kind.kind) + " delay " + std::to_string(delay));
            // The journal, the playing sources and the level flags are shared by the rows. Left
            // over from the row before, they would make the next effect look done at frame 1.
            journal.clear();
            for (const auto& source : sound->audioSources())
                if (source) source->Stop();
            manager->isLose = manager->isStarted = false;
            Character* c = Place("Scripted", "Man1");
            auto effect = kind.arrange(c, delay);
            engine::Ref<Character> kept(c);
            Start({c});
            // Without a delay a step acts in frame 1, not 0; a delay of 0.5 s puts it in frame 30.
            // endsLater is added to either, but not to the kinds that ignore the delay.
            int64_t expected = kind.ignoresDelay ? 1 : (delay > 0 ? HALF_SECOND : 1) + kind.endsLater;
            EXPECT_EQ(FrameOf(effect), expected);
            if (kept) kept->gameObject()->SetActive(false);
            Frames(2);  // a removed character goes at the end of its frame
        }
    }
}

// The step sets the index and the runner then adds one, so value n makes step n + 1 run next: 1
// goes on to step 2, 2 skips it, 3 ends the four-step script. -1 comes to 0 and starts again, and
// -2 is reported as an error.
TEST_F(ScriptTest, ChooseNextJumpsPastItsIndexRestartsOrEndsTheScript) {
    struct Case {
        int next;
        int runs0, runs2, runs3;  // runs of the counting steps at 0, 2 and 3 (step 1 jumps)
        bool error;
    };
    const Case cases[] = {
        {1, 1, 1, 1, false},   // step 2 runs next
        {2, 1, 0, 1, false},   // step 3 runs next: step 2 is skipped
        {3, 1, 0, 0, false},   // the last index: the script ends
        {9, 1, 0, 0, false},   // past the end
        {-2, 1, 0, 0, true},   // an authoring error: the script ends
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("nextScriptableAction " + std::to_string(k.next));
        engine::LogCapture log;
        Character* c = Place("Jumper", "Man1");
        auto* first = AddStep<CountingStep>(c);
        AddStep<SAChooseNextSA>(c)->nextScriptableAction = k.next;
        auto* third = AddStep<CountingStep>(c);
        auto* fourth = AddStep<CountingStep>(c);
        Start({c});
        Frames(20);
        EXPECT_EQ(first->runs, k.runs0);
        EXPECT_EQ(third->runs, k.runs2);
        EXPECT_EQ(fourth->runs, k.runs3);
        EXPECT_EQ(log.Contains("script \"Jumper\" step 1 SAChooseNextSA: nextScriptableAction"), k.error);
        c->gameObject()->SetActive(false);
    }

    // -1 starts the script again from step 0, for as long as it runs.
    Character* looper = Place("Looper", "Man1");
    auto* first = AddStep<CountingStep>(looper);
    AddStep<SAChooseNextSA>(looper)->nextScriptableAction = -1;
    auto* never = AddStep<CountingStep>(looper);
    // Made before Start, because step 0 already runs at hook-up and is announced then.
    engine::LogCapture log;
    Start({looper});
    Frames(20);
    EXPECT_EQ(first->runs, 11);  // at frames 0, 2, ..., 20: two frames a round
    EXPECT_EQ(never->runs, 0);
    // Each step index is announced on its first start only.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 2);
    EXPECT_TRUE(log.Contains("script \"Looper\" runs 0"));
    EXPECT_TRUE(log.Contains("script \"Looper\" runs 1 SAChooseNextSA"));
}

// The runner has to look at the list's length again after a step: a length taken at the start
// would be 1, and the script would end before the appended step.
TEST_F(ScriptTest, StepAppendedWhileTheScriptRunsIsReached) {
    Character* c = Place("Walker", "Man1");
    AddStep<SAWaitForTrigger>(c, 0.2f);
    Start({c});
    Frame();
    auto* appended = AddStep<CountingStep>(c);
    Seconds(0.5);
    EXPECT_EQ(appended->runs, 1);
}

// The alien is zapped after the frame in which its animation plays, with the pistol due half a
// second on. One second later the next step has not run and no pistol has come.
TEST_F(ScriptTest, DeathStopsTheScriptAfterTheRunningStepAndCancelsAPendingPistol) {
    Character* alien = Place("Gunman", "Alien");
    Character* other = Place("Other", "Alien", {2, 0, 0});
    AddStep<SAChangeAnimation>(alien)->animName = "draw_gun";
    auto* after = AddStep<CountingStep>(alien);
    Start({alien, other});
    Frame();  // the animation plays; the pistol is due in 0.5 s
    EXPECT_EQ(StateOf(alien->myOutside.Get()), "draw_gun");
    Zap(alien);
    Seconds(1);
    EXPECT_EQ(after->runs, 0);
    EXPECT_EQ(Pistol(alien), nullptr);
}

// Each row makes one faulty step and runs it beside a healthy script in the same scene. The fault
// must end its own script before the following step, log exactly one error, and leave the other
// script to finish.
TEST_F(ScriptTest, AuthoringErrorEndsOnlyThatScriptAndNamesWhere) {
    struct Case {
        const char* kind;
        std::function<void(Character*)> add;  // the faulty step, as step 1
        const char* field;
    };
    // A step on this object finds no character at or above it, which is the fault in the last two
    // rows.
    engine::GameObject* outsider = engine::GameObject::Create("Outsider");  // under no character
    const Case cases[] = {
        {"SAInteract", [&](Character* c) { AddStep<SAInteract>(c); }, "interactiveTrigger"},
        {"SAJump", [&](Character* c) { AddStep<SAJump>(c); }, "point"},
        {"SAMoveWaypoints", [&](Character* c) { AddStep<SAMoveWaypoints>(c); }, "waypoints"},
        {"SAMoveWaypoints", [&](Character* c) {
             auto* walk = AddStep<SAMoveWaypoints>(c);
             // The waypoint is valid, so the speed of 0 is the one thing wrong.
             walk->waypoints = {CharacterWaypoint{.position = {0, 0, 3}}};
             walk->moveSpeed = 0;
         }, "moveSpeed"},
        {"SAFly", [&](Character* c) { AddStep<SAFly>(c); }, "path"},
        {"SAFly", [&](Character* c) {
             engine::GameObject* holder = engine::GameObject::Create("Path", c->transform());
             holder->AddComponent<engine::PathComponent>();
             AddStepOn<SAFly>(c, holder);  // finds the path beside it, which has no points
         }, "path"},
        {"SAFly", [&](Character* c) {
             auto* fly = AddStep<SAFly>(c);
             auto* path = engine::GameObject::Create("Path")->AddComponent<engine::PathComponent>();
             path->points = {{0, 0, 0}, {1, 0, 0}};
             fly->path = path;
             fly->moveSpeed = -1;
         }, "moveSpeed"},
        {"SAPlaySFX", [&](Character* c) { AddStep<SAPlaySFX>(c); }, "audioToPlay"},
        {"SAChangeAnimation", [&](Character* c) { AddStepOn<SAChangeAnimation>(c, outsider)->animName = "Wave"; },
         "_character"},
        {"SARemoveCharacter", [&](Character* c) { AddStepOn<SARemoveCharacter>(c, outsider); }, "character"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.field);
        engine::LogCapture log;
        Character* faulty = Place("Faulty", "Man1");
        Character* fine = Place("Fine", "Man2", {2, 0, 0});
        // Puts the faulty step at index 1, so the message has to name its true position.
        AddStep<CountingStep>(faulty);
        k.add(faulty);
        auto* never = AddStep<CountingStep>(faulty);
        auto* fineFirst = AddStep<CountingStep>(fine);
        // This script is still waiting when the other one fails, and its last step runs at about
        // 0.3 s, which shows that the error did not stop it.
        AddStep<SAWaitForTrigger>(fine, 0.3f);
        auto* fineLast = AddStep<CountingStep>(fine);
        Start({faulty, fine});
        Seconds(0.5);
        EXPECT_EQ(never->runs, 0);
        EXPECT_EQ(fineFirst->runs, 1);
        EXPECT_EQ(fineLast->runs, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("scene \"Level 1.1\": script \"Faulty\" step 1 " + std::string(k.kind) + ": " + k.field));
        faulty->gameObject()->SetActive(false);
        fine->gameObject()->SetActive(false);
    }
}

// With isAll the step ends when the whole list is dead; without it, when one entry is, and that
// entry is then taken off the list. So an empty list lets the first kind end and holds the second
// for ever.
TEST_F(ScriptTest, DeathWaitsForAllOrAnyOfItsList) {
    auto waiter = [&](const std::vector<Character*>& list, bool all) {
        Character* c = Place("Waiter", "Man1", {0, 0, -2});
        auto* wait = AddStep<SAWaitForTimeOrDeath>(c);
        wait->isAll = all;
        for (Character* d : list) wait->deathsToWaitFor.emplace_back(d);
        return wait;  // beside its character
    };
    {
        SCOPED_TRACE("any, empty list: for ever");
        SAWaitForTimeOrDeath* wait = waiter({}, false);
        Character* c = wait->GetComponent<Character>();
        Start({c});
        Seconds(2);
        EXPECT_EQ(c->actionIndex, 0);
        c->gameObject()->SetActive(false);
    }
    {
        SCOPED_TRACE("any, two dead already: at once, only the first taken off");
        Character* a = Place("A", "Alien", {1, 0, 0});
        Character* b = Place("B", "Alien", {2, 0, 0});
        // Stays alive throughout, so the deaths below do not take the level's last alien.
        Character* spare = Place("Spare", "Alien", {3, 0, 0});
        SAWaitForTimeOrDeath* wait = waiter({a, b}, false);
        Character* c = wait->GetComponent<Character>();
        // The aliens are hooked up first, without the waiter, so that two can die before its
        // script begins.
        HookUp({a, b, spare});
        Zap(a);
        Zap(b);
        Start({c});
        EXPECT_EQ(FrameOf([c] { return c->actionIndex >= 1; }), 1);
        ASSERT_EQ(wait->deathsToWaitFor.size(), 1u);
        EXPECT_EQ(wait->deathsToWaitFor[0].Get(), b);
        for (Character* x : {a, b, spare, c}) x->gameObject()->SetActive(false);
    }
    {
        // Taking the entry off is what makes the loop wait again. If B stayed listed, its death
        // would satisfy the later runs too and the counter would climb by itself; instead it goes
        // to 1 after B, to 2 after A, and then stands still.
        SCOPED_TRACE("any, looping back: each run waits for a further death");
        Character* a = Place("A", "Alien", {1, 0, 0});
        Character* b = Place("B", "Alien", {2, 0, 0});
        Character* spare = Place("Spare", "Alien", {3, 0, 0});
        SAWaitForTimeOrDeath* wait = waiter({a, b}, false);
        Character* c = wait->GetComponent<Character>();
        auto* counted = AddStep<CountingStep>(c);
        AddStep<SAChooseNextSA>(c)->nextScriptableAction = -1;
        HookUp({a, b, spare});
        Start({c});
        Seconds(0.5);
        EXPECT_EQ(counted->runs, 0);
        Zap(b);
        Seconds(0.5);
        EXPECT_EQ(counted->runs, 1);
        Zap(a);
        Seconds(0.5);
        EXPECT_EQ(counted->runs, 2);
        Seconds(1);
        EXPECT_EQ(counted->runs, 2) << "the list is empty now: it waits for ever";
        for (Character* x : {a, b, spare, c}) x->gameObject()->SetActive(false);
    }
    {
        SCOPED_TRACE("all, a destroyed entry counts as dead");
        Character* a = Place("A", "Alien", {1, 0, 0});
        Character* gone = Place("Gone", "Man2", {2, 0, 0});
        Character* spare = Place("Spare", "Alien", {3, 0, 0});
        SAWaitForTimeOrDeath* wait = waiter({a, gone}, true);
        Character* c = wait->GetComponent<Character>();
        HookUp({a, spare});
        Start({c});
        // Destroying the object empties its Ref in the list. That counts as a death, but A still
        // lives, so the wait for all goes on.
        engine::Destroy(gone->gameObject());
        Seconds(0.5);
        EXPECT_EQ(c->actionIndex, 0);
        Zap(a);
        // The zap falls between two frames, so this is the number of the last frame run. The next
        // frame sees both dead and the one after it ends the step, a difference of 2.
        int64_t zappedAt = FramesRun();
        EXPECT_EQ(FrameOf([c] { return c->actionIndex >= 1; }) - zappedAt, 2) << "one frame after the frame it saw all dead";
        for (Character* x : {a, spare, c}) x->gameObject()->SetActive(false);
    }
    {
        SCOPED_TRACE("any, a destroyed entry is the one taken off");
        // The living entry comes first, so the step has to pass over it and take off the second.
        Character* alive = Place("Alive", "Man2", {1, 0, 0});
        Character* gone = Place("Gone", "Man3", {2, 0, 0});
        SAWaitForTimeOrDeath* wait = waiter({alive, gone}, false);
        Character* c = wait->GetComponent<Character>();
        Start({c});
        engine::Destroy(gone->gameObject());
        Frames(3);
        EXPECT_EQ(c->actionIndex, 1);
        ASSERT_EQ(wait->deathsToWaitFor.size(), 1u);
        EXPECT_EQ(wait->deathsToWaitFor[0].Get(), alive);
    }
}

TEST_F(ScriptTest, DrawGunGivesAPistolHalfASecondLaterAndOnlyInItsOwnSpelling) {
    for (const char* anim : {"draw_gun", "Draw_Gun"}) {
        SCOPED_TRACE(anim);
        Character* c = Place("Gunman", "Alien");
        AddStep<SAChangeAnimation>(c)->animName = anim;
        auto* after = AddStep<CountingStep>(c);
        Start({c});
        Frame();
        EXPECT_EQ(after->runs, 0);
        Frame();
        EXPECT_EQ(after->runs, 1) << "one frame after the animation";
        // Two frames have run, so this makes 29, still before the pistol. Two more make 31: the
        // animation played in frame 1 and the pistol follows 30 frames later.
        Frames(HALF_SECOND - 3);
        EXPECT_EQ(Pistol(c), nullptr);
        Frames(2);
        EXPECT_EQ(Pistol(c) != nullptr, std::string(anim) == "draw_gun");
        c->gameObject()->SetActive(false);
    }
}

TEST_F(ScriptTest, ShootingBackWaitsForTheStartThenLosesTheLevel) {
    Character* shooter = Place("Shooter", "Man1");
    AddStep<SAShootPlayer>(shooter);
    Start({shooter});
    Seconds(1);
    EXPECT_FALSE(manager->isLose) << "the level has not started";
    manager->isStarted = true;
    Frame();
    EXPECT_TRUE(manager->isLose);
    // The loss popup comes about 2.5 s after the shot: still hidden at 2.4 s, shown by 2.6 s.
    Seconds(2.4);
    EXPECT_FALSE(GameLib::UIManager::IsSpecificUIShown("LosePopup"));
    Seconds(0.2);
    EXPECT_TRUE(GameLib::UIManager::IsSpecificUIShown("LosePopup"));
}

// A shot that comes after the level is decided must add no loss popup. Counting pushes through the
// menu event notices a second popup even if one is already shown.
TEST_F(ScriptTest, ShootingBackIsIgnoredOnceTheLevelIsDecided) {
    int losePopups = 0;
    GameLib::UIManager::EventOnMenuPushed.Add([&](GameLib::BaseUIMenu* menu) {
        losePopups += menu && menu->gameObject()->name.find("LosePopup") != std::string::npos;
    });
    {
        SCOPED_TRACE("after a loss");
        Character* shooter = Place("Shooter", "Man1");
        // The delay lets KillHuman lose the level first; the shot at 0.5 s then finds it lost.
        AddStep<SAShootPlayer>(shooter, 0.5f);
        Start({shooter});
        manager->isStarted = true;
        manager->KillHuman();
        Seconds(3);
        EXPECT_EQ(losePopups, 1);
    }
    {
        SCOPED_TRACE("after the last alien");
        // Clears the loss of the block above, so this one begins undecided; the popup count is
        // kept and has to stay at 1.
        manager->isLose = false;
        Character* alien = Place("Alien", "Alien", {2, 0, 0});
        Character* shooter = Place("Late", "Man2", {-2, 0, 0});
        // Ties the shot to the alien's death, so it falls after the last alien and not before.
        AddStep<SAWaitForTimeOrDeath>(shooter)->deathsToWaitFor = {engine::Ref<Character>(alien)};
        AddStep<SAShootPlayer>(shooter);
        Start({alien, shooter});
        Zap(alien);
        Seconds(3);
        // Index 2 proves that both steps ran; without it, an unchanged popup count could also mean
        // that no shot came.
        EXPECT_EQ(shooter->actionIndex, 2) << "it shot";
        EXPECT_EQ(losePopups, 1);
        EXPECT_TRUE(RunUntil([] { return GameLib::UIManager::IsSpecificUIShown("WinPopup") != nullptr; }, 600));
    }
}

// A "7" in the scene's name adds a shooting step to the end of a script that has steps. "Level
// 2.7" turns three steps into four and loses the level; "Level 2.6" keeps its three. A character
// without steps gets none.
TEST_F(ScriptTest, ShootingLevelsEndEveryScriptWithAShot) {
    for (const char* sceneName : {"Level 2.7", "Level 2.6"}) {
        SCOPED_TRACE(sceneName);
        bool shooting = std::string(sceneName).find('7') != std::string::npos;
        // The scene is made active before the characters are placed, because its name decides what
        // hooking up adds to their scripts.
        engine::SceneManager::SetActiveScene(engine::World::Current().CreateScene(sceneName));
        Character* scripted = Place("Scripted", "Man1");
        for (int i = 0; i < 3; ++i) AddStep<ScriptedAction>(scripted);
        Character* plain = Place("Plain", "Man2", {2, 0, 0});
        Start({scripted, plain});
        ASSERT_EQ(scripted->scriptedActions.size(), shooting ? 4u : 3u);
        EXPECT_EQ(dynamic_cast<SAShootPlayer*>(scripted->scriptedActions.back().Get()) != nullptr, shooting);
        EXPECT_EQ(scripted->scriptedActions.back()->startDelay, 0);
        EXPECT_TRUE(plain->scriptedActions.empty());
        manager->isStarted = true;
        Frames(5);
        EXPECT_EQ(manager->isLose, shooting);
        // Both flags go back, or the loss in "Level 2.7" would fail the check for "Level 2.6".
        manager->isLose = manager->isStarted = false;
        scripted->gameObject()->SetActive(false);
    }
}

// The step runs in the outer script but its object lies under the inner character, so the search
// upwards meets the inner one first. A human there is destroyed and the script goes on; a live
// alien is an authoring error: it stays, and the script ends.
TEST_F(ScriptTest, RemoveTakesTheNearestEnclosingCharacterButNeverALiveEnemy) {
    for (bool innerIsAlien : {false, true}) {
        SCOPED_TRACE(innerIsAlien ? "inner alien" : "inner human");
        engine::LogCapture log;
        Character* outer = Place("Outer", "Man1");
        engine::GameObject* innerObject = engine::GameObject::Create("Inner", outer->transform());
        GameLib::PrefabRef{innerIsAlien ? "Prefabs/Bodies/Alien" : "Prefabs/Bodies/Man2"}.Instantiate(innerObject->transform());
        Character* inner = innerObject->AddComponent<Character>();
        engine::GameObject* holder = engine::GameObject::Create("Holder", innerObject->transform());
        AddStepOn<SARemoveCharacter>(outer, holder);
        auto* after = AddStep<CountingStep>(outer);
        engine::Ref<Character> innerRef(inner);
        Start({outer, inner});
        Frames(3);
        EXPECT_EQ(!innerRef, !innerIsAlien);
        EXPECT_TRUE(outer->gameObject()->activeInHierarchy()) << "the runner is not the one removed";
        EXPECT_EQ(after->runs, innerIsAlien ? 0 : 1);
        EXPECT_EQ(log.Contains("script \"Outer\" step 0 SARemoveCharacter: character \"Inner\" is a live enemy"),
                  innerIsAlien);
        outer->gameObject()->SetActive(false);
    }
}
