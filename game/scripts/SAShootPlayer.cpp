/*
 * Waits out the delay, polls once a frame for the level start, then has the level manager kill the
 * human if the shooter still lives.
 */
#include "game/scripts/SAShootPlayer.h"

#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"
#include "game/core/LevelManger.h"

REGISTER_COMPONENT(SAShootPlayer);

engine::Routine SAShootPlayer::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> shooter(inCharacter);
    co_await engine::Seconds{startDelay};
    while (!LevelManger::I()->isStarted) co_await engine::NextFrame{};
    if (!shooter || shooter->isDead) co_return;
    LevelManger::I()->KillHuman();
}
