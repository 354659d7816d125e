/*
 * Measures the renderer's extent along x and stores it relative to the object's position: bounds
 * from 2 to 5 at position 3 give _Min -1 and _Max 2.
 */
#include "game/ui/ProgressFillModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(ProgressFillModel);

void ProgressFillModel::UpdateMinMax() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    engine::gl::Bounds bounds = renderer->bounds();
    float min = bounds.min.x - transform()->position().x;
    engine::Material* material = renderer->material();
    material->SetFloat("_Min", min);
    material->SetFloat("_Max", min + bounds.Size().x);
}
