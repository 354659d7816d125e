#pragma once
// The full-screen ad the network stand-ins show: an overlay canvas above every other whose
// backdrop swallows every touch, naming the network and the format, counting down in real
// time; at zero a rewarded ad grants its reward and the close button appears. A tap on the
// ad's body is a click. Game thread only; the network stand-ins forward what it reports to
// their own callback threads.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

namespace sdk::ads {

struct FullscreenAdCallbacks {
    std::function<void()> shown;     // on screen (the impression)
    std::function<void()> rewarded;  // the countdown ended (rewarded ads only)
    std::function<void()> clicked;
    std::function<void()> closed;    // the close button, or the panel destroyed
};

class FullscreenAdPanel final : public engine::Component {
public:
    // Builds the panel in the active scene (kept across scene loads) and reports it shown.
    static FullscreenAdPanel* Show(const std::string& network, const std::string& format, double countdownSeconds,
                                   bool rewarded, FullscreenAdCallbacks callbacks);
    // The panel on screen, or null.
    static FullscreenAdPanel* Current();

    bool CanClose() const { return _remaining <= 0; }
    double RemainingSeconds() const { return _remaining; }
    // The close button's action: closes once the countdown ended; does nothing before.
    void Close();
    void Click();

    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();

    FullscreenAdCallbacks _callbacks;
    double _remaining = 0;
    bool _rewarded = false;
    int _shownSecond = -1;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::GameObject> _closeButton;
};

}  // namespace sdk::ads
