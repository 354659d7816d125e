#pragma once
// A jammer prop: while any of the level's jammers jams, the scanner will not switch on. A zap
// on its Zappable (one without a character) destroys it.
//
// Scene fields: "isJamming".
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

class Jammer : public engine::Component {
public:
    static constexpr float EFFECT_HEIGHT = 2.74f;   // the broadcast effect above the prop
    static constexpr float SHRINK_SCALE = 0.9f;
    static constexpr float SHRINK_SECONDS = 0.5f;
    static constexpr float DEAD_EFFECT_HEIGHT = 1;

    bool isJamming = true;
    engine::Ref<engine::GameObject> broadcastEffect;  // made once the game has loaded

    // True while any listed jammer jams.
    static bool AnyJamming();

    void DestroyJammer();
    engine::Routine CRDestroy();

    void Start() override;
    void Serialize(engine::Archive& a) override;

private:
    engine::Routine SetUp();
};
