// Characters: the inside body each builds, the zap and its x-ray death, reactions of the
// characters nearby, the parasite, kings, ships, scripts and the shoot-the-player rule.
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "GameLib/TransformHelper.h"
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/scripts/SAShootPlayer.h"
#include "game/scripts/ScriptedAction.h"
#include "game/sound/SoundManager.h"
#include "game/ui/KingTalkScript.h"

using namespace gametest;
using GameLib::TransformHelper;

namespace {
// The search goes below the character at any depth and gives null when no object has the name, so
// a caller checks the result before using it.
engine::GameObject* Deep(Character* c, std::string_view name) {
    engine::Transform* t = TransformHelper::FindDeepChild(c->transform(), name);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

// Each row sets its flags between Place and HookUp, because Init, called from HookUp, picks and
// builds the inside body from them. A flag set after HookUp would come too late for these checks.
TEST_F(CharacterTest, InsideBodyFollowsWhatTheCharacterIs) {
    struct Case {
        const char* body;
        bool enemy, infected, ufo, king;
        std::string inside;  // name of the inside body's object
    };
    // The rows also fix which trait wins when several hold: Man3 is flagged both enemy and king
    // and must get KingInside, not AlienInside. In the King and Alien rows no flag is set, so the
    // body template alone decides.
    const Case cases[] = {
        {"Man1", false, false, false, false, "HumanInside"},
        {"LittleBoy", false, false, false, false, "LittleHumanInside"},
        {"Woman1", true, false, false, false, "AlienInside"},
        {"LittleGirl", true, true, false, false, "LittleHumanInside"},  // infection wins over the alien
        {"Man2", false, true, false, false, "HumanInside"},
        {"Ship", true, false, true, false, "UFOInside"},
        {"Ship", false, false, true, false, "Ship"},  // a harmless ship: a copy of its shell
        {"Man3", true, false, false, true, "KingInside"},
        {"King", false, false, false, false, "KingInside"},  // the body makes it a king
        {"Dog", false, false, false, false, "Dog"},
        {"Alien", false, false, false, false, "AlienInside"},  // an alien body makes it an enemy
    };
    for (const Case& c : cases) {
        // The rows share one test body, so the trace names the row in a failure message. A failed
        // ASSERT ends the whole test, and later rows do not run.
        SCOPED_TRACE(std::string(c.body) + " -> " + c.inside);
        Character* ch = Place("Person", c.body);
        ch->isEnemy = c.enemy;
        ch->isInfected = c.infected;
        ch->isUFO = c.ufo;
        ch->isKing = c.king;
        // A non-zero angle, so that the check on the inside's y rotation below can tell a turn
        // that was applied from one that was left out.
        ch->insideRotateAngle = 30;
        HookUp({ch});
        CharacterBody* inside = ch->myInside.Get();
        ASSERT_NE(inside, nullptr);
        // In the Dog row and the harmless Ship row the expected inside name is the template's own,
        // so the name cannot prove there are two bodies. Comparing the pointers does.
        EXPECT_NE(inside, ch->myOutside.Get());
        EXPECT_EQ(inside->gameObject()->name, c.inside);
        EXPECT_EQ(inside->transform()->parent(), ch->transform());
        // Normal mode keeps the inside on the Hidden layer and the shell on Visible. SetScanMode
        // at the end of the row must then move the shell to OutSide.
        EXPECT_EQ(Mesh(inside)->gameObject()->layer(), ConfigManager::Hidden);
        EXPECT_EQ(Mesh(ch->myOutside.Get())->gameObject()->layer(), ConfigManager::Visible);
        EXPECT_NEAR(inside->transform()->localEulerAngles().y, 30, 1e-3);
        EXPECT_FALSE(Mesh(inside)->castShadows);
        // The parasite depends on the infection flag alone: LittleGirl is an infected enemy, Man2
        // an infected human, and both must have one.
        EXPECT_EQ(ch->parasite() != nullptr, c.infected);
        if (c.infected) {
            EXPECT_EQ(ch->parasite()->transform()->parent()->gameObject()->name, "Head_end");
            EXPECT_NEAR(ch->parasite()->transform()->localScale().x, 0.24596f, 1e-5);
            EXPECT_EQ(Mesh(ch->parasite())->gameObject()->layer(), ConfigManager::Hidden);
        }
        ch->SetScanMode();
        EXPECT_EQ(Mesh(ch->myOutside.Get())->gameObject()->layer(), ConfigManager::OutSide);
        // The characters of all rows stand at the origin, so this one is switched off before the
        // next is placed.
        ch->gameObject()->SetActive(false);
    }
}

TEST_F(CharacterTest, InvisibleAlienWearsTheInvisibleShaderAndTurnsToThePlayerWhenItDies) {
    Character* ghost = Place("Ghost", "Alien", {2, 0, 0});
    Character* spare = Place("Spare", "Man1", {-2, 0, 0});
    ghost->isInVisitable = true;
    ghost->lookAtPlayerOnDead = true;
    // A second enemy: the count starts at 2 and the ghost's death leaves 1, so the level still has
    // an alien to find while the death plays out.
    spare->isEnemy = true;
    HookUp({ghost, spare});
    // Each material slot of the ghost's shell is checked, not just the first. The spare is the
    // control and must keep its usual shader.
    for (engine::Material* material : Mesh(ghost->myOutside.Get())->sharedMaterials())
        EXPECT_EQ(material->shaderName(), "Invisible");
    EXPECT_EQ(Mesh(spare->myOutside.Get())->sharedMaterials()[0]->shaderName(), "Lit");
    Zap(ghost);
    Seconds(1.55);
    // The ghost is at (2, 0, 0) and the rig at (0, 0, -6), so the direction is (-2, 0, -6), about
    // (-0.32, 0, -0.95) once normalized. A dot product above 0.999 allows an error of roughly 2.5
    // degrees.
    engine::Vector3 toPlayer = glm::normalize(rig->transform()->position() - ghost->transform()->position());
    EXPECT_GT(glm::dot(ghost->transform()->forward(), toPlayer), 0.999f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(ghost->myInside->transform()->localEulerAngles(), engine::Vector3(0), 1e-3f)))
        << "the flicker's random turn is undone";
}

// Follows one zap along a single clock. The waits add up to 0.9, 1.1, 1.55, 1.7, 4.3 and 4.75 s,
// and each check sits just before or after an expected change, so altering one wait shifts all the
// checks after it.
TEST_F(CharacterTest, ZappedAlienFlickersDiesAndItsNeighboursReact) {
    Character* alien = Place("Alien", "Man1", {0, 0, 0});
    Character* other = Place("OtherAlien", "Woman2", {1.5f, 0, 0});
    Character* human = Place("Human", "Man2", {-1.5f, 0, 0});
    alien->isEnemy = other->isEnemy = true;
    alien->startAnimName = other->startAnimName = human->startAnimName = "Idle";
    // Only the characters listed here are expected to react to this one's death. The list and the
    // escape route are filled in before HookUp, as authored data would be.
    alien->reactTo = {other, human};
    human->escapeRoute.resize(2);
    human->escapeRoute[0].position = {-1.5f, 0, 1};
    human->escapeRoute[1].position = {-6, 0, 1};
    HookUp({alien, other, human});
    ASSERT_EQ(manager->remainAliens, 2);
    int kills = 0;
    LevelManger::OnKillAlien.Add([&] { ++kills; });

    Zap(alien);
    // Reported in the frame of the zap; the body shows the shock at once.
    EXPECT_TRUE(alien->isDead);
    // No frame has run since the zap, so these checks hold only if the death routine reports the
    // kill before it first waits. The count goes from 2 to 1.
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(manager->remainAliens, 1);
    EXPECT_EQ(StateOf(alien->myInside.Get()), "elecrify_0");
    EXPECT_EQ(Mesh(alien->myOutside.Get())->gameObject()->layer(), ConfigManager::Visible);
    // The flicker starts with the shell in view: the inside already plays the shock, but its
    // renderer is still off.
    EXPECT_FALSE(Shown(alien->myInside.Get()));
    // The other alien drops its shell, draws its gun, faces the player; the gun shows 1 s later.
    EXPECT_FALSE(other->myOutside->gameObject()->activeSelf());
    EXPECT_EQ(Mesh(other->myInside.Get())->gameObject()->layer(), ConfigManager::Visible);
    EXPECT_EQ(StateOf(other->myInside.Get()), "draw_gun");
    engine::GameObject* gun = Deep(other, "Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->activeSelf());
    // The human ducks.
    EXPECT_EQ(StateOf(human->myOutside.Get()), "ducking");

    // The two waits bracket the gun's 1 s delay: still hidden at 0.9 s, shown at 1.1 s.
    Seconds(0.9);
    EXPECT_FALSE(gun->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(gun->activeSelf());
    EXPECT_EQ(StateOf(human->myOutside.Get()), "duck_loop") << "after the inside's ducking clip";

    // 1.5 s after the zap the flicker ends on the inside shown and the shell hidden.
    Seconds(0.45);
    EXPECT_TRUE(Shown(alien->myInside.Get()));
    EXPECT_FALSE(Shown(alien->myOutside.Get()));
    EXPECT_EQ(StateOf(human->myOutside.Get()), "male_move_run_front") << "0.5 s of ducking, 1 s, then the flight";
    Seconds(0.15);
    EXPECT_EQ(StateOf(alien->myInside.Get()), "electic_death");
    // Both bodies play the death clip, even though the shell is no longer drawn.
    EXPECT_EQ(StateOf(alien->myOutside.Get()), "electic_death");

    // 0.1 + 2.6 s of the death clip, the burst, 0.4 s, and it is gone.
    EXPECT_EQ(DeadEffects(), 0);
    // The clock goes from 1.7 to 4.3 s. The burst is due at 1.5 + 0.1 + 2.6 = 4.2 s and the alien
    // goes at 4.6 s, so here the effect exists and the alien is still active.
    Seconds(2.6);
    EXPECT_EQ(DeadEffects(), 1);
    EXPECT_TRUE(alien->gameObject()->activeSelf());
    Seconds(0.45);
    EXPECT_FALSE(alien->gameObject()->activeSelf());
    // The human ran its route (4.5 units at 6 per second) and vanished at its end.
    EXPECT_FALSE(human->gameObject()->activeSelf());
    // The end of the route is its last point, x = -6. A human who gets away is neither dead nor a
    // reason to lose the level.
    EXPECT_NEAR(human->transform()->position().x, -6, 1e-3);
    EXPECT_FALSE(human->isDead);
    EXPECT_FALSE(manager->isLose);
}

// The host is enemy and infected at once, so its zap takes one off the count like an alien's, but
// the host itself must survive as a human with a route to flee along.
TEST_F(CharacterTest, InfectedEnemyLosesItsParasiteAndLivesOnAsAHuman) {
    Character* host = Place("Host", "Woman1");
    Character* alien = Place("Alien", "Man1", {2, 0, 0});
    host->isEnemy = host->isInfected = alien->isEnemy = true;
    host->escapeRoute.resize(1);
    host->escapeRoute[0].position = {0, 0, 20};
    HookUp({host, alien});
    CharacterBody* parasite = host->parasite();
    ASSERT_NE(parasite, nullptr);

    Zap(host);
    EXPECT_EQ(manager->remainAliens, 1) << "the kill counts";
    EXPECT_EQ(parasite->transform()->parent(), nullptr) << "detached where it sat";
    EXPECT_EQ(StateOf(host->myOutside.Get()), "ducking");
    Frame();
    EXPECT_FALSE(host->isDead);
    // Clearing the enemy flag is what makes the second zap, at the end of the test, count as
    // shooting a human.
    EXPECT_FALSE(host->isEnemy);

    // Five passes of show and hide, then the burst; the host stays.
    int hides = 0;
    bool shown = Shown(parasite);
    // Counts changes from shown to hidden: shown, hidden, shown, hidden gives 2. The time limit
    // ends the loop if the parasite is never switched off, and the checks below then fail instead
    // of the test hanging.
    while (parasite->gameObject()->activeSelf() && engine::Time::time() < 5) {
        Frame();
        bool now = Shown(parasite);
        hides += shown && !now;
        shown = now;
    }
    EXPECT_EQ(hides, 5);
    EXPECT_FALSE(parasite->gameObject()->activeSelf());
    EXPECT_EQ(DeadEffects(), 1);
    EXPECT_TRUE(host->gameObject()->activeSelf());
    EXPECT_EQ(StateOf(host->myOutside.Get()), "duck_loop");
    // It reacted 0.66 s after the zap: half a second of ducking and one more before it flees.
    Seconds(0.75);
    EXPECT_EQ(StateOf(host->myOutside.Get()), "male_move_run_front");

    // Zapping it again is zapping a human.
    Zap(host);
    EXPECT_TRUE(manager->isLose);
    EXPECT_EQ(manager->remainAliens, 1);
}

// The level goes while its characters' routines run on the level manager and the zappables.
TEST_F(CharacterTest, RoutinesHostedElsewhereEndWhenTheirCharacterGoes) {
    Character* host = Place("Host", "Woman1");
    Character* human = Place("Human", "Man2", {2, 0, 0});
    Character* spare = Place("Spare", "Man3", {-2, 0, 0});
    host->isEnemy = host->isInfected = spare->isEnemy = true;
    host->reactTo = {human};
    human->escapeRoute.resize(1);
    HookUp({host, human, spare});
    Zap(host);
    Frames(3);
    // Without this check the final count of zero would prove nothing, as it would also hold if no
    // routine had started.
    ASSERT_GT(engine::RoutineScheduler::Current()->RunningCount(), 0u);
    // The zap detached the parasite, so destroying the host does not take it along and it must be
    // destroyed by itself. Its pointer is fetched first, while the host still exists.
    engine::GameObject* pest = host->parasite()->gameObject();
    for (engine::GameObject* gone : {host->gameObject(), human->gameObject(), pest}) engine::DestroyImmediate(gone);
    // Long enough for the flicker and the parasite's burst to have come due, so a routine that
    // outlived its character would have touched it by now.
    Seconds(4);
    EXPECT_EQ(engine::RoutineScheduler::Current()->RunningCount(), 0u);
    // The zap took the count from 2 to 1. Destroying the characters must not count as further
    // kills.
    EXPECT_EQ(manager->remainAliens, 1);
}

// The king's death bursts like an ordinary one, but the king must stay active. The guard keeps one
// enemy in the level meanwhile.
TEST_F(CharacterTest, KingKneelsAndStaysForTheWin) {
    Character* king = Place("King", "King");
    Character* guard = Place("Guard", "Man1", {2, 0, 0});
    king->isEnemy = guard->isEnemy = true;
    HookUp({king, guard});
    EXPECT_TRUE(king->isKing);
    EXPECT_TRUE(manager->isKingLevel);
    Zap(king);
    Seconds(1.7);
    EXPECT_EQ(StateOf(king->myInside.Get()), "king_down");
    // Now 6.7 s after the zap, well past the 4.6 s at which an ordinary alien is switched off.
    Seconds(5);
    EXPECT_EQ(DeadEffects(), 1);
    EXPECT_TRUE(king->gameObject()->activeSelf());
}

TEST_F(CharacterTest, KingTalkDataIsTheLinesAuthoredBesideTheKing) {
    Character* plain = Place("Guard", "Man1");
    EXPECT_FALSE(plain->KingTalkData().has_value());

    engine::GameObject* king = engine::ObjectIO::ReadObject(engine::Json::parse(R"({"name": "King", "components": [
        {"type": "Character", "isKing": true},
        {"type": "KingTalkScript", "talkData": {"steps": [{"content": "You found me."}, {"content": "Not for long!"}]}}]})"),
                                                            "king.json", {});
    ASSERT_NE(king, nullptr);
    // The lines come wrapped in a std::any. The pointer form of any_cast gives null for a wrong
    // type instead of throwing, and the pointer refers into this local, so it must stay alive
    // while talk is used.
    std::any lines = king->GetComponent<Character>()->KingTalkData();
    const TalkData* talk = std::any_cast<TalkData>(&lines);
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(talk->steps.size(), 2u);
    EXPECT_EQ(talk->steps[0].content, "You found me.");
    EXPECT_EQ(talk->steps[1].content, "Not for long!");
}

// Both kinds skip the death clip: the burst comes when the flicker ends at 1.5 s, and the target
// is gone 0.4 s later. The checks fall at 1.45, 1.55 and 2.0 s.
TEST_F(CharacterTest, ShipsAndSpaceCharactersBurstAtTheirCentreRightAfterTheFlicker) {
    for (bool ship : {true, false}) {
        SCOPED_TRACE(ship ? "ship" : "in space");
        Character* c = Place("Target", ship ? "Ship" : "Man1", {0, 0, 0});
        Character* spare = Place("Spare", "Man3", {3, 0, 0});
        c->isEnemy = spare->isEnemy = true;
        c->isUFO = ship;
        c->isInSpace = !ship;
        HookUp({c, spare});
        engine::Transform* centre = c->transformCenter();
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->gameObject()->name, "Spine.002");
        // Effects of the first pass may still be in the scene during the second, so the burst is
        // checked as a difference, not as a total.
        int before = DeadEffects();
        Zap(c);
        Seconds(1.45);
        EXPECT_EQ(DeadEffects(), before);
        Seconds(0.1);
        EXPECT_EQ(DeadEffects(), before + 1);
        EXPECT_NE(StateOf(c->myInside.Get()), "electic_death");
        Seconds(0.45);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        spare->gameObject()->SetActive(false);
    }
}

TEST_F(CharacterTest, CharacterWithoutBodiesIsSkippedSafely) {
    engine::GameObject* object = engine::GameObject::Create("Nobody");
    // Added directly rather than through Place, so no body template is put under the object and
    // there is no shell to find.
    Character* c = object->AddComponent<Character>();
    c->scriptedActions.emplace_back(object->AddComponent<ScriptedAction>());
    c->isEnemy = true;
    HookUp({c});
    EXPECT_EQ(c->myOutside.Get(), nullptr);
    EXPECT_NE(c->myInside.Get(), nullptr) << "the inside comes from the template";
    Frames(3);
    EXPECT_EQ(c->actionIndex, 0) << "no shell, no script";
    c->SetScanMode();
    // With no shell, Zap falls back to the inside body and its zappable, and the death must still
    // run to the end and switch the object off.
    Zap(c);
    Seconds(5);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(CharacterTest, EveryDeathPlaysTheKillSound) {
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sound->killCharacter = AudioClipInfo{engine::AssetRef<engine::AudioClip>("Audio/KillCharacter"), 0.9f};
    Character* alien = Place("Alien", "Man1", {0, 0, 0});
    Character* human = Place("Human", "Man2", {2, 0, 0});
    alien->isEnemy = true;
    HookUp({alien, human});
    Zap(alien);
    // Both zaps fall in the same frame, one on an alien and one on a human, so the first sound is
    // still playing and the second needs a source of its own.
    Zap(human);
    const auto& pool = sound->audioSources();
    ASSERT_EQ(pool.size(), 2u) << "the two deaths overlap";
    for (const auto& source : pool) {
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->clip, "Audio/KillCharacter");
    }
}

// Half a second is the answer for an unknown clip, a null animator and an animator that was given
// nothing to play. The known clip shows that a real length is used when there is one.
TEST_F(CharacterTest, AnimClipLengthFallsBackToHalfASecond) {
    Character* c = Place("Person", "Man1");
    HookUp({c});
    engine::Animator* animator = Anim(c->myInside.Get());
    EXPECT_FLOAT_EQ(Character::GetAnimClipLength(animator, "king_up"), 1.3f);
    EXPECT_FLOAT_EQ(Character::GetAnimClipLength(animator, "no_such_clip"), 0.5f);
    EXPECT_FLOAT_EQ(Character::GetAnimClipLength(nullptr, "king_up"), 0.5f);
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    EXPECT_FLOAT_EQ(Character::GetAnimClipLength(bare->AddComponent<engine::Animator>(), "king_up"), 0.5f);
}

TEST_F(CharacterTest, ScriptRunsItsStepsInOrderAndStopsAtDeath) {
    Character* c = Place("Walker", "Man1");
    for (int i = 0; i < 3; ++i) c->scriptedActions.emplace_back(c->gameObject()->AddComponent<ScriptedAction>());
    c->UpdateActionsList();
    ASSERT_EQ(c->scriptedActions.size(), 3u);
    HookUp({c});
    EXPECT_EQ(c->scriptedActions.size(), 3u) << "no shooting outside the levels named with a 7";
    Frame();
    // The index counts finished steps. After one frame it is 1, and after six it rests at 3, the
    // size of the list.
    EXPECT_EQ(c->actionIndex, 1) << "a step of the base kind takes one frame";
    Frames(5);
    EXPECT_EQ(c->actionIndex, 3) << "ran to its end";
    EXPECT_FALSE(manager->isLose);
}

class ShootingLevelTest : public CharacterTest {
protected:
    // The base constructor creates the scene, so the name with the 7 must be passed to it for the
    // characters' Init to see.
    ShootingLevelTest() : CharacterTest("Level 2.7") {}
};

// Neither character is flagged as an enemy: having a script is what earns the extra step. HookUp
// appends it, so the list grows from 3 to 4, and the authored steps must be added before that
// call.
TEST_F(ShootingLevelTest, ScriptedCharacterEndsItsScriptByShootingThePlayer) {
    Character* shooter = Place("Shooter", "Man1");
    for (int i = 0; i < 3; ++i) shooter->scriptedActions.emplace_back(shooter->gameObject()->AddComponent<ScriptedAction>());
    Character* idle = Place("Idle", "Woman1", {2, 0, 0});
    HookUp({shooter, idle});
    ASSERT_EQ(shooter->scriptedActions.size(), 4u);
    EXPECT_NE(dynamic_cast<SAShootPlayer*>(shooter->scriptedActions.back().Get()), nullptr);
    EXPECT_TRUE(idle->scriptedActions.empty()) << "a character without a script gets none";
    manager->isStarted = true;  // the shot waits for the level to start
    Frames(10);
    EXPECT_TRUE(manager->isLose);
}

// The zap comes after one frame, with the shot still ahead at index 3. An index below 3 after ten
// more frames means the script stopped before it. The shooter must be an enemy here, as zapping a
// human would itself lose the level.
TEST_F(ShootingLevelTest, ShooterZappedMidScriptNeverShoots) {
    Character* shooter = Place("Shooter", "Man1");
    Character* spare = Place("Spare", "Man2", {2, 0, 0});
    shooter->isEnemy = spare->isEnemy = true;
    for (int i = 0; i < 3; ++i) shooter->scriptedActions.emplace_back(shooter->gameObject()->AddComponent<ScriptedAction>());
    HookUp({shooter, spare});
    manager->isStarted = true;
    Frame();
    Zap(shooter);
    Frames(10);
    EXPECT_LT(shooter->actionIndex, 3);
    EXPECT_FALSE(manager->isLose);
}
