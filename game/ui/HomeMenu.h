#pragma once
// The home menu every step begins at. This version starts the step: tap to start closes the
// menu and sends the rig on its entry ride.
#include "GameLib/BaseUIAnimMenu.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HomeMenu : public GameLib::BaseUIAnimMenu {
public:
    engine::Ref<engine::Button> buttonTabToStart;
    engine::Ref<engine::Text> textLevel;  // hidden label: the loaded level scene's name

    void Awake() override;
    void OnDestroy() override;
    void Init(const GameLib::MenuParams& initParams) override;
    void OnButtonTabToStartClick();
    SERIALIZE_FIELDS(HomeMenu, GameLib::BaseUIAnimMenu);

private:
    void ShowLevelName();

    engine::EventHandle _onLevelLoaded;
};
