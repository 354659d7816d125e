/*
 * Saves the mask's one setting and registers the component; nothing is clipped here.
 */
#include "engine/ui/Mask.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

void Mask::SerializeFields(Archive& archive) { archive.Field("showMaskGraphic", showMaskGraphic); }

REGISTER_COMPONENT(Mask);

}  // namespace engine
