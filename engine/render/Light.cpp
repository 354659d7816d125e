/*
 * Keeps enabled lights in a list, in the order they were enabled; directional() scans it and
 * returns the first whose type is Directional at that moment.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(Light);

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light* Light::directional() {
    for (Light* light : Registry())
        if (light->type == LightType::Directional) return light;
    return nullptr;
}

void Light::OnEnable() {
    if (_registered) return;
    Registry().push_back(this);
    _registered = true;
}

void Light::OnDisable() { Unregister(); }

Light::~Light() { Unregister(); }

// Reached from both OnDisable and the destructor, so a second call must do nothing. The flag also
// ensures that find() succeeds: erasing end() would be undefined.
void Light::Unregister() {
    if (!_registered) return;
    auto& list = Registry();
    list.erase(std::find(list.begin(), list.end(), this));
    _registered = false;
}

void Light::SerializeFields(Archive& archive) {
    archive.Field("lightType", type);  // "type" names the component
    archive.Field("color", color);
    archive.Field("intensity", intensity);
}

}  // namespace engine
