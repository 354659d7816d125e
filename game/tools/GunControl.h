#pragma once
// On a shop preview gun model: its beam, which the preview keeps hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BaseLaser;

class GunControl : public engine::Component {
public:
    engine::Ref<BaseLaser> laser;  // either kind of beam

    void Serialize(engine::Archive& a) override;
};
