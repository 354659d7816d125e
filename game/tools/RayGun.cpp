/*
 * Fires the current gun's beam and shows a taunt on a miss. A shot is a routine between BeginShot
 * and EndShot, which switch the beam on and off and hold the mode at Waiting in between. During a
 * shot at a target, Update keeps gun and beam on it as it moves. SetGun decides which beam the
 * shots use.
 */
#include "game/tools/RayGun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelManger.h"
#include "game/tools/BaseLaser.h"
#include "game/tools/IToolFeedback.h"

REGISTER_COMPONENT(RayGun);

void RayGun::Serialize(engine::Archive& a) {
    a.Field("laser", laser);
    a.Field("guns", guns);
    a.Field("missText", missText);
    a.Field("randomTextMissList", randomTextMissList);
}

engine::GameObject* RayGun::laserObject() const {
    BaseLaser* beam = laser.Get();
    return beam ? beam->gameObject() : nullptr;
}

void RayGun::OnEnable() {
    if (engine::GameObject* beam = laserObject()) beam->SetActive(false);
    if (engine::TextMesh* text = missText.Get()) text->gameObject()->SetActive(false);
}

void RayGun::Update() {
    engine::GameObject* beam = laserObject();
    engine::Transform* followed = target.Get();
    // A miss has no target, so its beam stays where CRShoot aimed it.
    if (!beam || !beam->activeSelf() || !followed) return;
    // Turned first, so the line starts where the muzzle is this frame.
    transform()->LookAt(followed->position());
    laser->Shoot(followed);
}

// A bad id leaves the current gun in place. Otherwise all models and beams are switched off before
// the chosen model is shown, and its beam stays hidden until a shot.
void RayGun::SetGun(int gunId) {
    if (gunId < 0 || gunId >= int(guns.size())) {
        engine::Log::Error("RayGun: there is no gun {} (the rig has {})", gunId, guns.size());
        return;
    }
    for (const GunObject& entry : guns) {
        if (engine::GameObject* model = entry.gun.Get()) model->SetActive(false);
        if (engine::GameObject* beam = entry.laser.Get()) beam->SetActive(false);
    }
    const GunObject& chosen = guns[size_t(gunId)];
    if (engine::GameObject* model = chosen.gun.Get()) model->SetActive(true);
    engine::GameObject* beam = chosen.laser.Get();
    laser = beam ? beam->GetComponent<BaseLaser>() : nullptr;
    if (!laser) engine::Log::Error("RayGun: gun {} has no beam", gunId);
}

void RayGun::BeginShot() {
    if (IToolFeedback* feedback = IToolFeedback::Get()) feedback->PlayVibrationEffect();
    // In this mode InputController neither shoots nor turns the view, so a tap cannot start a
    // second shot over the first.
    LevelManger::I()->mode = GameMode::Waiting;
    if (engine::GameObject* beam = laserObject()) beam->SetActive(true);
}

void RayGun::EndShot() {
    if (engine::GameObject* beam = laserObject()) beam->SetActive(false);
    // Set whatever the mode is by now, which also brings back a mode left at Swapping by a swap
    // begun during the shot.
    LevelManger::I()->mode = GameMode::Shooting;
}

engine::Routine RayGun::CRShoot(engine::Transform* targetTransform) {
    target = targetTransform;
    BeginShot();
    if (BaseLaser* beam = laser.Get()) beam->Shoot(targetTransform);
    co_await engine::Seconds{SHOT_SECONDS};
    EndShot();
}

engine::Routine RayGun::CRShoot(engine::Vector3 targetPos) {
    // Cleared so that Update does not pull the beam to the target of an earlier shot.
    target = nullptr;
    BeginShot();
    if (BaseLaser* beam = laser.Get()) beam->Shoot(targetPos);
    co_await engine::Seconds{SHOT_SECONDS};
    EndShot();
}

// The taunt and the beam run as separate routines, so a missing text or an empty taunt list does
// not hold up the shot.
void RayGun::ShootMiss(engine::Vector3 targetPos) {
    StartCoroutine(CDMissText());
    StartCoroutine(CRShoot(targetPos));
}

void RayGun::Shoot(engine::Transform* targetTransform) { StartCoroutine(CRShoot(targetTransform)); }

// Builds a weighted draw by repeating entries. With A, B and C listed and B shown last, the pool
// holds FIRST_TAUNT_WEIGHT copies of A and TAUNT_WEIGHT copies of C. Only the first entry can come
// up twice in a row.
std::vector<std::string> RayGun::TauntPool() const {
    std::vector<std::string> pool;
    for (size_t i = 0; i < randomTextMissList.size(); ++i) {
        const std::string& taunt = randomTextMissList[i];
        if (i == 0)
            pool.insert(pool.end(), FIRST_TAUNT_WEIGHT, taunt);
        else if (taunt != _oldRandomValue)
            pool.insert(pool.end(), TAUNT_WEIGHT, taunt);
    }
    return pool;
}

engine::Routine RayGun::CDMissText() {
    engine::TextMesh* text = missText.Get();
    _ls = TauntPool();
    if (!text || _ls.empty()) co_return;
    // Remembered so that the next pool can leave it out.
    _oldRandomValue = _ls[size_t(engine::Random::Range(0, int(_ls.size())))];
    text->text = _oldRandomValue;

    engine::Ref<engine::Transform> label = text->transform();
    // Taken before the rise begins and put back once the label is hidden, so the next miss starts
    // from the same height.
    engine::Vector3 rest = label->localPosition();
    text->gameObject()->SetActive(true);
    engine::Tweens::LocalMoveY(label.Get(), MISS_TEXT_RISE, MISS_TEXT_RISE_SECONDS).SetEase(engine::Ease::Flash);
    co_await engine::Seconds{SHOT_SECONDS};
    // Looked up again because the label may have been destroyed during the wait.
    if (engine::Transform* t = label.Get()) {
        t->gameObject()->SetActive(false);
        t->SetLocalPosition(rest);
    }
}
