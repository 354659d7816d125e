#pragma once
// The full-screen loading cover: shown at once or faded in, faded out by Hide.
#include <functional>

#include "GameLib/BaseUIMenu.h"
#include "engine/ui/CanvasGroup.h"

namespace GameLib {

class LoadingUI : public BaseUIMenu {
public:
    static constexpr const char* IDENTIFIER = "LoadingUI";
    static constexpr float FADE_DURATION = 0.3f;

    engine::Ref<engine::CanvasGroup> canvasGroup;

    // The one cover: built on first use and left closed in the cache. Null when the template
    // is missing.
    static LoadingUI* I();

    // Opens the cover (a fade-out under way is cancelled, the cover stays); `callback` runs
    // once it is opaque: at once, or after a 0.3 s fade when isSmooth.
    void Show(bool isSmooth, std::function<void()> callback);
    // Fades out over 0.3 s (unscaled), then closes.
    void Hide();

    SERIALIZE_FIELDS(LoadingUI, BaseUIMenu);

private:
    void SetAlpha(float alpha);

    static inline engine::Ref<LoadingUI> i;
};

}  // namespace GameLib
