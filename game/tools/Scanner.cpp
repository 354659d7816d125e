/*
 * Switches the rig's x-ray view on and off, swaps the model that shows it and moves the body after
 * the finger. SetScanner binds the three screen renderers that the fades then work on, so it
 * normally runs before them; a fade with no renderer bound changes nothing on screen.
 * EnableScanner and DisableScanner set isEnable and the hum and leave the rest to SetAlpha, where
 * alpha 0 uncovers the x-ray picture and 1 covers it. SetScannerPos makes one easing step per
 * call, so following a finger takes a call every frame.
 */
#include "game/tools/Scanner.h"

#include <algorithm>

#include "GameLib/TransformHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/core/PlayerController.h"
#include "game/tools/Jammer.h"

REGISTER_COMPONENT(Scanner);

void Scanner::Serialize(engine::Archive& a) {
    a.Field("scanners", scanners);
    a.Field("scannerMask", scannerMask);
    a.Field("scannerBody", scannerBody);
    a.Field("handleOffset", _handleOffset);
    a.Field("screenMeshRend", screenMeshRend);
    a.Field("screenLineEffect", screenLineEffect);
    a.Field("screenBackground", screenBackground);
    a.Field("backgroundColor", backgroundColor);
    a.Field("isEnable", isEnable);
    a.Field("scannerSoundSource", scannerSoundSource);
    a.Field("jammedObj", jammedObj);
}

void Scanner::OnEnable() {
    if (engine::GameObject* jammed = jammedObj.Get()) jammed->SetActive(false);
}

void Scanner::EnableScanner() {
    engine::GameObject* jammed = jammedObj.Get();
    // While jammed, the call ends before isEnable, the hum or the cover change, so a refused start
    // leaves the scanner as it was. The next call that succeeds hides the jammed object again.
    if (Jammer::AnyJamming()) {
        if (jammed) jammed->SetActive(true);
        return;
    }
    if (jammed) jammed->SetActive(false);
    if (engine::AudioSource* hum = scannerSoundSource.Get()) hum->Play();
    isEnable = true;
    SetAlpha(0, true, nullptr);
}

void Scanner::DisableScanner() {
    if (engine::AudioSource* hum = scannerSoundSource.Get()) hum->Pause();
    isEnable = false;
    // The callback captures a Ref copy instead of this, so it still works if the scanner is
    // destroyed during the fade. The object stays up until the fade ends.
    engine::Ref<engine::GameObject> jammed = jammedObj;
    SetAlpha(1, true, [jammed] {
        if (engine::GameObject* shown = jammed.Get()) shown->SetActive(false);
    });
}

void Scanner::SetAlpha(float alpha, bool isSmooth, std::function<void()> callback) {
    backgroundColor.a = alpha;
    engine::MeshRenderer* cover = screenBackground.Get();
    if (!cover) {
        // With no cover there is no fade to wait for, so the callback runs at once and the caller
        // still gets it.
        if (callback) callback();
        return;
    }
    engine::Ref<engine::Material> material = cover->material();
    // The material is held as a Ref and checked on each step, so a model destroyed during the fade
    // just has its writes skipped. With isSmooth false the duration is 0, but the callback still
    // goes through OnComplete.
    engine::Tweens::ToColor(
        [material] { return material ? material->color() : engine::Color{}; },
        [material](engine::Color c) {
            if (engine::Material* m = material.Get()) m->SetColor(c);
        },
        backgroundColor, isSmooth ? FADE_SECONDS : 0, material)
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void Scanner::SetLineAlpha(float alpha, bool isSmooth) {
    engine::MeshRenderer* lines = screenLineEffect.Get();
    if (!lines) return;
    engine::Ref<engine::Material> material = lines->material();
    if (!isSmooth) {
        material->SetFloat("_lineAlpha", alpha);
        return;
    }
    engine::Tweens::To(
        [material] { return material ? material->GetFloat("_lineAlpha") : 0.0f; },
        [material](float value) {
            if (engine::Material* m = material.Get()) m->SetFloat("_lineAlpha", value);
        },
        alpha, FADE_SECONDS, material);
}

void Scanner::SetScanner(int scannerId) {
    if (scannerId < 0 || scannerId >= int(scanners.size())) {
        engine::Log::Error("Scanner: there is no scanner {} (the rig has {})", scannerId, scanners.size());
        return;
    }
    for (const auto& model : scanners)
        if (engine::GameObject* g = model.Get()) g->SetActive(false);
    engine::GameObject* model = scanners[size_t(scannerId)].Get();
    if (!model) return;
    model->SetActive(true);

    auto part = [model](std::string_view name) -> engine::MeshRenderer* {
        engine::Transform* found = GameLib::TransformHelper::FindDeepChild(model->transform(), name);
        return found ? found->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    };
    // Each model has its own parts, so they are looked up again on every change. A part that is
    // missing becomes null and is skipped below and in the fades.
    screenLineEffect = part("ScreenEffect");
    screenBackground = part("ScreenBackground");
    screenMeshRend = part("Screen");

    engine::Texture* mask = size_t(scannerId) < scannerMask.size() ? scannerMask[size_t(scannerId)].Get() : nullptr;
    if (!mask) engine::Log::Warning("Scanner: scanner {} has no mask texture", scannerId);
    for (engine::MeshRenderer* renderer : {screenLineEffect.Get(), screenBackground.Get(), screenMeshRend.Get()}) {
        if (!renderer) continue;
        engine::Material* material = renderer->material();
        // The screen's own picture is the x-ray view; the mask shapes it.
        if (material->HasProperty("_Mask"))
            material->SetTexture("_Mask", mask);
        else
            material->SetMainTexture(mask);
    }
}

engine::Transform* Scanner::toolCamera() const {
    PlayerController* rig = GetComponentInParent<PlayerController>();
    engine::Camera* camera = rig ? rig->toolCamera.Get() : nullptr;
    return camera ? camera->transform() : nullptr;
}

void Scanner::SetScannerPos(engine::Vector3 inputPos) {
    engine::Transform* body = scannerBody.Get();
    if (!body) return;
    engine::Vector3 target = inputPos + _handleOffset;
    // At 60 frames a second t is 10 / 60, so each step covers a sixth of what remains. The clamp
    // matters for frames longer than 0.1 s: one of 0.2 s would give 2 and overshoot the target.
    float t = std::clamp(engine::Time::deltaTime() * FOLLOW_RATE, 0.0f, 1.0f);
    engine::Vector3 position = body->position() + (target - body->position()) * t;
    body->SetPosition(position);
    if (engine::Transform* camera = toolCamera())
        body->SetRotation(engine::LookRotation(position - camera->position(), {0, 1, 0}));
}
