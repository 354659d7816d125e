/*
 * Sets up a rescue scene in a coroutine begun in Start, then plays it out when triggered. The
 * set-up keeps handles to the person's body and the water, and these decide what a trigger does:
 * with water present it drains first and the dance follows on completion, otherwise the dance
 * starts directly. Either handle may be empty, so each is checked before use.
 */
#include "game/props/RescuePosTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/FaceControl.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManger.h"

REGISTER_COMPONENT(RescuePosTrigger);

void RescuePosTrigger::SerializeFields(engine::Archive& a) { a.Field("characterRotation", characterRotation); }

CharacterBody* RescuePosTrigger::person() const { return _characterBody.Get(); }

engine::Transform* RescuePosTrigger::waterProp() const { return water.Get(); }

void RescuePosTrigger::Start() { StartCoroutine(CRSetUp()); }

engine::Routine RescuePosTrigger::CRSetUp() {
    while (!GameManager::isLoaded) co_await engine::NextFrame{};
    LevelManger::I()->isRescue = true;

    ConfigManager* config = ConfigManager::I();
    engine::Transform* point = transform();
    if (config->humans.empty()) {
        engine::Log::Error("RescuePosTrigger '{}': ConfigManager has no humans to rescue", gameObject()->name);
    } else {
        const GameLib::PrefabRef& pick = config->humans[size_t(engine::Random::Range(0, int(config->humans.size())))];
        // The person goes under the point's own parent, beside the point rather than below it.
        engine::GameObject* person = pick.Instantiate(point->position() + engine::Vector3(0, PERSON_HEIGHT, 0),
                                                      point->rotation(), point->parent());
        CharacterBody* body = person ? person->GetComponentInChildren<CharacterBody>(true) : nullptr;
        if (!body) {
            engine::Log::Error("RescuePosTrigger '{}': the template '{}' has no CharacterBody", gameObject()->name,
                               pick.path);
        } else {
            _characterBody = body;
            // Sets the whole local rotation, so pitch and roll from the template become zero.
            body->transform()->SetLocalEulerAngles({0, characterRotation, 0});
            if (engine::Animator* animator = body->animator()) animator->Play("floating");
            auto* face = body->gameObject()->AddComponent<FaceControl>();
            body->face = face;
            face->Init2(body);
        }
    }
    // Reached even when no person could be made, so the water does not depend on the person.
    if (engine::GameObject* pool = config->recuseWater.Instantiate(point)) {
        water = pool->transform();
        pool->transform()->SetPosition(point->position() + engine::Vector3(0, WATER_HEIGHT, 0));
    }
}

void RescuePosTrigger::Trigger() {
    engine::Transform* pool = water.Get();
    if (!pool) {
        // Fired before the set-up (or without a water prop): the person dances at once.
        Dance();
        return;
    }
    engine::Ref<RescuePosTrigger> self = this;
    // The goal is an absolute height: for a point at y = 0 the water sinks from 1.88 to -3, which
    // is 4.88 units in half a second.
    engine::Tweens::MoveY(pool, DRAINED_HEIGHT, DRAIN_SECONDS).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (RescuePosTrigger* rescue = self.Get()) rescue->Dance();
    });
}

void RescuePosTrigger::Dance() {
    // The goal is a fixed rotation, not an added half turn, so triggering again does not turn the
    // point back. The turn and the cross-fade below start together and last equally long.
    engine::Tweens::RotateQuaternion(transform(), engine::EulerToQuat({0, 180, 0}), TURN_SECONDS)
        .SetEase(engine::Ease::Linear);
    // Without a person the point still turns, and only the animation is left out.
    if (CharacterBody* body = _characterBody.Get())
        if (engine::Animator* animator = body->animator()) animator->CrossFadeInFixedTime("female_act_dance_01", TURN_SECONDS);
}
