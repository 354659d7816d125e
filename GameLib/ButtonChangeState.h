#pragma once
// A two-state button (sound on/off, owned/locked): its picture, the objects shown in each
// state, and a label shown while off.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace GameLib {

class ButtonChangeState : public engine::Component {
public:
    std::string onSprite;
    std::string offSprite;
    std::vector<engine::Ref<engine::GameObject>> onShowGO;
    std::vector<engine::Ref<engine::GameObject>> offShowGO;
    engine::Ref<engine::Text> offAlert;
    engine::Ref<engine::Button> button;

    // The button's image shows onSprite or offSprite.
    void ChangeState(bool isOn);
    // On: onShowGO shown and offShowGO hidden; off: the reverse.
    void ChangeContentState(bool isOn);
    void ChangeOffText(const std::string& content, bool isEnable);
    engine::EventHandle AddEventOnClickButton(std::function<void()> action);
    void RemoveEventButton(engine::EventHandle action);
    void RemoveAllEventButton();

    SERIALIZE_FIELDS(ButtonChangeState, engine::Component);
};

}  // namespace GameLib
