#pragma once
// The home menu every step begins at, over the level already loaded behind it: tap to start
// arms the player and sends the rig on its entry ride (a trial gun or scanner is used for this
// step and the saved equipment returns to the last owned one), the shop buttons, and a small
// settings panel with the sound and vibration toggles and the privacy-policy and terms pages.
//
// Template fields: the buttons, "settingGroup" (the settings panel), the toggle sprites
// "musicOn", "musicOff", "vibrationOn", "vibrationOff" (shown by the toggles' own images),
// "textLevel" (a hidden label holding the loaded level scene's name), "tapToStartPulse" (the
// call to tap, gently scaling up and down while the menu is open).
#include <string>

#include "GameLib/BaseUIAnimMenu.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HomeMenu : public GameLib::BaseUIAnimMenu {
public:
    static constexpr const char* SCREEN = "main_menu";
    static constexpr const char* SETTING_SCREEN = "setting_popup";
    static constexpr float PULSE_SCALE = 1.08f;
    static constexpr float PULSE_SECONDS = 0.7f;  // each way

    engine::Ref<engine::Button> buttonTabToStart;
    engine::Ref<engine::Button> buttonWeapons;
    engine::Ref<engine::Button> buttonScanner;
    engine::Ref<engine::Button> buttonSetting;
    engine::Ref<engine::Button> buttonSound;
    engine::Ref<engine::Button> buttonVibration;
    engine::Ref<engine::Button> buttonPolicy;
    engine::Ref<engine::Button> buttonTerm;
    engine::Ref<engine::GameObject> settingGroup;
    std::string musicOn, musicOff, vibrationOn, vibrationOff;  // sprite paths
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Transform> tapToStartPulse;  // breathes while the menu is open

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(const GameLib::MenuParams& initParams) override;
    // The back key closes the settings panel when it is open; the home menu itself stays.
    void HandleSafeChoice() override;
    void UpdateSoundButton();
    void UpdateVibrationButton();

    void OnButtonTabToStartClick();
    void OnButtonSettingClick();
    void OnButtonSoundClick();
    void OnButtonVibrationClick();
    void OnButtonPolicyClick();
    void OnButtonTermClick();
    // Wired in the template.
    void OnButtonWeaponsClick();
    void OnButtonScannerClick();
    SERIALIZE_FIELDS(HomeMenu, GameLib::BaseUIAnimMenu);

private:
    void ShowLevelName();
    // What happens once the menu has shrunk away: the ride, the tools, the end of trials.
    void StartLevel();
    // Closes the menu and opens the shop `identifier` once the shrink ends; while the game has
    // no such menu it says so and stays.
    void OpenShop(const char* identifier, const char* buttonName);
    void OnClick(const engine::Ref<engine::Button>& button, void (HomeMenu::*handler)());

    engine::EventHandle _onLevelLoaded;
};
