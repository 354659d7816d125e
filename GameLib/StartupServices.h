#pragma once
// What the start-up cover waits on: the app-open ad and remote configuration, provided by the
// ad framework. Until it provides them, nothing is loaded or fetched (the time limits apply)
// and no app-open ad is shown.
#include <functional>

namespace GameLib {

class IAppOpenAdStatus {
public:
    virtual ~IAppOpenAdStatus() = default;
    virtual bool IsAdLoaded() const = 0;
    // Shows an app-open ad if one may be shown now; `onAdClosed` runs when it closes, or at
    // once when none is shown.
    virtual void ShowIfAvailable(std::function<void()> onAdClosed) = 0;
};

class IRemoteConfigStatus {
public:
    virtual ~IRemoteConfigStatus() = default;
    virtual bool IsFetched() const = 0;
};

// The stand-ins used until the framework installs its own.
class NoAppOpenAd final : public IAppOpenAdStatus {
public:
    bool IsAdLoaded() const override { return false; }
    void ShowIfAvailable(std::function<void()> onAdClosed) override {
        if (onAdClosed) onAdClosed();
    }
};

class NoRemoteConfig final : public IRemoteConfigStatus {
public:
    bool IsFetched() const override { return false; }
};

}  // namespace GameLib
