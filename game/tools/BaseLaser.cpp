/*
 * Shared work of the gun beams. TakeEffects gathers the particle systems that PlaceEffects later
 * restarts, so it has to run first; StretchLine draws the beam without using that list.
 */
#include "game/tools/BaseLaser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/serial/Archive.h"

void BaseLaser::Serialize(engine::Archive& a) { a.Field("hitEffect", hitEffect); }

void BaseLaser::TakeEffects() {
    // Cleared first, so a repeated call does not list an effect twice.
    _effects.clear();
    for (engine::ParticleSystem* effect : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        _effects.emplace_back(effect);
}

void BaseLaser::PlaceEffects(engine::Transform* flash, engine::Vector3 point) {
    if (flash) flash->LookAt(transform()->position());
    if (engine::Transform* hit = hitEffect.Get()) hit->SetPosition(point);
    // Effects still playing are left alone, so repeated calls do not restart them.
    for (const auto& ref : _effects)
        if (engine::ParticleSystem* effect = ref.Get(); effect && !effect->isPlaying()) effect->Play();
}

void BaseLaser::StretchLine(engine::LineRenderer* line, engine::Vector3 point, engine::Vector4 length) {
    if (!line) return;
    // Both ends are world positions; in local space this object's transform would be applied to
    // them again.
    line->useWorldSpace = true;
    line->positions.resize(2);
    line->SetPosition(0, transform()->position());
    line->SetPosition(1, point);
    engine::Material* material = line->material();
    material->SetTextureScale("_MainTex", {length.x, length.y});
    material->SetTextureScale("_Noise", {length.z, length.w});
}
