/*
 * Table checks of the back-off wait, the parsing of ad format text and the enum names. A row
 * carries its input into the failure message, so a broken row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include "VelmoraFoundation/ads/AdFormat.h"
#include "VelmoraFoundation/common/MiscUtil.h"

using namespace VelmoraFoundation;

TEST(MiscUtil, BackOffTable) {
    // The rows fit 2 to the power of the index, with 0 treated like 1 and the result held at 64.
    for (auto [index, seconds] : std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 4}, {5, 32}, {6, 64}, {100, 64}})
        EXPECT_EQ(MiscUtil::GetWaitTimeInSeconds(index), seconds) << index;
}

TEST(AdFormatHelper, NormalizeTable) {
    for (auto [text, format] : std::vector<std::pair<const char*, AdFormat>>{
             {" Rewarded ", AdFormat::Rewarded}, {"inter", AdFormat::Interstitial}, {"aoa", AdFormat::AppOpen},
             {"collapsible_banner", AdFormat::Unknown}, {"", AdFormat::Unknown}, {"icon_audio", AdFormat::Audio},
             {"Native Overlay", AdFormat::NativeOverlay}, {"native", AdFormat::Native}})
        EXPECT_EQ(AdFormatHelper::Normalize(text), format) << text;
    EXPECT_EQ(AdFormatHelper::ToString(AdFormat::Unknown), "unknown");
    // A number outside the enumerators gets the fallback text too.
    EXPECT_EQ(AdFormatHelper::ToString(AdFormat(42)), "unknown");
    EXPECT_EQ(ToName(AdFormat::NativeOverlay), "NativeOverlay");
    EXPECT_EQ(ParseAdPlatform("Max"), AdPlatform::Max);
    EXPECT_EQ(ParseAdPlatform("max"), std::nullopt);
}
