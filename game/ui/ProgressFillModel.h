#pragma once
// Authoring aid beside a mesh renderer: writes the fill range of its own model ("_Min",
// "_Max" along world x, relative to the renderer's position) into its material, as the
// unlock stage computes it.
//
// Scene fields: none.
#include "engine/core/Component.h"

class ProgressFillModel : public engine::Component {
public:
    void UpdateMinMax();
};
