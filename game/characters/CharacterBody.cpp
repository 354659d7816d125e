/*
 * Ties one body model to its character and passes calls between them. Init stores the owner, may
 * add a face, then hands the owner on to the zap colliders; talking events from the clips travel
 * the other way, up to the owner. An event that arrives before Init finds no owner and is dropped.
 */
#include "game/characters/CharacterBody.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"
#include "game/characters/FaceControl.h"
#include "game/characters/Zappable.h"

REGISTER_COMPONENT(CharacterBody);
REGISTER_ANIMATION_EVENT(CharacterBody, StartTalking);

void CharacterBody::SerializeFields(engine::Archive& a) {
    a.Field("anim", anim);
    a.Field("isAnimal", isAnimal);
    a.Field("isAlien", isAlien);
    a.Field("isKing", isKing);
    a.Field("zappables", zappables);
    a.Field("useFace", useFace);
}

engine::Animator* CharacterBody::animator() const {
    if (engine::Animator* own = anim.Get()) return own;
    return GetComponent<engine::Animator>();
}

void CharacterBody::Init(Character* character, bool isInside) {
    // Stored first because InitFace reads it back through character().
    _characterScript = character;
    CharacterBody* outside = character ? character->myOutside.Get() : nullptr;
    // The renderer is looked up under the character's myOutside, not under this body, because
    // FaceControl::Init paints on that mesh.
    if (!isInside && character && !character->isAnimal && !isAlien && useFace && outside &&
        outside->GetComponentInChildren<engine::SkinnedMeshRenderer>(true))
        InitFace();
    for (const engine::Ref<Zappable>& zappable : zappables)
        if (Zappable* z = zappable.Get()) z->Init(character);
}

void CharacterBody::InitFace() {
    FaceControl* control = gameObject()->AddComponent<FaceControl>();
    face = control;
    control->Init(character());
}

void CharacterBody::StartTalking(int start) {
    if (Character* owner = character()) owner->StartStopTalking(start != 0);
}
