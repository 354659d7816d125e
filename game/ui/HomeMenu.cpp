/*
 * Takes the menu from Awake, which wires most of the buttons, through Init, which redraws the
 * toggles and starts the animations, to its two ways out. Starting the level and opening a shop
 * both hide the menu first and do the rest in the callback given to Hide, where the menu is popped
 * before the rig rides or the shop is pushed. The gun and scanner choices sit in the shared
 * GameData: StartLevel hands them to the tools and then ends a trial. Callbacks hold a Ref to the
 * menu and check it when they run, because the menu may be gone by then.
 */
#include "game/ui/HomeMenu.h"

#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/serial/Archive.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiMethods.h"
#include "game/analytics/GameAnalytics.h"
#include "game/core/ConfigLinks.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/ILevelPlayer.h"
#include "game/core/LevelManger.h"
#include "game/sound/SoundManager.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"
#include "game/ui/UIDefine.h"

REGISTER_COMPONENT(HomeMenu);
// Awake does not wire the two shop handlers. They are registered by name for the template to call,
// so renaming one means changing the template as well.
REGISTER_UI_METHOD(HomeMenu, OnButtonWeaponsClick);
REGISTER_UI_METHOD(HomeMenu, OnButtonScannerClick);

namespace {
// The word ends up inside a logged button name, such as button_sound_True, so changing it changes
// what analytics receives.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A missing button, or one without an Image on its own object, is left as it is.
void ShowSprite(engine::Button* button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->sprite = sprite;
}

// A trial ends at the start of the play it was lent for: the record loses its flag and the
// saved choice returns to the last owned item. True when it changed anything.
bool EndTrial(std::vector<GunUnlockSave>& saves, int& current, int old) {
    if (current < 0 || current >= int(saves.size()) || !saves[size_t(current)].isTrial) return false;
    saves[size_t(current)].isTrial = false;
    current = old;
    return true;
}
}  // namespace

// The quoted keys must match the names in the template data; a key renamed on one side alone
// leaves its field unfilled.
void HomeMenu::SerializeFields(engine::Archive& a) {
    a.Field("buttonTabToStart", buttonTabToStart);
    a.Field("buttonWeapons", buttonWeapons);
    a.Field("buttonScanner", buttonScanner);
    a.Field("buttonSetting", buttonSetting);
    a.Field("buttonSound", buttonSound);
    a.Field("buttonVibration", buttonVibration);
    a.Field("buttonPolicy", buttonPolicy);
    a.Field("buttonTerm", buttonTerm);
    a.Field("settingGroup", settingGroup);
    a.Field("musicOn", musicOn);
    a.Field("musicOff", musicOff);
    a.Field("vibrationOn", vibrationOn);
    a.Field("vibrationOff", vibrationOff);
    a.Field("textLevel", textLevel);
    a.Field("tapToStartPulse", tapToStartPulse);
}

// A button the template does not set is skipped, so the menu works without it.
void HomeMenu::OnClick(const engine::Ref<engine::Button>& button, void (HomeMenu::*handler)()) {
    engine::Button* target = button.Get();
    if (!target) return;
    engine::Ref<HomeMenu> self = this;
    target->onClick.AddListener([self, handler] {
        if (HomeMenu* menu = self.Get()) (menu->*handler)();
    });
}

void HomeMenu::Awake() {
    SoundManager::WriteDefaultSettings();
    OnClick(buttonTabToStart, &HomeMenu::OnButtonTabToStartClick);
    OnClick(buttonSetting, &HomeMenu::OnButtonSettingClick);
    OnClick(buttonSound, &HomeMenu::OnButtonSoundClick);
    OnClick(buttonVibration, &HomeMenu::OnButtonVibrationClick);
    OnClick(buttonPolicy, &HomeMenu::OnButtonPolicyClick);
    OnClick(buttonTerm, &HomeMenu::OnButtonTermClick);
    engine::Ref<HomeMenu> self = this;
    // A level may finish loading after Init has filled the label, so the label is refreshed on
    // this event too. The handle is kept because OnDestroy needs it to unsubscribe from this
    // static event, which outlives the menu.
    _onLevelLoaded = LevelManger::OnLevelLoaded.Add([self] {
        if (HomeMenu* menu = self.Get()) menu->ShowLevelName();
    });
    if (engine::Text* label = textLevel.Get()) label->gameObject()->SetActive(false);
}

// The pulse loops forever and would not end by itself, so it is killed whenever the menu is
// disabled.
void HomeMenu::OnDisable() {
    if (engine::Transform* pulse = tapToStartPulse.Get())
        if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(pulse);
}

void HomeMenu::OnDestroy() { LevelManger::OnLevelLoaded.Remove(_onLevelLoaded); }

void HomeMenu::ShowLevelName() {
    if (engine::Text* label = textLevel.Get()) label->text = LevelManger::previousLevel;
}

void HomeMenu::UpdateSoundButton() { ShowSprite(buttonSound.Get(), SoundManager::IsSoundOn() ? musicOn : musicOff); }

void HomeMenu::UpdateVibrationButton() {
    ShowSprite(buttonVibration.Get(), SoundManager::IsVibration() ? vibrationOn : vibrationOff);
}

void HomeMenu::Init(const GameLib::MenuParams& initParams) {
    UpdateSoundButton();
    UpdateVibrationButton();
    ShowLevelName();
    BaseUIAnimMenu::Init(initParams);
    // The nodes start from zero so that the animation to 1 shows them growing; OutBack carries
    // them slightly past full size before they settle.
    for (const auto& node : scaleList)
        if (engine::Transform* t = node.Get()) t->SetLocalScale(engine::Vector3(0));
    RunScaleAnim(1, engine::Ease::OutBack);
    if (engine::GameObject* panel = settingGroup.Get()) panel->SetActive(false);
    if (engine::Transform* pulse = tapToStartPulse.Get()) {
        // Init may run while an earlier pulse is still active. Killing that one can leave the
        // scale partway, say at 1.05, so it is reset to 1 and the new loop swings between 1 and
        // 1.08.
        if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(pulse);
        pulse->SetLocalScale(engine::Vector3(1));
        engine::Tweens::Scale(pulse, PULSE_SCALE, PULSE_SECONDS)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
}

// ---- tap to start -------------------------------------------------------------------------

void HomeMenu::OnButtonTabToStartClick() {
    GameAnalytics::LogButtonClick(SCREEN, "button_tab_to_start");
    LevelManger* level = LevelManger::I();
    if (level->isLevelBonus) GameAnalytics::LogLevelBonus(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    else GameAnalytics::LogLevelStart(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    SoundManager::Play(&SoundManager::click);
    SoundManager::I()->PlayVibrationEffect();
    engine::Ref<HomeMenu> self = this;
    Hide([self] {
        if (HomeMenu* menu = self.Get()) menu->StartLevel();
    });
}

void HomeMenu::StartLevel() {
    Pop();
    GameDataSave& data = GameData::I()->data;
    ILevelPlayer* rig = LevelManger::I()->player();
    // The ride runs as a coroutine of GameManager, not of this menu, which has just been popped.
    if (rig) GameManager::I()->StartCoroutine(rig->CRMoveRoute());
    else engine::Log::Warning("HomeMenu: no player rig to start the level with");

    // The tools are under the rig, hidden or not until it arrives.
    engine::GameObject* rigObject = rig ? rig->component().gameObject() : nullptr;
    // Both tools are armed before EndTrial changes the saved indices. With gun 3 on trial and gun
    // 1 as the old choice, the rig gets gun 3 and the save then returns to 1; in the other order
    // the trial gun would never be used.
    if (RayGun* gun = rigObject ? rigObject->GetComponentInChildren<RayGun>(true) : nullptr) gun->SetGun(data.currentGunIndex);
    else engine::Log::Warning("HomeMenu: no ray gun to arm");
    if (Scanner* scanner = rigObject ? rigObject->GetComponentInChildren<Scanner>(true) : nullptr)
        scanner->SetScanner(data.currentScannerIndex);
    else engine::Log::Warning("HomeMenu: no scanner to arm");

    // Each result has its own variable so that both calls run. Inside the condition below, ||
    // would skip the scanner whenever a gun trial had ended.
    bool gunTrialEnded = EndTrial(data.gunUnlockSaves, data.currentGunIndex, data.oldGunIndex);
    bool scannerTrialEnded = EndTrial(data.scannerUnlockSaves, data.currentScannerIndex, data.oldScanIndex);
    if (gunTrialEnded || scannerTrialEnded) GameData::I()->Save();
}

// ---- shops --------------------------------------------------------------------------------

void HomeMenu::OnButtonWeaponsClick() { OpenShop(UIDefine::GunPopup, "button_weapon_shop"); }

void HomeMenu::OnButtonScannerClick() { OpenShop(UIDefine::ScannerPopup, "button_scanner_shop"); }

void HomeMenu::OpenShop(const char* identifier, const char* buttonName) {
    GameAnalytics::LogButtonClick(SCREEN, buttonName);
    SoundManager::Play(&SoundManager::click);
    std::string templatePath = GameLib::UIManager::DefaultDataPath + identifier;
    // The check comes before Hide, since a menu already shrunk away would leave the player with
    // neither home menu nor shop.
    if (!engine::Resources::Exists(templatePath)) {
        engine::Log::Info("HomeMenu: the shop '{}' is not available yet", identifier);
        return;
    }
    engine::Ref<HomeMenu> self = this;
    // The name is copied into a string because the callback runs after this call has returned and
    // should not depend on the caller's pointer.
    std::string shop = identifier;
    Hide([self, shop] {
        if (HomeMenu* menu = self.Get()) menu->Pop();
        GameLib::UIManager::Push(shop);
    });
}

// ---- settings -----------------------------------------------------------------------------

void HomeMenu::OnButtonSettingClick() {
    GameAnalytics::LogButtonClick(SCREEN, "button_setting");
    SoundManager::Play(&SoundManager::click);
    // The same button opens and closes the panel; Init closes it each time the menu opens.
    if (engine::GameObject* panel = settingGroup.Get()) panel->SetActive(!panel->activeSelf());
}

void HomeMenu::HandleSafeChoice() {
    engine::GameObject* panel = settingGroup.Get();
    if (panel && panel->activeSelf()) panel->SetActive(false);
}

void HomeMenu::OnButtonSoundClick() {
    bool on = !SoundManager::IsSoundOn();
    GameAnalytics::LogButtonClick(SETTING_SCREEN, std::string("button_sound_") + TrueFalse(on));
    // The new setting is stored before the click is played and the icon redrawn, so both follow
    // the new state.
    SoundManager::SetSoundOn(on);
    SoundManager::Play(&SoundManager::click);
    UpdateSoundButton();
}

void HomeMenu::OnButtonVibrationClick() {
    bool on = !SoundManager::IsVibration();
    GameAnalytics::LogButtonClick(SETTING_SCREEN, std::string("button_vibration_") + TrueFalse(on));
    SoundManager::SetVibration(on);
    // Turning vibration on gives a sample of it at once; turning it off stays still.
    if (on) SoundManager::I()->PlayVibrationEffect();
    UpdateVibrationButton();
}

// Buttons of the settings panel log under SETTING_SCREEN, while the button that opens the panel
// logs under SCREEN.
void HomeMenu::OnButtonPolicyClick() {
    GameAnalytics::LogButtonClick(SETTING_SCREEN, "button_policy");
    SoundManager::Play(&SoundManager::click);
    engine::Device::OpenURL(ConfigLinks::PrivacyPolicyUrl());
}

void HomeMenu::OnButtonTermClick() {
    GameAnalytics::LogButtonClick(SETTING_SCREEN, "button_term");
    SoundManager::Play(&SoundManager::click);
    engine::Device::OpenURL(ConfigLinks::TermsOfUseUrl());
}
