#pragma once
// Places a mannequin from a scene file or template: builds it under its object in Awake
// (Mannequin::Build). An object that already has the bones (a clone of a built one) is left as
// it is.
//
// Scene fields: "variant" ("Human", "Alien", "Skeleton", "King"), "seed", "height", "build",
// "headSize", "skinTone", "shirt", "trousers" (colours; absent = the variant's or the seed's),
// "insideLayer" (layer of the skeleton inside, -1 for none), "state" (the animator state to
// start in; empty = Idle).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/characters/Mannequin.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class MannequinBuilder : public engine::Component {
public:
    MannequinLook look;
    int insideLayer = -1;
    std::string state;

    void Awake() override;
    SERIALIZE_FIELDS(MannequinBuilder, engine::Component);

    // The body renderer under this object, once built; null before.
    engine::SkinnedMeshRenderer* body() const;
    // A bone by name ("Spine.002"), found depth-first below this object; null when missing.
    engine::Transform* FindBone(std::string_view name) const;
};
