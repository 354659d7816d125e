#pragma once
// A light. The lit shaders use one directional light: the first enabled one in the loaded
// scenes. It shines along its transform's forward. Spot and point lights are kept for content
// but light nothing.
//
// Scene fields: "enabled", "lightType" (Unity's numbers: 0 spot, 1 directional, 2 point),
// "color", "intensity".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;

    // The light the lit shaders use, or null.
    static Light* directional();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
    SERIALIZE_FIELDS(Light, Component);

private:
    void Unregister();
    bool _registered = false;
};

}  // namespace engine
