#pragma once
// One body of a character, on the root of the body model: the visible shell outside or the
// x-ray body inside. Holds the model's animator, its face and its zap colliders.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}
class Character;
class FaceControl;
class Zappable;

class CharacterBody : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;  // the animator beside it when unset
    engine::Ref<FaceControl> face;       // added by InitFace
    bool isAnimal = false, isAlien = false, isKing = false;  // what this model is
    std::vector<engine::Ref<Zappable>> zappables;
    bool useFace = true;

    // Binds the body to its character: an outside human body gets a face, every zappable
    // learns its character.
    void Init(Character* character, bool isInside);
    void InitFace();
    // Animation event of the talking clips: non-zero starts talking, zero stops.
    void StartTalking(int start);

    Character* character() const { return _characterScript.Get(); }
    // `anim`, or the animator beside the body; null when there is none.
    engine::Animator* animator() const;

    SERIALIZE_FIELDS(CharacterBody, engine::Component);

private:
    engine::Ref<Character> _characterScript;
};
