#pragma once
// The framework's bootstrap component (in every scene that hosts the framework, before
// SDKInitializer). When created it puts the dispatcher on its object, records the first open,
// starts analytics and the consent flow, and keeps its object across scene loads. It flushes
// the analytics sink each frame. A second VelmoraSDK (a reloaded scene) does nothing.
#include "engine/core/Component.h"

namespace VelmoraFoundation {

class VelmoraSDK : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool _active = false;  // this one did the start-up
};

}  // namespace VelmoraFoundation
