/*
 * Shows a test scene's tools by shrinking each to nothing and tweening it back to full size.
 */
#include "game/core/LevelControl.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(LevelControl);

void LevelControl::ShowTool() {
    for (const auto& tool : {levelGun, changeTool, levelScanner}) {
        engine::Transform* t = tool.Get();
        // Any tool may be unassigned; the others still pop in.
        if (!t) continue;
        // The tween needs this zero start, otherwise a tool already at scale 1 would show no
        // growth.
        t->SetLocalScale(engine::Vector3(0));
        engine::Tweens::Scale(t, 1.0f, POP_IN_DURATION);
    }
    gameObject()->SetActive(true);
}

// Keeps the routine form for callers that wait on it, but changes no tool.
engine::Routine LevelControl::SwapTool() { co_await engine::NextFrame{}; }

void LevelControl::SerializeFields(engine::Archive& a) {
    a.Field("levelScanner", levelScanner);
    a.Field("levelGun", levelGun);
    a.Field("changeTool", changeTool);
    a.Field("levelPlayer", levelPlayer);
    a.Field("toolCam", toolCam);
}
