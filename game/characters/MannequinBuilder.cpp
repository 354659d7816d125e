/*
 * Builds a mannequin under its own object when the component awakes, from a look filled in by the
 * archive. The fields must be read before Awake, which passes them to Mannequin::Build and then
 * starts the requested state. Afterwards body and FindBone look the results up by name in the
 * object tree and store no pointers, so they also work on a clone that was copied with its bones.
 */
#include "game/characters/MannequinBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(MannequinBuilder);

namespace {
// Goes through a child's whole subtree before its next sibling, so the first match in depth-first
// order wins. The starting object itself is not compared.
engine::Transform* FindBelow(const engine::GameObject& object, std::string_view name) {
    for (const auto& child : object.children()) {
        if (child->name == name) return child->transform();
        if (engine::Transform* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

// An optional colour is written only when set, and read only when present.
void OptionalColor(engine::Archive& archive, const char* key, std::optional<engine::Color>& color) {
    if (archive.IsReading()) {
        // Reading goes through a local value, so a missing key leaves the colour as it was. An
        // unset colour then stays unset, and Resolve can choose it.
        engine::Color value;
        if (archive.Field(key, value)) color = value;
    } else if (color) {
        archive.Field(key, *color);
    }
}
}  // namespace

void MannequinBuilder::SerializeFields(engine::Archive& archive) {
    archive.Field("variant", look.variant);
    archive.Field("seed", look.seed);
    archive.Field("height", look.height);
    archive.Field("build", look.build);
    archive.Field("headSize", look.headSize);
    OptionalColor(archive, "skinTone", look.skinTone);
    OptionalColor(archive, "shirt", look.shirt);
    OptionalColor(archive, "trousers", look.trousers);
    archive.Field("insideLayer", insideLayer);
    archive.Field("state", state);
}

void MannequinBuilder::Awake() {
    // A second build would add another set of bones. Returning here also skips Play, so a clone
    // isn't put into the start state again.
    if (transform()->Find(Mannequin::BONE_NAMES[Mannequin::ROOT])) return;
    MannequinParts parts = Mannequin::Build(look, *gameObject(), insideLayer);
    // Play comes after Build, which has given the animator its states and bound it to the bones.
    if (!state.empty()) parts.animator->Play(state);
}

engine::SkinnedMeshRenderer* MannequinBuilder::body() const {
    engine::Transform* object = transform()->Find("Body");
    return object ? object->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

engine::Transform* MannequinBuilder::FindBone(std::string_view name) const { return FindBelow(*gameObject(), name); }
