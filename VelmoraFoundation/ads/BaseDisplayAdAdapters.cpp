#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"

#include "VelmoraFoundation/util/PlatformUtil.h"

namespace VelmoraFoundation {

// A standard banner is 50 density-independent pixels high until the network says otherwise.
BaseBannerAdAdapter::BaseBannerAdAdapter(std::string adId) : BaseDisplayAdAdapter(std::move(adId)) {
    _heightInPixels = 50 * PlatformUtil::GetDeviceScale();
}

}  // namespace VelmoraFoundation
