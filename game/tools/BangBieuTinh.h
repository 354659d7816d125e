#pragma once
// Puts a held item (a sign, a pistol) into its character's hand once the character's shell
// exists, and lets it fall when the holder dies.
//
// Scene fields: "type", "isLeftHand".
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/HoldItemType.h"

namespace engine {
class GameObject;
}
class Character;

class BangBieuTinh : public engine::Component {
public:
    HoldItemType type = HoldItemType::BangBieuTinh;
    bool isLeftHand = false;

    // The item in the hand (or dropped); null before it is attached.
    engine::GameObject* item() const { return _item.Get(); }

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

private:
    engine::Routine Attach();

    engine::Ref<Character> _character;
    engine::Ref<engine::GameObject> _item;
    engine::EventHandle _onDead;
};
