/*
 * Registers the step and runs it as a plain delay.
 */
#include "game/scripts/SAWaitForTrigger.h"

#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(SAWaitForTrigger);

engine::Routine SAWaitForTrigger::RunScriptedAction(Character*) { co_await engine::Seconds{startDelay}; }
