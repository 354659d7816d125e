/*
 * Copies the world camera's lens to the camera on the same object and fits its target picture to
 * the screen. It runs in LateUpdate, so lens changes made in that frame's Update are included.
 */
#include "game/tools/XrayCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(XrayCamera);

void XrayCamera::Serialize(engine::Archive& a) { a.Field("source", source); }

void XrayCamera::LateUpdate() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    engine::Camera* world = source.Get();
    if (!camera || !world) return;
    camera->fieldOfView = world->fieldOfView;
    camera->nearClipPlane = world->nearClipPlane;
    camera->farClipPlane = world->farClipPlane;
    camera->SetAspect(world->aspect());
    if (engine::RenderTexture* picture = camera->targetTexture.Get()) {
        // A side never falls below 1, even when the division gives 0.
        int width = std::max(1, engine::Screen::width() / PICTURE_DIVISOR);
        int height = std::max(1, engine::Screen::height() / PICTURE_DIVISOR);
        // The size is set only when it differs, so an unchanged screen causes no resizing.
        if (picture->width() != width || picture->height() != height) picture->SetSize(width, height);
    }
}
