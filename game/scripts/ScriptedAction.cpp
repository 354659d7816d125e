#include "game/characters/ScriptedAction.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(ScriptedAction);

void ScriptedAction::SerializeFields(engine::Archive& a) { a.Field("startDelay", startDelay); }

engine::Routine ScriptedAction::RunScriptedAction(Character*) { co_await engine::NextFrame{}; }

bool ScriptedAction::CheckCharacterReady(const Character* inCharacter) {
    return inCharacter && inCharacter->IsReadyForScriptableAction();
}
