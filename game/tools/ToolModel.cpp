/*
 * Runs the registration from every model's Awake; repeated calls rebuild nothing still alive.
 */
#include "game/tools/ToolModel.h"

#include "engine/serial/TypeRegistry.h"
#include "game/tools/ToolArt.h"

REGISTER_COMPONENT(ToolModel);

void ToolModel::Awake() { ToolArt::RegisterAll(); }
