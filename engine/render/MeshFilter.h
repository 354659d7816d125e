#pragma once
// The mesh a MeshRenderer on the same object draws.
//
// Scene field: "mesh": a built-in primitive ("Cube", "Sphere", "Capsule", "Cylinder",
// "Plane", "Quad") or the resource path of a mesh the game registered ("Meshes/Body").
#include <string>

#include "engine/core/Component.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    Mesh* sharedMesh() const { return _mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }
    void SetSharedMesh(std::string nameOrPath) { _mesh = AssetRef<Mesh>(std::move(nameOrPath)); }

    SERIALIZE_FIELDS(MeshFilter, Component);

private:
    AssetRef<Mesh> _mesh;
};

}  // namespace engine
