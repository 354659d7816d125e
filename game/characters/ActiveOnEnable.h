#pragma once
// Switches on a list of objects when it wakes (parts kept hidden in the editor view).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ActiveOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objs;

    void Awake() override;
    // Authoring: switches the list off again.
    void HideList();
    SERIALIZE_FIELDS(ActiveOnEnable, engine::Component);
};
