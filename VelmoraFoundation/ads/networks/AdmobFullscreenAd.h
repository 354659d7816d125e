#pragma once
// What the three AdMob full-screen adapters share. AdMob answers on its own thread: each
// callback there only captures what it carries and posts it to the game thread, where the
// adapter's state is set and its events are raised.
#include <memory>
#include <optional>
#include <string>

#include "VelmoraFoundation/ads/BaseFullscreenAdAdapter.h"
#include "VelmoraFoundation/ads/networks/AdmobManager.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "sdk/AdmobStandIn.h"

namespace VelmoraFoundation {

template <class Base, sdk::admob::FullScreenFormat FORMAT>
class AdmobFullscreenAd : public Base {
public:
    explicit AdmobFullscreenAd(std::string adId) : Base(std::move(adId)) {}
    ~AdmobFullscreenAd() override {
        if (_initializedHandle) AdmobManager::Instance().OnSDKInitialized.Remove(_initializedHandle);
    }

    AdPlatform adPlatform() const final { return AdPlatform::Admob; }
    bool isLoaded() const final { return _ad != nullptr; }
    // The value known at load, else the one of the last paid impression.
    double adValue() const final { return this->_loadedAdValue != 0 ? this->_loadedAdValue : _estimatedAdValue; }

    void LoadAd() final {
        if (this->_adId.empty()) {
            this->InvokeOnAdLoadFailed();
            return;
        }
        AdmobManager& admob = AdmobManager::Instance();
        if (admob.IsInitialized()) {
            RequestAd();
            return;
        }
        if (_isInitializationCalled) return;
        _isInitializationCalled = true;
        auto self = this->WeakSelf(this);
        _initializedHandle = admob.OnSDKInitialized.Add([self] {
            if (auto adapter = self.lock()) adapter->RequestAd();
        });
        admob.Init();
    }

    void Destroy() final {
        if (_ad) _ad->Destroy();
        _ad.reset();
    }

protected:
    void ShowAd(const std::string& placement, std::function<void(const sdk::admob::Reward&)> onReward = nullptr) {
        this->_currentPlacement = placement;
        if (!_ad) {
            this->InvokeOnAdShowFailed();
            return;
        }
        _ad->Show(std::move(onReward));
    }

    // Runs `apply` on the adapter on the game thread, if the adapter still lives and `ad` is
    // still the ad it holds (events of an ad destroyed meanwhile are dropped).
    template <class F>
    std::function<void()> Posting(const std::shared_ptr<sdk::admob::FullScreenAd>& ad, F apply) {
        auto self = this->WeakSelf(this);
        std::weak_ptr<sdk::admob::FullScreenAd> weakAd = ad;
        return [self, weakAd, apply] {
            VLMMainThreadDispatcher::Enqueue([self, weakAd, apply] {
                auto adapter = self.lock();
                auto current = weakAd.lock();
                if (adapter && current && adapter->_ad == current) apply(*adapter);
            });
        };
    }

    std::shared_ptr<sdk::admob::FullScreenAd> _ad;

private:
    void RequestAd() {
        if (this->_adId.empty()) {
            this->InvokeOnAdLoadFailed();
            return;
        }
        this->LogAdLoadStart();
        auto self = this->WeakSelf(this);
        sdk::admob::FullScreenAd::Load(FORMAT, this->_adId, sdk::admob::AdRequest{},
                                       [self](std::shared_ptr<sdk::admob::FullScreenAd> ad,
                                              std::optional<sdk::admob::AdError> error) {
                                           // Network thread: hand over what arrived, touch nothing.
                                           VLMMainThreadDispatcher::Enqueue([self, ad, failed = error.has_value()] {
                                               if (auto adapter = self.lock()) adapter->OnLoadAnswered(ad, failed);
                                           });
                                       });
    }

    void OnLoadAnswered(const std::shared_ptr<sdk::admob::FullScreenAd>& ad, bool failed) {
        if (failed || !ad) {
            this->InvokeOnAdLoadFailed();
            return;
        }
        _ad = ad;
        const auto& info = ad->GetResponseInfo().LoadedAdapterResponseInfo;
        this->_loadedAdSource = info && !info->AdSourceName.empty() ? info->AdSourceName : "n/a";
        this->_adSourceId = info && !info->AdSourceInstanceId.empty() ? info->AdSourceInstanceId : "n/a";
        ad->OnAdFullScreenContentClosed = Posting(ad, [](AdmobFullscreenAd& a) { a.InvokeOnAdClosed(); });
        ad->OnAdImpressionRecorded = Posting(ad, [](AdmobFullscreenAd& a) { a.InvokeOnAdShowed(a._currentPlacement); });
        ad->OnAdClicked = Posting(ad, [](AdmobFullscreenAd& a) { a.InvokeOnAdClick(a.CreateAdEventData()); });
        auto failedToShow = Posting(ad, [](AdmobFullscreenAd& a) { a.InvokeOnAdShowFailed(); });
        ad->OnAdFullScreenContentFailed = [failedToShow](const sdk::admob::AdError&) { failedToShow(); };
        // A paid impression counts even when the ad has been dropped since.
        auto self = this->WeakSelf(this);
        ad->OnAdPaid = [self](const sdk::admob::AdValue& value) {
            VLMMainThreadDispatcher::Enqueue([self, value] {
                if (auto adapter = self.lock()) adapter->OnPaid(value);
            });
        };
        this->InvokeOnAdLoaded();
    }

    void OnPaid(const sdk::admob::AdValue& value) {
        _estimatedAdValue = double(value.Value) / 1'000'000.0;
        AdmobManager::Instance().LogAdImpression(value, this->_adId, this->_currentPlacement, this->_loadedAdSource,
                                                 this->_adSourceId);
    }

    bool _isInitializationCalled = false;
    double _estimatedAdValue = 0;
    engine::EventHandle _initializedHandle;
};

}  // namespace VelmoraFoundation
