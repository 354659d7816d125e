/*
 * Supplies what concrete steps build on: a default run of one frame, the delay field and the error
 * report. An error is both logged and remembered in a flag. The flag stays set until
 * TakeAuthoringError reads it, so a step must return after reporting rather than carry on.
 */
#include "game/scripts/ScriptedAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(ScriptedAction);

void ScriptedAction::SerializeFields(engine::Archive& a) { a.Field("startDelay", startDelay); }

engine::Routine ScriptedAction::RunScriptedAction(Character*) { co_await engine::NextFrame{}; }

bool ScriptedAction::CheckCharacterReady(const Character* inCharacter) {
    return inCharacter && inCharacter->IsReadyForScriptableAction();
}

void ScriptedAction::AuthoringError(const Character* inCharacter, std::string_view field, std::string_view problem) {
    _authoringError = true;
    // Without a character the step's own object still gives the scene, and the log shows "(none)"
    // and index -1.
    const engine::GameObject* where = inCharacter ? inCharacter->gameObject() : gameObject();
    const engine::Scene* scene = where->scene();
    engine::Log::Error("scene \"{}\": script \"{}\" step {} {}: {} {}; the script ends", scene ? scene->name() : "",
                       inCharacter ? inCharacter->gameObject()->name : "(none)",
                       inCharacter ? inCharacter->actionIndex : -1, TypeName(), field, problem);
}
