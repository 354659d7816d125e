#pragma once
// The consent form the UMP stand-in shows: an Accept/Decline question on an overlay canvas above
// every other, whose full-screen backdrop takes every touch while it is up. A headless run (no
// person at the screen) answers it itself after a while of unscaled time. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace sdk::ump {

class ConsentFormPanel final : public engine::Component {
public:
    // Gets "accept" or "decline", or "" when the panel went without an answer (its object was
    // destroyed); called once.
    using Answered = std::function<void(const std::string& answer)>;

    // Builds the panel in the active scene, kept across scene loads. Headless, `autoAnswer` is
    // given after `autoAnswerSeconds`.
    static ConsentFormPanel* Show(Answered answered, double autoAnswerSeconds, std::string autoAnswer, bool headless);

    // The answer, as a tap on a button gives it; the panel closes. Later calls do nothing.
    void Answer(const std::string& answer);

    void Update() override;
    void OnDestroy() override;

private:
    Answered _answered;
    double _autoAnswerSeconds = 0, _shownFor = 0;
    std::string _autoAnswer;
    bool _headless = false;
};

}  // namespace sdk::ump
