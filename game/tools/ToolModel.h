#pragma once
// On the root of a gun or scanner model: makes sure the tools' art is registered before the
// model's renderers first look their meshes and textures up.
//
// Scene fields: none.
#include "engine/core/Component.h"

class ToolModel : public engine::Component {
public:
    void Awake() override;
};
