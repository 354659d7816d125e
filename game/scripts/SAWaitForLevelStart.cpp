/*
 * Holds the script for the delay, then polls the level manager's started flag once a frame.
 */
#include "game/scripts/SAWaitForLevelStart.h"

#include "engine/serial/TypeRegistry.h"
#include "game/core/LevelManger.h"

REGISTER_COMPONENT(SAWaitForLevelStart);

engine::Routine SAWaitForLevelStart::RunScriptedAction(Character*) {
    co_await engine::Seconds{startDelay};
    while (!LevelManger::I()->isStarted) co_await engine::NextFrame{};
}
