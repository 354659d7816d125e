#pragma once
// The contract between a format manager and one network entry of its unit. The adapter loads
// when asked, reports what happened through its events (always raised on the game thread),
// shows when asked and releases the network's ad object on Destroy; what to load, retry or
// show is the manager's business.
#include <memory>
#include <string>

#include "VelmoraFoundation/ads/AdFormat.h"
#include "VelmoraFoundation/config/AdUnitConfig.h"

namespace VelmoraFoundation {

// Adapters are held by shared pointer; callbacks that may outlive one (network threads, the
// dispatcher) hold a weak pointer and skip an adapter that is gone.
class IBaseAdAdapter : public std::enable_shared_from_this<IBaseAdAdapter> {
public:
    virtual ~IBaseAdAdapter() = default;

    virtual const PriorityConfig& priorityConfig() const = 0;
    virtual void SetPriorityConfig(const PriorityConfig& config) = 0;
    virtual bool skipReloadOnFailure() const = 0;
    virtual void SetSkipReloadOnFailure(bool skip) = 0;
    virtual AdPlatform adPlatform() const = 0;
    virtual AdFormat adFormat() const = 0;
    virtual const std::string& adId() const = 0;
    // Value of the loaded ad; managers show the loaded adapter with the highest one.
    virtual double adValue() const = 0;
    virtual std::string loadedAdSource() const = 0;
    virtual std::string loadedAdSourceId() const = 0;
    // Releases the network's ad object only: the id, the state and the subscriptions stay, and
    // the adapter can load again.
    virtual void Destroy() = 0;
};

class IFullscreenAdAdapter : public IBaseAdAdapter {
public:
    virtual bool isLoaded() const = 0;
};

}  // namespace VelmoraFoundation
