#pragma once
// Sits on an object with a collider: a zap that hits the collider reaches the zappable's
// character through it. A zappable without a character belongs to a jammer. A zapped
// character's death routine runs on the zappable it was zapped through.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Character;

class Zappable : public engine::Component {
public:
    // The owning character (null for a jammer's zappable, or once the character is gone).
    ::Character* Character() const;
    void Init(::Character* character);

private:
    engine::Ref<::Character> _character;
};
