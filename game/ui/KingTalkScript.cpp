/*
 * Lets scene data create the component and fill its talkData.
 */
#include "game/ui/KingTalkScript.h"

#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(KingTalkScript);

void KingTalkScript::SerializeFields(engine::Archive& a) { a.Field("talkData", talkData); }
