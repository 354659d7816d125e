#include "game/characters/SAShootPlayer.h"

#include "engine/serial/TypeRegistry.h"
#include "game/core/LevelManger.h"

REGISTER_COMPONENT(SAShootPlayer);

engine::Routine SAShootPlayer::RunScriptedAction(Character*) {
    if (startDelay > 0) co_await engine::Seconds{startDelay};
    LevelManger::I()->KillHuman();
}
