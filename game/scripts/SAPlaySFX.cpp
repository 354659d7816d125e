/*
 * Hands one effect to the sound manager after the start delay and ends without waiting for the
 * sound to finish.
 */
#include "game/scripts/SAPlaySFX.h"

#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"
#include "game/sound/SoundManager.h"

REGISTER_COMPONENT(SAPlaySFX);

void SAPlaySFX::SerializeFields(engine::Archive& a) { a.Field("audioToPlay", audioToPlay); }

engine::Routine SAPlaySFX::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> character(inCharacter);
    co_await engine::Seconds{startDelay};
    // A clip counts as missing only if it has neither a path nor loaded data.
    if (audioToPlay.audioClip.path().empty() && !audioToPlay.audioClip.loaded()) {
        AuthoringError(character.Get(), "audioToPlay", "has no clip");
        co_return;
    }
    SoundManager::I()->PlaySoundEffect(audioToPlay);
}
