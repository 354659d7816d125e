#pragma once
// The shop's 3D stage: the selected gun or scanner turning in front of the stage camera, which
// draws only render layer 4 into the texture the shop shows. A gun pops in and then fires its
// beam at a point ahead of its muzzle. The stage keeps the last item of each kind: showing it
// again does nothing.
//
// Scene fields: "Root" (hidden when the manager is made, shown while a shop is open),
// "gunGroup", "containerGun", "scannerGroup", "containerScanner", and "stageCamera" and
// "fxWin" (the unlock effect, on the stage so that the stage camera draws it).
#include <optional>

#include "GameLib/SingletonMono.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ConfigGun.h"

class PreviewGunManager : public GameLib::SingletonMono<PreviewGunManager> {
public:
    static constexpr int STAGE_LAYER = 4;
    static constexpr float POP_DURATION = 0.3f;
    static inline const engine::Vector3 SHOOT_POINT{-3, 0, 0};       // under the model's "firePoint"
    static inline const engine::Vector3 FLASH_ROTATION{0, -90, 0};   // the beam's "Flash", local
    static inline const engine::Vector3 SCANNER_ROTATION{0, 180, 0};  // world

    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::GameObject> gunGroup;
    engine::Ref<engine::Transform> containerGun;
    engine::Ref<engine::GameObject> scannerGroup;
    engine::Ref<engine::Transform> containerScanner;
    engine::Ref<engine::Camera> stageCamera;
    engine::Ref<engine::ParticleSystem> fxWin;

    void ShowGun(const ConfigGun& config);
    void ShowScanner(const ConfigGun& config);
    // The model on the stage for each kind (null before the first show).
    engine::GameObject* gunModel() const { return _configGun.model.Get(); }
    engine::GameObject* scannerModel() const { return _configScanner.model.Get(); }

    void Awake() override;
    SERIALIZE_FIELDS(PreviewGunManager, GameLib::SingletonMono<PreviewGunManager>);

private:
    struct Shown {
        std::optional<int> index;  // the catalogue entry on the stage
        engine::Ref<engine::GameObject> model;
    };
    // Shows one group and hides the other; false when `config` is already on the stage.
    static bool Switch(Shown& shown, const ConfigGun& config);
    // A fresh copy of the item's shop model under `container`, on the stage layer.
    static engine::GameObject* Build(const ConfigGun& config, engine::Transform* container, engine::Quaternion rotation);
    void FireWhenGrown(engine::GameObject* model);

    Shown _configGun, _configScanner;
};
