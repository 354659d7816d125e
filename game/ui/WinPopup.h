#pragma once
// Opens when every alien of a step is zapped: pays 50 coins per alien, multiplied by the
// swinging arrow for watching a rewarded ad, shows how far the next gun or scanner is unlocked
// (and offers it once full), then leads on to the next step.
//
// Template fields: the buttons, labels and pictures below; "showRewardController" (the
// multiplier's ad); "speedRandom" (the arrow's angular speed). Wiring: the multiplier button
// freezes the arrow and shows the ad, whose reward reaches OnRewardedAdsClosed(true) and whose
// absence or failure OnRewardedAdsClosed(false); decline → OnPressDeclineAdButton; the claim
// button shows a second ad whose reward reaches OnButtonClaimClick; next asks for an
// interstitial ("InterstitialNext"), whose end, shown or not, reaches OnButtonNextClick.
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigGun.h"
#include "game/core/GunUnlockSave.h"
#include "game/ui/LevelResultPopup.h"

class CoinHolder;
class ShowRewardedController;

class WinPopup : public LevelResultPopup {
public:
    static constexpr int COIN_PER_ALIEN = 50;
    static constexpr float ARROW_RANGE = 7;
    static constexpr int LAST_PROGRESS_STEP = 5;  // steps 0-5 fill the next item; 6 on, none
    static constexpr float POP_DURATION = 0.5f;
    static constexpr float OFFER_DELAY = 0.6f;
    static constexpr float OFFER_DURATION = 0.3f;
    static constexpr float LEAVE_DELAY = 1.0f;  // after the claim button's
    static constexpr float FLY_OUT_DURATION = 1.0f;
    static constexpr float FLY_HOME_DURATION = 0.5f;
    static constexpr float PANEL_CLOSE_SCALE = 1.2f;

    engine::Ref<engine::Button> buttonNext;
    engine::Ref<engine::Button> buttonClaim;
    engine::Ref<engine::Button> buttonLeave;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<engine::GameObject> light;
    engine::Ref<engine::RawImage> imgPreview;
    engine::Ref<ShowRewardedController> showRewardController;
    engine::Ref<engine::Slider> arrowSlider;
    engine::Ref<engine::Transform> coinPanel;
    engine::Ref<CoinHolder> coinHolder;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> coinBonusText;
    std::vector<engine::Ref<engine::Image>> coinFliers;
    std::vector<engine::Ref<engine::Transform>> coinFirstPos;
    engine::Ref<engine::Transform> coinEndPos;
    engine::Ref<engine::Button> buttonClaimMultipleCoin;
    engine::Ref<engine::Button> buttonNotClaimMultiple;

    float speedRandom = 2;
    int currentReward = 0;
    int currentAdsReward = 0;
    bool isStoppedRoll = false;
    bool isFlyingCoin = false;

    // The multiplier under the arrow: ×5 within 1 of the centre, ×4 up to 3, ×3 up to 5, ×2 beyond.
    static int Multiplier(float arrowValue);
    // The fraction of the next item unlocked by winning step `step`, or 0 when none is.
    static float ProgressFraction(int step);

    void Init(const GameLib::MenuParams& initParams) override;
    void Awake() override;
    void OnDisable() override;
    // The arrow, on every fixed step while open.
    void FixedUpdate() override;

    // Wired in the template.
    void StopRollRandom() { isStoppedRoll = true; }
    void StartRollRandom() { isStoppedRoll = false; }
    void OnRewardedAdsClosed(bool success);
    void OnPressDeclineAdButton();
    void OnButtonClaimClick();
    void OnButtonNextClick();
    // Attached to buttonLeave when the popup is built.
    void OnButtonLeaveClick();

    void ShowProgress();
    void ShowNext();
    void CloseCoinPanel();
    void ClaimCoinButtonState(bool enabled);
    engine::Routine DoFlyCoin(int coinValue);
    void DoMoveArrow();

    SERIALIZE_FIELDS(WinPopup, LevelResultPopup);

private:
    void ShowClaimOffer();
    // Hides the claim offer and brings in the next button.
    void EndClaimOffer();
    GunUnlockSave* ItemSave() const;

    ConfigGun _configGun;
    bool _isGun = true;
    bool _offerAnswered = false;  // claim or leave has been chosen
};
