#pragma once
// A rescue point: once the game has booted it marks the level as a rescue level and puts a
// person, picked at random from ConfigManager's humans, floating in a pool of water. Fired by
// the rescue route, it drains the water, turns round and lets the person dance.
//
// Scene fields: "characterRotation".
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SerializeFields.h"
#include "game/core/Triggerable.h"

namespace engine {
class Transform;
}
class CharacterBody;

class RescuePosTrigger : public Triggerable {
public:
    static constexpr float PERSON_HEIGHT = 0.272f;  // above the point
    static constexpr float WATER_HEIGHT = 1.88f;
    static constexpr float DRAINED_HEIGHT = -3;  // world height of the drained water
    static constexpr float DRAIN_SECONDS = 0.5f;
    static constexpr float TURN_SECONDS = 0.3f;

    float characterRotation = 90;  // the person's local yaw

    void Trigger() override;
    void ResetTrigger() override {}  // a rescue is not undone

    CharacterBody* person() const;
    engine::Transform* waterProp() const;

    void Start() override;
    SERIALIZE_FIELDS(RescuePosTrigger, Triggerable);

private:
    engine::Routine CRSetUp();
    void Dance();

    engine::Ref<CharacterBody> _characterBody;
    engine::Ref<engine::Transform> water;
};
