#pragma once
// Starts AppLovin MAX once per run, on the first load of any MAX adapter, with the SDK key of
// the settings' MAX record, and reports MAX's paid impressions. MAX answers on the game thread.
#include <optional>

#include "VelmoraFoundation/ads/AdAdapterEvent.h"
#include "VelmoraFoundation/ads/AdIdFormatMapper.h"

namespace sdk::max {
struct AdInfo;
}

namespace VelmoraFoundation {

class MaxManager {
public:
    static MaxManager& Instance();

    // Nothing when started or starting.
    void Init();
    bool IsInitialized() const { return _isInitialized; }
    AdAdapterEvent<> OnSDKInitialized;

    // Revenue as MAX reports it, in USD; format told from the unit id.
    void LogAdPaidEvent(const sdk::max::AdInfo& adInfo);

    void ResetForTests();

private:
    MaxManager() = default;
    const AdIdFormatMapper& Mapper();

    bool _isInitialized = false;
    bool _isInitializing = false;
    std::optional<AdIdFormatMapper> _adIdFormatMapper;
};

}  // namespace VelmoraFoundation
