/*
 * Builds a level character from an outer body and a generated inner one, then runs its script, its
 * death and its reaction to other deaths. Init settles the kind flags first, because CreateInside
 * picks the inner body from them, and only then plays animations and starts the script. A zap
 * enters at CRDie, which reports the death, wakes the neighbours through React and either flickers
 * to the end or, with a parasite, turns the host into a living human. The routines share isDead,
 * isEnemy and the two body handles, and they read these again after a wait because anything may
 * have changed meanwhile.
 */
#include "game/characters/Character.h"

#include <glm/geometric.hpp>

#include "GameLib/GameHelper.h"
#include "GameLib/GameObjectExtension.h"
#include "GameLib/TransformHelper.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/ObjectIO.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/CharacterBody.h"
#include "game/core/ConfigManager.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/LevelManger.h"
#include "game/scripts/SAShootPlayer.h"
#include "game/scripts/ScriptedAction.h"
#include "game/sound/SoundManager.h"
#include "game/ui/KingTalkScript.h"

REGISTER_COMPONENT(Character);

using GameLib::GameObjectExtension;
using GameLib::TransformHelper;

namespace {
constexpr const char* CENTER_BONE = "Spine.002";
// World units within which CRMoveRoute counts a waypoint as reached, so the walker may turn to the
// next one slightly before standing on it.
constexpr float ARRIVAL_DISTANCE = 0.1f;
constexpr float ROTATION_PRECISION = 0.001f;

// Either body can be missing and a body can lack an animator, so callers test this one result
// instead of both.
engine::Animator* AnimOf(const CharacterBody* body) { return body ? body->animator() : nullptr; }

void SetLayer(const CharacterBody* body, int layer) {
    if (body) GameObjectExtension::SetLayerRecursively(body->gameObject(), layer);
}

engine::Transform* BodyTransform(const CharacterBody* body) { return body ? body->transform() : nullptr; }

// The player rig's position, when there is a rig.
bool PlayerPosition(engine::Vector3& out) {
    ILevelPlayer* rig = LevelManger::I()->player();
    if (!rig) return false;
    out = rig->component().transform()->position();
    return true;
}

// The quaternion is written w first, so (1, 0, 0, 0) is the identity and the effect appears
// unrotated.
void SpawnDeadEffect(engine::Vector3 at) {
    ConfigManager::I()->deadEffect.Instantiate(at, engine::Quaternion(1, 0, 0, 0));
}
}  // namespace

// Only authored settings are listed. isDead, myInside and currentCoroutine are runtime state,
// which Init and the routines set up anew.
void Character::SerializeFields(engine::Archive& a) {
    a.Field("isEnemy", isEnemy);
    a.Field("isKing", isKing);
    a.Field("isUFO", isUFO);
    a.Field("isInVisitable", isInVisitable);
    a.Field("isInfected", isInfected);
    a.Field("isAnimal", isAnimal);
    a.Field("lookAtPlayerOnDead", lookAtPlayerOnDead);
    a.Field("isInSpace", isInSpace);
    a.Field("insideRotateAngle", insideRotateAngle);
    a.Field("escapeRoute", escapeRoute);
    a.Field("reactTo", reactTo);
    a.Field("moveSpeed", moveSpeed);
    a.Field("myOutside", myOutside);
    a.Field("startExpression", startExpression);
    a.Field("startAnimName", startAnimName);
    a.Field("altAnimName", altAnimName);
    a.Field("animOffset", animOffset);
    a.Field("scriptedActions", scriptedActions);
    a.Field("actionIndex", actionIndex);
}

void Character::Awake() {
    _transformCenter = TransformHelper::FindDeepChild(transform(), CENTER_BONE);
    // A body assigned in the data wins. The search happens before Init puts the inside body below
    // this object, so it cannot pick that one up as the shell.
    if (!myOutside) myOutside = GetComponentInChildren<CharacterBody>(true);
}

engine::Transform* Character::transformCenter() const {
    // A body built in its own Awake may grow its bones after this character woke.
    if (!_transformCenter) _transformCenter = TransformHelper::FindDeepChild(transform(), CENTER_BONE);
    return _transformCenter.Get();
}

void Character::OnDisable() {
    // The reaction runs on the level manager, so StopAllCoroutines on this component does not
    // reach it and it has to be stopped on its host. The manager is asked for only while its
    // instance is valid.
    if (currentCoroutine && LevelManger::IsInstanceValid()) LevelManger::I()->StopCoroutine(currentCoroutine);
    StopAllCoroutines();
}

// The lines of the KingTalkScript beside this character; nothing when it has none.
std::any Character::KingTalkData() const {
    const KingTalkScript* script = GetComponent<KingTalkScript>();
    if (!script) return {};
    return script->talkData;
}

void Character::Init() {
    // Has to come before the inside's Play below, which would otherwise have no state name to
    // start in.
    if (altAnimName.empty()) altAnimName = startAnimName;
    CharacterBody* outside = myOutside.Get();
    // The body can promote the character to king, but a false flag on the body does not clear one
    // set in the data.
    if (outside && outside->isKing) isKing = true;
    if (isKing) LevelManger::I()->isKingLevel = true;
    isDead = false;
    if (outside) {
        // The animal test goes first, so a body marked both animal and alien sets only isAnimal.
        // An isEnemy that was already true stays true, which makes an enemy animal possible.
        if (outside->isAnimal)
            isAnimal = true;
        else if (outside->isAlien)
            isEnemy = true;
    }
    // Needs the king, animal and enemy flags settled above, and has to precede SetAnim, which
    // plays on the inside body as well.
    CreateInside();
    // Only the shell gets the invisible shader; the inside body keeps its own materials, so it can
    // still be seen through the scanner's view.
    if (isInVisitable && outside) {
        if (auto* mesh = outside->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
            for (engine::Material* material : mesh->materials())
                if (material) material->SetShader(ConfigManager::I()->shaderAlienInVisitable);
    }
    // Starts both bodies in the same state. The inside is then moved to altAnimName, so this order
    // matters when the two names differ.
    SetAnim(startAnimName);
    if (engine::Animator* inside = AnimOf(myInside.Get()); inside && !altAnimName.empty())
        inside->Play(altAnimName, 0, animOffset);
    if (outside) {
        SetLayer(outside, ConfigManager::OutSide);
        if (!scriptedActions.empty()) StartCoroutine(RunScriptedActions());
        outside->Init(this, false);
    }
    if (CharacterBody* inside = myInside.Get()) inside->Init(this, true);

    // Matches a 7 anywhere in the scene name, so names holding 7, 17 or 72 all qualify. The
    // shooting step goes at the end of the list, and a script still running reaches it because the
    // runner reads the list's size before each step. A character without a script gets no such
    // step.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->name().find('7') != std::string::npos && !scriptedActions.empty())
        scriptedActions.emplace_back(gameObject()->AddComponent<SAShootPlayer>());
}

// Chooses either a template or a live body to copy, then hides the result until a scan or a zap
// shows it. The first matching case wins: an infected ship gets a skeleton, not a ship. A friendly
// ship without an outside body falls through to the human skeleton.
void Character::CreateInside() {
    ConfigManager* config = ConfigManager::I();
    CharacterBody* outside = myOutside.Get();
    bool child = outside && outside->gameObject()->name.find("Little") != std::string::npos;
    const GameLib::PrefabRef& human = child ? config->humanChildInside : config->humanInside;
    const GameLib::PrefabRef* source = nullptr;
    const engine::GameObject* copyOf = nullptr;  // a live body to copy instead of a template
    if (isInfected)
        source = &human;
    else if (isUFO && isEnemy)
        source = &config->UFO;
    else if (isUFO && outside)
        copyOf = outside->gameObject();
    else if (isEnemy)
        source = &config->alienInside;
    else
        source = &human;
    // A tame animal is exempt from the king's body and shows a copy of its own shell. An animal
    // that is also an enemy follows the ordinary cases, so it gets an alien inside unless an
    // earlier case or the king rule applies.
    bool tameAnimal = isAnimal && !isEnemy;
    // The comma keeps both assignments under the if. Clearing copyOf is needed because the
    // instantiation below prefers a copy over a template, so a friendly ship that is king would
    // otherwise copy its shell.
    if (!tameAnimal && isKing) source = &config->kingInside, copyOf = nullptr;
    if (tameAnimal && outside) source = nullptr, copyOf = outside->gameObject();

    // One of the two pointers is set on each path to here, so source is dereferenced only when it
    // is not null.
    engine::GameObject* made = copyOf ? engine::Instantiate(copyOf, transform()) : source->Instantiate(transform());
    CharacterBody* inside = made ? made->GetComponent<CharacterBody>() : nullptr;
    myInside = inside;
    if (!inside) return;
    // Covers the whole subtree of the new body. The parasite is attached later and therefore needs
    // its own call below.
    GameObjectExtension::SetLayerRecursively(made, ConfigManager::Hidden);
    made->transform()->SetLocalEulerAngles({0, insideRotateAngle, 0});

    if (isInfected) {
        if (engine::GameObject* pest = config->parasiteInside.Instantiate()) {
            engine::Transform* head = TransformHelper::FindDeepChild(made->transform(), "Head_end");
            // Parenting comes before the local position, scale and angles, since those values are
            // relative to the head. Without a "Head_end" bone the parasite hangs on the body's
            // root.
            pest->transform()->SetParent(head ? head : made->transform(), true);
            pest->transform()->SetLocalPosition({-0.0035f, 0, 0.0197f});
            pest->transform()->SetLocalScale(engine::Vector3(0.24596f));
            pest->transform()->SetLocalEulerAngles({0, -10, 0});
            GameObjectExtension::SetLayerRecursively(pest, ConfigManager::Hidden);
            _parasite = pest->GetComponent<CharacterBody>();
        }
    } else if (isUFO) {
        made->transform()->SetLocalPosition({0, 0, 0});
    }
    if (auto* mesh = made->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) mesh->castShadows = false;
}

// Touches only the shell; the inside stays on whichever layer it already has, which is Hidden for
// a character that has not been zapped or provoked.
void Character::SetNormalMode() { SetLayer(myOutside.Get(), ConfigManager::Visible); }

void Character::SetScanMode() {
    // CRDie has put both bodies on the Visible layer for the flicker, and changing layers here
    // would hide the inside in the middle of it.
    if (isDead) return;
    SetLayer(myInside.Get(), ConfigManager::Hidden);
    SetLayer(myOutside.Get(), ConfigManager::OutSide);
}

void Character::SetAnim(const std::string& anim) {
    if (anim.empty()) return;
    for (CharacterBody* body : {myInside.Get(), myOutside.Get()})
        if (engine::Animator* animator = AnimOf(body)) animator->Play(anim, 0, animOffset);
}

void Character::StartStopTalking(bool talk) {
    for (CharacterBody* body : {myOutside.Get(), myInside.Get()})
        if (FaceControl* face = body ? body->face.Get() : nullptr) face->StartStopTalking(talk);
}

void Character::LookAtPlayer() {
    // RandomAngle leaves the bodies with arbitrary world rotations. Resetting their local rotation
    // first lets the turn of the root carry both of them to face the player. This also drops the
    // inside's insideRotateAngle. Without a rig the root keeps its heading.
    for (CharacterBody* body : {myInside.Get(), myOutside.Get()})
        if (body) body->transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    engine::Vector3 player;
    if (PlayerPosition(player)) transform()->LookAt(player);
}

void Character::RandomAngle() {
    // One angle is drawn for both bodies, so the inside and the shell stay aligned as the flicker
    // swaps them.
    engine::Quaternion turn = engine::EulerToQuat({0, float(engine::Random::Range(0, 360)), 0});
    for (CharacterBody* body : {myInside.Get(), myOutside.Get()})
        if (body) body->transform()->SetRotation(turn);
}

// Disables the renderers rather than the object, so the body's animator and routines keep running
// while it cannot be seen.
void Character::ShowRenderer(engine::Transform* parent, bool isShow) {
    if (!parent) return;
    for (engine::Renderer* renderer : parent->gameObject()->GetComponentsInChildren<engine::Renderer>())
        renderer->SetEnabled(isShow);
}

float Character::GetAnimClipLength(engine::Animator* animator, const std::string& clipName) {
    if (!animator) return DEFAULT_CLIP_LENGTH;
    return animator->GetClipLength(clipName).value_or(DEFAULT_CLIP_LENGTH);
}

void Character::UpdateActionsList() {
    scriptedActions.clear();
    for (ScriptedAction* step : gameObject()->GetComponentsInChildren<ScriptedAction>())
        scriptedActions.emplace_back(step);
}

// Routines hosted on other owners (the zapped Zappable, the level manager) outlive this
// character when its level is unloaded, so they hold it by handle and end once it is gone.

engine::Routine Character::CRDie() {
    engine::Ref<Character> self(this);
    // A step's side routines live on the step's own component, so stopping this character's
    // routines would leave them running after the death.
    for (const engine::Ref<ScriptedAction>& step : scriptedActions)
        if (ScriptedAction* s = step.Get()) s->StopAllCoroutines();
    OnDead.Invoke();
    SoundManager::Play(&SoundManager::killCharacter);
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(transform());

    bool wasEnemy = isEnemy;
    // Set before the death is reported and before React, so that a character listed in its own or
    // a victim's reactTo is skipped there. The script and the escape route also read this flag to
    // end themselves.
    isDead = true;
    LevelManger* manager = LevelManger::I();
    if (wasEnemy) {
        manager->KillAlien();
        manager->RemoveAlien();
    } else {
        manager->KillHuman();
    }

    CharacterBody* inside = myInside.Get();
    CharacterBody* outside = myOutside.Get();
    if (inside) {
        if (engine::Animator* animator = inside->animator()) animator->Play("elecrify_0", 0, 0);
        // The layer change is recursive and reaches the parasite while it is still attached to the
        // head. It has to happen before the parasite is detached below, or the parasite would stay
        // on the Hidden layer.
        SetLayer(inside, ConfigManager::Visible);
        inside->gameObject()->SetActive(true);
    }
    if (outside) {
        if (engine::Animator* animator = outside->animator()) animator->Play("elecrify_0", 0, 0);
        SetLayer(outside, ConfigManager::Visible);
    }
    // Both bodies are now on the Visible layer, so the inside is blanked until the first flicker
    // phase. This also blanks an attached parasite, which CRParasite switches on again.
    ShowRenderer(BodyTransform(inside), false);
    React();

    if (CharacterBody* pest = _parasite.Get()) {
        StartCoroutine(RunDucking(outside));
        StartCoroutine(RunDucking(inside));
        ShowRenderer(BodyTransform(inside), false);
        // Detached with its world pose kept, so hiding or moving the host no longer affects the
        // parasite and it can burst where it sat.
        pest->transform()->SetParent(nullptr, true);
        co_await engine::NextFrame{};
        if (!self) co_return;
        // The host lives on as a human: zapping it again loses the level.
        isDead = false;
        // Both flags have to be cleared before RunOnReact starts: it returns at once for a dead
        // character and makes an enemy draw a gun, whereas the host should duck and flee.
        isEnemy = false;
        manager = LevelManger::I();
        manager->StartCoroutine(CRParasite());
        co_await engine::Seconds{PARASITE_REACT_DELAY};
        if (!self) co_return;
        // Kept in currentCoroutine so that OnDisable can stop it on the manager.
        currentCoroutine = LevelManger::I()->StartCoroutine(RunOnReact());
        co_return;
    }

    // The x-ray flicker: fifteen phases of 0.1 s ending on the inside shown.
    auto showInside = [&](bool shown) {
        RandomAngle();
        ShowRenderer(BodyTransform(myInside.Get()), shown);
        ShowRenderer(BodyTransform(myOutside.Get()), !shown);
    };
    co_await engine::Seconds{FLICKER_STEP};
    if (!self) co_return;
    // Each pass shows the inside, the shell and the inside again. The last phase of one pass and
    // the first of the next both show the inside, so it stays for 0.2 s but at a new angle. With
    // the opening wait this takes 0.1 + 5 × 0.2 + 4 × 0.1 = 1.5 s.
    for (int pass = 0; pass < FLICKER_PASSES; ++pass) {
        showInside(true);
        co_await engine::Seconds{FLICKER_STEP};
        if (!self) co_return;
        showInside(false);
        co_await engine::Seconds{FLICKER_STEP};
        if (!self) co_return;
        showInside(true);
        // The last pass skips its closing wait, so the death clip follows directly on the final
        // phase.
        if (pass + 1 < FLICKER_PASSES) {
            co_await engine::Seconds{FLICKER_STEP};
            if (!self) co_return;
        }
    }
    if (lookAtPlayerOnDead) LookAtPlayer();

    // Ships and characters in space have no falling clip and go straight to the burst. The others
    // wait 0.1 + 2.6 = 2.7 s more, which puts their disappearance about 4.6 s after the zap
    // against 1.9 s here.
    if (!isUFO && !isInSpace) {
        const char* death = isKing ? "king_down" : "electic_death";
        for (CharacterBody* body : {myInside.Get(), myOutside.Get()})
            if (engine::Animator* animator = AnimOf(body)) animator->CrossFadeInFixedTime(death, DEATH_FADE, 0);
        co_await engine::Seconds{FLICKER_STEP};
        if (!self) co_return;
        co_await engine::Seconds{DEATH_HOLD};
        if (!self) co_return;
    }
    // The burst follows the bone rather than the root, since an animation can carry the body away
    // from its root. The root is the fallback when the skeleton has no such bone.
    engine::Transform* center = transformCenter();
    SpawnDeadEffect((center ? center : transform())->position());
    co_await engine::Seconds{BURST_DELAY};
    if (!self) co_return;
    // A king stays for the win sequence, which hides it itself.
    if (!isKing) gameObject()->SetActive(false);
}

engine::Routine Character::CRParasite() {
    // The handle is copied before the first wait, and ShowRenderer is static, so nothing of the
    // character is used afterwards. The flicker can finish even if the host is gone, and needs to
    // check only the parasite.
    engine::Ref<CharacterBody> pest = _parasite;
    co_await engine::Seconds{FLICKER_STEP};
    for (int pass = 0; pass < FLICKER_PASSES; ++pass) {
        if (!pest) co_return;
        ShowRenderer(pest->transform(), true);
        co_await engine::Seconds{FLICKER_STEP};
        if (!pest) co_return;
        ShowRenderer(pest->transform(), false);
        co_await engine::Seconds{FLICKER_STEP};
        if (!pest) co_return;
        ShowRenderer(pest->transform(), true);
        if (pass + 1 < FLICKER_PASSES) co_await engine::Seconds{FLICKER_STEP};
    }
    if (!pest) co_return;
    SpawnDeadEffect(pest->transform()->position());
    pest->gameObject()->SetActive(false);
}

void Character::React() {
    for (const engine::Ref<Character>& ref : reactTo) {
        Character* other = ref.Get();
        // Characters that have fled are inactive and are skipped here together with the dead ones.
        if (!other || !other->gameObject()->activeInHierarchy() || other->isDead) continue;
        // Ends the script and any ducking or escape on that character's own component, so they do
        // not play animations against the reaction.
        other->StopAllCoroutines();
        other->currentCoroutine = LevelManger::I()->StartCoroutine(other->RunOnReact());
    }
}

// An enemy sheds its shell, faces the player and shows its gun after a second. Anyone else ducks,
// or floats in fear when in space, and then flees if there is an escape route. Bodies are fetched
// again after each wait because the earlier pointers may no longer be valid.
engine::Routine Character::RunOnReact() {
    engine::Ref<Character> self(this);
    if (isDead) co_return;
    CharacterBody* outside = myOutside.Get();
    CharacterBody* inside = myInside.Get();
    if (isEnemy) {
        // The alien drops its disguise and draws its gun.
        if (outside) {
            if (engine::Animator* animator = outside->animator()) animator->Play("draw_gun");
            outside->gameObject()->SetActive(false);
        }
        if (inside) {
            SetLayer(inside, ConfigManager::Visible);
            if (engine::Animator* animator = inside->animator()) animator->Play("draw_gun");
        }
        engine::Vector3 player;
        if (PlayerPosition(player)) transform()->LookAt(player);
        co_await engine::Seconds{REACT_DELAY};
        // A zap during the wait sets isDead, and the gun then stays hidden.
        if (!self || isDead) co_return;
        if (CharacterBody* body = myInside.Get())
            if (engine::Transform* gun = TransformHelper::FindDeepChild(body->transform(), "Gun"))
                gun->gameObject()->SetActive(true);
        co_return;
    }

    engine::Animator* shell = AnimOf(outside);
    if (isInSpace) {
        if (shell) shell->CrossFadeInFixedTime("floating_fear", REACT_FADE);
    } else if (shell) {
        shell->CrossFadeInFixedTime("ducking", REACT_FADE);
        if (engine::Animator* body = AnimOf(inside)) {
            // The wait is measured on the inside's animator although the shell plays the clip. A
            // missing clip counts as 0.5 s, so the flight then begins 0.5 + 1 = 1.5 s after the
            // reaction. Without an inside animator the loop starts at once.
            co_await engine::Seconds{GetAnimClipLength(body, "ducking")};
            if (!self) co_return;
        }
        if (engine::Animator* again = AnimOf(myOutside.Get())) again->Play("duck_loop");
    }
    co_await engine::Seconds{REACT_DELAY};
    if (!self) co_return;
    // CRMoveRoute reads the first waypoint without checking, so an empty route must not get past
    // this test.
    if (!isDead && !escapeRoute.empty()) {
        // Started on this component rather than the manager, so a later React or OnDisable can
        // stop it together with the character's other routines.
        StartCoroutine(CRMoveRoute());
        if (engine::Animator* animator = AnimOf(myOutside.Get())) animator->Play("male_move_run_front");
    }
}

engine::Routine Character::RunDucking(CharacterBody* body) {
    // The body is held by handle across the wait, so one destroyed meanwhile is skipped instead of
    // being used.
    engine::Ref<CharacterBody> target(body);
    if (!body || !body->animator()) co_return;
    body->animator()->Play("ducking");
    if (engine::Animator* inside = AnimOf(myInside.Get())) co_await engine::Seconds{GetAnimClipLength(inside, "ducking")};
    if (CharacterBody* still = target.Get())
        if (engine::Animator* animator = still->animator()) animator->Play("duck_loop");
}

engine::Routine Character::CRMoveRoute() {
    engine::Transform* self = transform();
    engine::Vector3 previous = self->position();
    size_t index = 0;
    engine::Vector3 goal = escapeRoute[0].position;
    engine::Quaternion goalRotation = engine::EulerToQuat(escapeRoute[0].eulerAngles);
    bool moving = true;
    while (moving) {
        // Distance alone is enough unless the waypoint also asks for its rotation to be matched,
        // in which case the walker does not advance until both hold.
        if (glm::distance(self->position(), goal) < ARRIVAL_DISTANCE &&
            (!escapeRoute[index].waitForRotateComplete ||
             GameLib::GameHelper::IsApproximate(self->rotation(), goalRotation, ROTATION_PRECISION))) {
            ++index;
            if (index < escapeRoute.size()) {
                goal = escapeRoute[index].position;
                goalRotation = engine::EulerToQuat(escapeRoute[index].eulerAngles);
                // Fires as the walk toward this waypoint begins, not when it is reached.
                escapeRoute[index].Trigger();
            } else {
                moving = false;
            }
        }
        engine::Vector3 position = self->position();
        engine::Vector3 toGoal = goal - position;
        float step = moveSpeed * engine::Time::deltaTime();
        float left = glm::length(toGoal);
        // The step is cut to the distance left so the walker does not overshoot. At speed 6 and a
        // 0.02 s frame it moves 0.12: from 0.5 away it advances 0.12, from 0.11 away it lands on
        // the goal. The test for zero avoids dividing by it.
        engine::Vector3 next = left <= step || left == 0 ? goal : position + toGoal / left * step;
        self->SetPosition(next);
        // Standing still gives no heading; the last one stays.
        if (glm::distance(next, previous) > 1e-6f) self->LookAt(next + (next - previous));
        previous = next;
        if (moving) {
            if (isDead) co_return;
            co_await engine::NextFrame{};
        }
    }
    // The character leaves the level alive: isDead stays false and no death is reported to the
    // level manager.
    gameObject()->SetActive(false);
    co_await engine::NextFrame{};
}

engine::Routine Character::RunScriptedActions() {
    std::vector<bool> started;  // step indices whose first run is logged
    // Overwrites the stored index, so the script starts from the first step.
    actionIndex = 0;
    // The index is a public member and is read again on each round, so a step can redirect the
    // script. As the increment follows, setting it to 1 continues with step 2.
    while (actionIndex >= 0 && actionIndex < int(scriptedActions.size())) {
        size_t index = size_t(actionIndex);
        // A copy of the handle, because the list may grow while the step is awaited and a
        // reference into it could dangle.
        engine::Ref<ScriptedAction> step = scriptedActions[index];
        if (ScriptedAction* s = step.Get()) {
            if (started.size() <= index) started.resize(index + 1);
            if (!started[index]) {
                started[index] = true;
                engine::Log::Info("script \"{}\" runs {} {}", gameObject()->name, index, s->TypeName());
            }
            // A child of this runner; the step's side routines run on the step's own component.
            co_await s->RunScriptedAction(this);
            // The step may have been destroyed while it ran, so the handle is tested again. A
            // reported authoring error ends the whole script, whereas an empty entry in the list
            // is merely passed over.
            if (step && step->TakeAuthoringError()) co_return;
        }
        if (isDead) co_return;
        ++actionIndex;
    }
}
