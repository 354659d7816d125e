#pragma once
// Names the parts of a character model for tools and content: its character and colliders.
#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}
class Character;

class CharacterModel : public engine::Component {
public:
    engine::Ref<Character> character;
    engine::Ref<engine::Collider> bodyCollider;
    engine::Ref<engine::Collider> headCollider;

    SERIALIZE_FIELDS(CharacterModel, engine::Component);
};
