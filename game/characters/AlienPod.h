#pragma once
// A pod an alien stands in; routes and scripts may fire it, and it does nothing yet.
#include "game/core/Triggerable.h"

class AlienPod : public Triggerable {
public:
    void Trigger() override {}
    void ResetTrigger() override {}
};
