#pragma once
// Base of every prop that a route point or a script can fire (doors, rescue points, ...).
#include "engine/core/Component.h"

class Triggerable : public engine::Component {
public:
    virtual void Trigger() = 0;
    virtual void ResetTrigger() = 0;
};
