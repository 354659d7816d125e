#pragma once
// Starts Google Mobile Ads once per run, on the first load of any AdMob adapter, and reports
// AdMob's paid impressions. The library answers on its own thread; the start-up is applied and
// announced on the game thread.
#include <optional>
#include <string>

#include "VelmoraFoundation/ads/AdAdapterEvent.h"
#include "VelmoraFoundation/ads/AdIdFormatMapper.h"

namespace sdk::admob {
struct AdValue;
}

namespace VelmoraFoundation {

class AdmobManager {
public:
    static AdmobManager& Instance();

    // Nothing when started or starting.
    void Init();
    bool IsInitialized() const { return _isInitialized; }
    // Raised once, on the game thread, when the library has started.
    AdAdapterEvent<> OnSDKInitialized;

    // The paid event of an AdMob ad: value in micros, format told from the unit id.
    void LogAdImpression(const sdk::admob::AdValue& adValue, const std::string& adUnitId, const std::string& placement,
                         const std::string& adSource, const std::string& adSourceId);

    void ResetForTests();

private:
    AdmobManager() = default;
    const AdIdFormatMapper& Mapper();

    bool _isInitialized = false;
    bool _isInitializing = false;
    std::optional<AdIdFormatMapper> _adIdFormatMapper;
    unsigned _generation = 0;  // a start-up answer of an earlier reset is dropped
};

}  // namespace VelmoraFoundation
