/*
 * Runs the win screen in two acts. Init clears what the last showing left behind and starts the
 * coin act, where FixedUpdate swings the arrow and keeps currentAdsReward in step with it. Either
 * answer runs DoFlyCoin, which flies the coins, has the coin holder pay and leads on to
 * CloseCoinPanel. ShowProgress then opens the second act, which ends at the next button, either
 * directly or after the claim offer, whose answer is saved first. isFlyingCoin and _offerAnswered,
 * reset in Init, keep each act from being answered twice.
 */
#include "game/ui/WinPopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameLib/TransformHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiMethods.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/ShowRewardedController.h"
#include "game/analytics/GameAnalytics.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigScanners.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManger.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CoinHolder.h"
#include "engine/render/RenderTexture.h"
#include "game/ui/ProgressManager.h"

REGISTER_COMPONENT(WinPopup);
REGISTER_UI_METHOD(WinPopup, StopRollRandom);
REGISTER_UI_METHOD(WinPopup, StartRollRandom);
REGISTER_UI_METHOD(WinPopup, OnRewardedAdsClosed);
REGISTER_UI_METHOD(WinPopup, OnPressDeclineAdButton);
REGISTER_UI_METHOD(WinPopup, OnButtonClaimClick);
REGISTER_UI_METHOD(WinPopup, OnButtonNextClick);

namespace {
// Indexed by step / 2, so a gun step and the scanner step after it share a fraction: step 3 gives
// 3 / 2 = 1, hence 0.66. Only steps 4 and 5 reach 1, which is what opens the claim offer.
constexpr float PROGRESS_BY_PAIR[] = {0.33f, 0.66f, 1.0f};  // steps 0-1, 2-3, 4-5

// Hands a null reference on as a null transform, which SetShown and ScaleIn skip.
template <class T>
engine::Transform* TransformOf(const engine::Ref<T>& ref) {
    T* target = ref.Get();
    return target ? target->transform() : nullptr;
}

void SetShown(engine::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

// From scale 0 to 1 after `delay` (unscaled), with any earlier pop of it ended.
void ScaleIn(engine::Transform* t, float duration, float delay = 0, engine::Ease ease = engine::Ease::OutQuad) {
    if (!t) return;
    engine::TweenManager::Current()->Kill(t);
    // Zero at once, because the tween waits out its delay first and the object would stand there
    // at its old scale until then.
    t->SetLocalScale(engine::Vector3(0));
    engine::Tweens::Scale(t, 1.0f, duration).SetDelay(delay).SetEase(ease).SetUpdate(true);
}
}  // namespace

void WinPopup::SerializeFields(engine::Archive& a) {
    a.Field("buttonNext", buttonNext);
    a.Field("buttonClaim", buttonClaim);
    a.Field("buttonLeave", buttonLeave);
    a.Field("textProgress", textProgress);
    a.Field("light", light);
    a.Field("imgPreview", imgPreview);
    a.Field("showRewardController", showRewardController);
    a.Field("arrowSlider", arrowSlider);
    a.Field("coinPanel", coinPanel);
    a.Field("coinHolder", coinHolder);
    a.Field("coinText", coinText);
    a.Field("coinBonusText", coinBonusText);
    a.Field("coinFliers", coinFliers);
    a.Field("coinFirstPos", coinFirstPos);
    a.Field("coinEndPos", coinEndPos);
    a.Field("buttonClaimMultipleCoin", buttonClaimMultipleCoin);
    a.Field("buttonNotClaimMultiple", buttonNotClaimMultiple);
    a.Field("speedRandom", speedRandom);
}

// Comparing squares drops the arrow's sign. A value of -2.5 gives 6.25, above 1 but within 9, so
// ×4; a value right on a bound gets the higher multiplier.
int WinPopup::Multiplier(float arrowValue) {
    float v = arrowValue * arrowValue;
    if (v <= 1) return 5;
    if (v <= 9) return 4;
    if (v <= 25) return 3;
    return 2;
}

// The range check comes before the array is touched. Raising LAST_PROGRESS_STEP needs a longer
// table: it must hold LAST_PROGRESS_STEP / 2 + 1 entries, now 3.
float WinPopup::ProgressFraction(int step) {
    return step >= 0 && step <= LAST_PROGRESS_STEP ? PROGRESS_BY_PAIR[step / 2] : 0;
}

void WinPopup::Awake() {
    LevelResultPopup::Awake();
    // Attached here and not in Init, where a second showing would add a second listener.
    if (engine::Button* leave = buttonLeave.Get()) {
        engine::Ref<WinPopup> self = this;
        leave->onClick.AddListener([self] {
            if (WinPopup* popup = self.Get()) popup->OnButtonLeaveClick();
        });
    }
}

void WinPopup::Init(const GameLib::MenuParams& initParams) {
    LevelResultPopup::Init(initParams);
    // Ends a DoFlyCoin still waiting from an earlier showing, which would otherwise go on and pay
    // after the reset below.
    StopAllCoroutines();
    LevelManger* level = LevelManger::I();
    if (level->isLevelBonus) GameAnalytics::LogLevelBonusPassed(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    else GameAnalytics::LogLevelPassed(level->currentLevelIndex, level->currentLevelStep, level->totalAliens);
    SoundManager::I()->PlayVibrationEffect();

    for (engine::Transform* hidden : {TransformOf(buttonClaim), TransformOf(buttonLeave), TransformOf(buttonNext),
                                      TransformOf(light), TransformOf(imgPreview)}) {
        // A tween left from the last showing would go on changing the scale, and the shrink of
        // buttonLeave would bring in the next button when it completed.
        if (hidden) engine::TweenManager::Current()->Kill(hidden);
        SetShown(hidden, false);
    }
    // OnButtonNextClick switched it off and ignores clicks until it is on again.
    if (engine::Button* next = buttonNext.Get()) next->interactable = true;
    if (engine::Text* label = textProgress.Get()) label->text.clear();
    if (engine::RawImage* preview = imgPreview.Get()) preview->SetTexture(ProgressManager::I()->previewTexture());
    for (const auto& flier : coinFliers) SetShown(TransformOf(flier), false);
    _offerAnswered = false;

    PopIn();

    // Has to be cleared before DoMoveArrow below, or the arrow would stay where the last showing
    // froze it.
    isStoppedRoll = false;
    isFlyingCoin = false;
    SetShown(coinPanel.Get(), true);
    ScaleIn(coinPanel.Get(), POP_DURATION, 0, engine::Ease::InOutBack);
    if (CoinHolder* holder = coinHolder.Get()) holder->GetCoin();

    ClaimCoinButtonState(true);
    ScaleIn(TransformOf(buttonClaimMultipleCoin), POP_DURATION, 0, engine::Ease::InOutBack);
    ScaleIn(TransformOf(buttonNotClaimMultiple), POP_DURATION, 0, engine::Ease::InOutBack);

    // Set before DoMoveArrow, which derives the ad reward from it, so both labels are right before
    // the first fixed step. With 6 aliens it is 6 * 50 = 300.
    currentReward = level->totalAliens * COIN_PER_ALIEN;
    if (engine::Text* label = coinText.Get()) label->text = std::to_string(currentReward);
    DoMoveArrow();
}

// Asks whether the manager still exists before using it, since the popup can also be disabled
// during teardown.
void WinPopup::OnDisable() {
    // However the popup closes, its stage stops drawing.
    if (ProgressManager::IsInstanceValid())
        if (engine::GameObject* stage = ProgressManager::I()->root.Get()) stage->SetActive(false);
}

void WinPopup::FixedUpdate() { DoMoveArrow(); }

// The position is a sine of game time, so the arrow lingers near the ends, where the multiplier is
// lowest, and crosses the centre fastest. At speedRandom 2 a full swing takes about 3.14 seconds.
// A sine of 0.5 puts it at 3.5, which is ×3 and turns a reward of 300 into 900. While the roll is
// stopped the value stays, and the reward computed from it stays too.
void WinPopup::DoMoveArrow() {
    engine::Slider* arrow = arrowSlider.Get();
    if (!arrow) return;
    if (!isStoppedRoll) arrow->SetValue(std::sin(engine::Time::time() * speedRandom) * ARROW_RANGE);
    currentAdsReward = currentReward * Multiplier(arrow->value());
    if (engine::Text* label = coinBonusText.Get()) label->text = std::to_string(currentAdsReward);
}

// Both answers are switched together, so neither can be pressed once the other has started the
// payout.
void WinPopup::ClaimCoinButtonState(bool enabled) {
    if (engine::Button* claim = buttonClaimMultipleCoin.Get()) claim->interactable = enabled;
    if (engine::Button* decline = buttonNotClaimMultiple.Get()) decline->interactable = enabled;
}

// Without a reward the arrow swings again and nothing is paid, so the player can retry or decline.
// On success the sum is the one shown when the arrow was frozen.
void WinPopup::OnRewardedAdsClosed(bool success) {
    if (!success) {
        StartRollRandom();
        return;
    }
    StopRollRandom();
    if (!isFlyingCoin) StartCoroutine(DoFlyCoin(currentAdsReward));
}

void WinPopup::OnPressDeclineAdButton() {
    engine::Time::SetTimeScale(1);
    // Keeps the bonus label from changing while the plain reward is being paid.
    StopRollRandom();
    if (!isFlyingCoin) StartCoroutine(DoFlyCoin(currentReward));
}

// The answers shrink away, the fliers spread to their gather points, and after the wait they head
// for coinEndPos while the holder counts up. The flag is set before the first wait, so both
// callers turn away a second answer, and it stays set until the next Init.
engine::Routine WinPopup::DoFlyCoin(int coinValue) {
    isFlyingCoin = true;
    ClaimCoinButtonState(false);
    for (engine::Transform* button : {TransformOf(buttonClaimMultipleCoin), TransformOf(buttonNotClaimMultiple)})
        if (button) engine::Tweens::Scale(button, 0.0f, POP_DURATION).SetUpdate(true);

    // Each flier needs a gather point, so the shorter list decides: 10 fliers and 8 points send 8.
    size_t fliers = std::min(coinFliers.size(), coinFirstPos.size());
    if (coinFliers.size() != coinFirstPos.size())
        engine::Log::Warning("WinPopup: {} coin fliers and {} first positions; {} fly", coinFliers.size(),
                             coinFirstPos.size(), fliers);
    for (size_t k = 0; k < fliers; ++k) {
        engine::Image* coin = coinFliers[k].Get();
        engine::Transform* gather = coinFirstPos[k].Get();
        if (!coin || !gather) continue;
        engine::Transform* t = coin->transform();
        t->gameObject()->SetActive(true);
        // Back to the parent's origin, since an earlier showing left the flier at the end
        // position.
        t->SetLocalPosition(engine::Vector3(0));
        engine::Color opaque = coin->color;
        opaque.a = 1;
        coin->color = opaque;
        engine::Tweens::Move(t, gather->position(), FLY_OUT_DURATION)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([] { SoundManager::Play(&SoundManager::coin); });
    }
    // Real seconds, to match tweens that run on unscaled time: both last 1 second whatever the
    // time scale.
    co_await engine::RealSeconds{FLY_OUT_DURATION};

    engine::Transform* end = coinEndPos.Get();
    // Without an end position the loop doesn't run; the payment below doesn't depend on it.
    for (size_t k = 0; k < fliers && end; ++k) {
        engine::Image* coin = coinFliers[k].Get();
        if (!coin) continue;
        engine::Ref<engine::GameObject> flier = coin->gameObject();
        engine::Tweens::Move(coin->transform(), end->position(), FLY_HOME_DURATION)
            .SetEase(engine::Ease::Flash)
            .SetUpdate(true)
            .OnComplete([flier] {
                if (engine::GameObject* g = flier.Get()) g->SetActive(false);
            });
    }
    engine::Ref<WinPopup> self = this;
    if (CoinHolder* holder = coinHolder.Get()) {
        // The count runs as the holder's own coroutine, not the popup's, so the callback goes
        // through a Ref and checks that the popup is still there.
        holder->StartCoroutine(holder->IncreaseCoin(coinValue, [self] {
            if (WinPopup* popup = self.Get()) popup->CloseCoinPanel();
        }));
    } else {
        // The flow goes on even when nothing can be paid; with both answers gone, the player would
        // have no button left to press.
        engine::Log::Error("WinPopup: no coin holder; {} coins not paid", coinValue);
        CloseCoinPanel();
    }
}

// Swells the panel slightly, hides it, and only then moves on. A missing panel has no tween to
// wait for, so that path calls ShowProgress directly.
void WinPopup::CloseCoinPanel() {
    ClaimCoinButtonState(false);
    engine::Transform* panel = coinPanel.Get();
    if (!panel) {
        ShowProgress();
        return;
    }
    engine::Ref<WinPopup> self = this;
    engine::Ref<engine::Transform> closing = panel;
    engine::Tweens::Scale(panel, PANEL_CLOSE_SCALE, POP_DURATION).SetUpdate(true).OnComplete([self, closing] {
        if (engine::Transform* t = closing.Get()) t->gameObject()->SetActive(false);
        if (WinPopup* popup = self.Get()) popup->ShowProgress();
    });
}

// Works on the item one past the current level: an even step fills a gun, an odd one a scanner. At
// level 2, step 3, that is the scanner at index 3, filled to 0.66. The level and step are read as
// they stand before OnButtonNextClick calls NextLevel.
void WinPopup::ShowProgress() {
    const GameDataSave& data = GameData::I()->data;
    const int level = data.currentLevel, step = data.currentStep;
    ProgressManager* progress = ProgressManager::I();
    auto hideStage = [progress] {
        if (engine::GameObject* stage = progress->root.Get()) stage->SetActive(false);
    };
    const std::vector<ConfigGun>* guns = ConfigGuns::E() ? &ConfigGuns::E()->guns : nullptr;
    const std::vector<ConfigGun>* scanners = ConfigScanners::E() ? &ConfigScanners::E()->guns : nullptr;
    // A missing gun list counts as no guns, which makes the check below true from level 0 on and
    // leads straight to the next button.
    const int gunCount = guns ? int(guns->size()) : 0;
    // The last gun has no successor: with 5 guns, level 4 has nothing to fill. The gun count
    // decides for scanner steps too; the chosen list's own length is checked further down.
    if (level >= gunCount - 1 || step > LAST_PROGRESS_STEP) {
        if (step > LAST_PROGRESS_STEP) hideStage();
        ShowNext();
        return;
    }
    const bool isGun = step % 2 == 0;
    const std::vector<ConfigGun>* list = isGun ? guns : scanners;
    const size_t index = size_t(level + 1);
    if (!list || index >= list->size()) {
        hideStage();
        ShowNext();
        return;
    }
    SetShown(TransformOf(light), true);
    SetShown(TransformOf(imgPreview), true);
    _isGun = isGun;
    // A copy, kept together with _isGun, from which ItemSave finds the record when the player
    // answers later.
    _configGun = (*list)[index];
    float fraction = ProgressFraction(step);
    progress->ShowProgress(_configGun, fraction, textProgress.Get(), [] {});
    // The table holds exactly 1.0f, so no tolerance is needed. The next button is held back here,
    // as EndClaimOffer brings it in.
    if (fraction >= 1) {
        ShowClaimOffer();
        return;
    }
    ShowNext();
}

void WinPopup::ShowNext() {
    engine::Transform* next = TransformOf(buttonNext);
    SetShown(next, true);
    ScaleIn(next, OFFER_DURATION, OFFER_DELAY);
}

void WinPopup::ShowClaimOffer() {
    engine::Transform* claim = TransformOf(buttonClaim);
    engine::Transform* leave = TransformOf(buttonLeave);
    SetShown(claim, true);
    if (claim)
        if (engine::Transform* adsIcon = GameLib::TransformHelper::FindDeepChild(claim, "ads_icon"))
            adsIcon->gameObject()->SetActive(true);
    SetShown(leave, true);
    // EndClaimOffer switched them off if an offer was answered in an earlier showing.
    for (engine::Button* button : {buttonClaim.Get(), buttonLeave.Get()})
        if (button) button->interactable = true;
    ScaleIn(claim, OFFER_DURATION, OFFER_DELAY);
    // Claim starts to grow after 0.6 seconds, leave after 0.6 + 1.0 = 1.6.
    ScaleIn(leave, OFFER_DURATION, OFFER_DELAY + LEAVE_DELAY);
}

// Points into the live save data, so changes made through it are what GameData's Save writes;
// don't hold the pointer across a change of the vector's size. The config's own index picks the
// record, not its place in the config list. On null, both answers return without marking the offer
// answered.
GunUnlockSave* WinPopup::ItemSave() const {
    GameDataSave& data = GameData::I()->data;
    std::vector<GunUnlockSave>& saves = _isGun ? data.gunUnlockSaves : data.scannerUnlockSaves;
    if (_configGun.index < 0 || _configGun.index >= int(saves.size())) {
        engine::Log::Error("WinPopup: no unlock record for item {}", _configGun.index);
        return nullptr;
    }
    return &saves[size_t(_configGun.index)];
}

// Called by an ad's reward and not by the click itself, so the flag, not the button's state, has
// to keep out a second answer. Claiming also equips the item, and all changes are made before the
// one Save.
void WinPopup::OnButtonClaimClick() {
    if (_offerAnswered) return;
    GunUnlockSave* save = ItemSave();
    if (!save) return;
    _offerAnswered = true;
    GameDataSave& data = GameData::I()->data;
    // Owned from now on: it is also what a later trial falls back to.
    if (_isGun) data.currentGunIndex = data.oldGunIndex = _configGun.index;
    else data.currentScannerIndex = data.oldScanIndex = _configGun.index;
    save->isUnlocked = true;
    SoundManager::I()->PlayVibrationEffect();
    GameData::I()->Save();
    EndClaimOffer();
}

// Unlike a claim, this leaves the equipped gun and scanner as they are.
void WinPopup::OnButtonLeaveClick() {
    if (_offerAnswered) return;
    GunUnlockSave* save = ItemSave();
    if (!save) return;
    _offerAnswered = true;
    if (save->isTrial) save->isUnlocked = true;
    else save->isReadyToUnlock = true;
    GameData::I()->Save();
    EndClaimOffer();
}

void WinPopup::EndClaimOffer() {
    for (engine::Button* button : {buttonClaim.Get(), buttonLeave.Get()})
        if (button) button->interactable = false;
    engine::Transform* claim = TransformOf(buttonClaim);
    engine::Transform* leave = TransformOf(buttonLeave);
    if (claim) {
        engine::TweenManager::Current()->Kill(claim);
        engine::Tweens::Scale(claim, 0.0f, OFFER_DURATION).SetUpdate(true);
    }
    engine::Ref<WinPopup> self = this;
    engine::Ref<engine::Transform> leaving = leave;
    auto then = [self, leaving] {
        if (engine::Transform* t = leaving.Get()) t->gameObject()->SetActive(false);
        if (WinPopup* popup = self.Get()) {
            engine::Transform* next = TransformOf(popup->buttonNext);
            SetShown(next, true);
            ScaleIn(next, OFFER_DURATION);
        }
    };
    // No tween means no completion to wait for, so the next button is brought in at once.
    if (!leave) {
        then();
        return;
    }
    // The player can claim before the leave button's 1.6 seconds are over; its pending pop would
    // then scale it up again against this shrink.
    engine::TweenManager::Current()->Kill(leave);
    engine::Tweens::Scale(leave, 0.0f, OFFER_DURATION).SetUpdate(true).OnComplete(then);
}

void WinPopup::OnButtonNextClick() {
    engine::Button* next = buttonNext.Get();
    if (next && !next->interactable) return;
    // Switched off before anything else happens, so a repeated call returns above and the level
    // advances once.
    if (next) next->interactable = false;
    SoundManager::Play(&SoundManager::click);
    CloseThen([] {
        LevelManger::I()->NextLevel();
        // Read after NextLevel, so the review test sees the level and step which that call leaves
        // in the save.
        const GameDataSave& data = GameData::I()->data;
        if (data.currentLevel == 0 && (data.currentStep == 3 || data.currentStep == 6) && !data.isRated)
            GameManager::I()->RequestReview();
    });
}
