#pragma once
// The player's ray gun: one model per gun of the catalogue, the equipped one's beam fired for
// 1.5 s at a zapped target (followed while it moves) or at a missed point, and the taunt that
// floats above the gun after a miss. While a shot is shown the tool mode is Waiting.
//
// Scene fields: "laser", "guns" (one GunObject per catalogue gun, in order), "missText",
// "randomTextMissList".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/tools/GunObject.h"

namespace engine {
class TextMesh;
class Transform;
}  // namespace engine
class BaseLaser;

class RayGun : public engine::Component {
public:
    static constexpr float SHOT_SECONDS = 1.5f;
    static constexpr float MISS_TEXT_RISE = 0.2f;      // local height the taunt floats up to
    static constexpr float MISS_TEXT_RISE_SECONDS = 1;
    static constexpr int FIRST_TAUNT_WEIGHT = 50;
    static constexpr int TAUNT_WEIGHT = 10;

    engine::Ref<BaseLaser> laser;
    engine::Ref<engine::Transform> target;  // followed by the beam; none for a miss
    std::vector<GunObject> guns;
    engine::Ref<engine::TextMesh> missText;
    std::vector<std::string> randomTextMissList;

    // Shows model gunId alone and takes its beam. An index outside `guns` is logged and
    // changes nothing.
    void SetGun(int gunId);
    engine::Routine CRShoot(engine::Transform* targetTransform);
    engine::Routine CRShoot(engine::Vector3 targetPos);
    void ShootMiss(engine::Vector3 targetPos);
    void Shoot(engine::Transform* targetTransform);
    engine::Routine CDMissText();
    // The weighted draw of the next taunt: the first taunt FIRST_TAUNT_WEIGHT times, every
    // other one TAUNT_WEIGHT times, leaving out the one shown last (unless it is the first).
    std::vector<std::string> TauntPool() const;
    const std::string& lastTaunt() const { return _oldRandomValue; }

    void OnEnable() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

private:
    engine::GameObject* laserObject() const;
    // Vibrates, holds tool input off (Waiting) and shows the beam; EndShot hides it again.
    void BeginShot();
    void EndShot();

    std::string _oldRandomValue;
    std::vector<std::string> _ls;
};
