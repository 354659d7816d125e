#pragma once
// The "ad break" notice shown for a moment before an interstitial: an overlay built from
// "Prefabs/VLMAdBreakLandscape" or "Prefabs/VLMAdBreakPortrait", whichever fits the screen when
// the first one is made. It is then kept across scene loads and only shown and hidden, so its
// orientation stays that of its creation.
#include "engine/core/Component.h"

namespace VelmoraFoundation {

class VLMAdBreakPanel : public engine::Component {
public:
    static constexpr const char* PORTRAIT_PATH = "Prefabs/VLMAdBreakPortrait";
    static constexpr const char* LANDSCAPE_PATH = "Prefabs/VLMAdBreakLandscape";

    static void Show();
    static void Hide();
    // The live overlay, or null before the first Show (or when its template failed).
    static VLMAdBreakPanel* Instance();

    void Awake() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(VLMAdBreakPanel, engine::Component);
};

}  // namespace VelmoraFoundation
