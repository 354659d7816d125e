/*
 * Start looks up the Character on the same object and launches Attach, which waits for the shell,
 * creates the configured item under a finger bone and listens for the holder's death. That
 * listener releases the item to physics, and OnDestroy removes it from the character.
 */
#include "game/tools/BangBieuTinh.h"

#include "GameLib/TransformHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterBody.h"
#include "game/core/ConfigManager.h"
#include "game/core/GameManager.h"
#include "game/core/HoldItemInfo.h"

REGISTER_COMPONENT(BangBieuTinh);

void BangBieuTinh::Serialize(engine::Archive& a) {
    a.Field("type", type);
    a.Field("isLeftHand", isLeftHand);
}

void BangBieuTinh::Start() {
    _character = GetComponent<Character>();
    StartCoroutine(Attach());
}

void BangBieuTinh::OnDestroy() {
    if (Character* holder = _character.Get()) holder->OnDead.Remove(_onDead);
}

engine::Routine BangBieuTinh::Attach() {
    while (_character && !(_character->myOutside && GameManager::isLoaded)) co_await engine::NextFrame{};
    Character* holder = _character.Get();
    if (!holder) co_return;

    const char* boneName = isLeftHand ? "Finger.L" : "Finger.R";
    engine::Transform* hand = GameLib::TransformHelper::FindDeepChild(holder->myOutside->transform(), boneName);
    const HoldItemInfo* info = nullptr;
    for (const HoldItemInfo& entry : ConfigManager::I()->configHoldItems)
        if (entry.type == type) {
            info = &entry;
            break;
        }
    if (!hand || !info) {
        engine::Log::Error("BangBieuTinh: '{}' has no {} or no held item of type {}", holder->name(), boneName, int(type));
        co_return;
    }
    // Made as a child of the finger bone, so the configured offset and angle are relative to the
    // hand.
    engine::GameObject* made = info->obj.Instantiate(hand);
    if (!made) co_return;
    made->transform()->SetLocalPosition(info->offset);
    made->transform()->SetLocalEulerAngles(info->angle);
    // Kinematic while held, or gravity and collisions would pull the item away from the hand.
    if (auto* body = made->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    _item = made;

    engine::Ref<engine::GameObject> dropped = made;
    _onDead = holder->OnDead.Add([dropped] {
        engine::GameObject* item = dropped.Get();
        if (!item) return;
        // Keeping the world pose makes the item fall from where the hand was.
        item->transform()->SetParent(nullptr, true);
        if (auto* body = item->GetComponent<engine::Rigidbody>()) body->isKinematic = false;
    });
}
