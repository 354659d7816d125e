/*
 * Registers the component and serializes its one field, the mesh reference MeshRenderer draws
 * from.
 */
#include "engine/render/MeshFilter.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(MeshFilter);

void MeshFilter::SerializeFields(Archive& archive) { archive.Field("mesh", _mesh); }

}  // namespace engine
