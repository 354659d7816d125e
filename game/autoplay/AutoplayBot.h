#pragma once
// The autoplay bot: plays the game with the scripted finger, the same pointer path a player's
// finger takes. Each frame, before the engine steps, Think() looks at what is on screen (the
// open menus, the play state, the level's characters and jammers) and, once the finger has done
// what it was told, queues its next moves: tap to start, wait for the ride, follow the tutorial,
// zap the jammers, sweep the scanner over the crowd, swap, zap every alien (only where the ray
// of that tap meets the alien first, never a human), and press on through the result popups
// and the bonus offer. It reads the game's state to decide; it acts only through the finger.
//
// On the win popup it declines the multiplier and leaves a fully unlocked item, or, taking
// ads, watches both rewarded ads; then it presses next. Every full-screen ad is closed with its
// close button once its countdown has run. A step is over once next is pressed
// (a lost step once its popup has been answered); the bot is finished once `maxSteps` steps are
// over (never when maxSteps < 0).
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
class Button;
class Component;
}
namespace GameLib {
class BaseUIMenu;
}
class Character;
class PlayerController;
class TutorialPopup;
class WinPopup;

class AutoplayBot {
public:
    explicit AutoplayBot(int maxSteps = -1, bool takeAds = false) : _maxSteps(maxSteps), _takeAds(takeAds) {}

    // Looks at the game and queues the finger's next moves; call once a frame before the step.
    void Think();
    // What the engine plays as this frame's pointer events.
    engine::ScriptedInput& finger() { return _finger; }

    // The last step is over and, when it was won, its popup has closed (the saved progress
    // has moved on).
    bool finished() const { return _maxSteps >= 0 && _stepsOver >= _maxSteps && !_nextPressed; }
    // A step was lost or a human was zapped.
    bool failed() const { return _lost > 0 || _humansZapped > 0; }
    int played() const { return _played; }
    int won() const { return _won; }
    // "autoplay: played N steps, won M" (and what went wrong, if anything).
    std::string Summary() const;
    // What the bot is doing now, in a few words ("sweeping the scanner over 5 characters",
    // "zapping 'Alien 2'", "waiting for the WinPopup"); empty before the first Think.
    const std::string& status() const { return _status; }

private:
    enum class Phase { AtHome, Riding, Playing };

    void ThinkAtHome();
    void ThinkRiding();
    void ThinkPlaying();
    void BeginStep();
    void EndStep(bool won);
    // The win popup's offers one by one, then next; the step is over once next is pressed.
    void ThinkWin(WinPopup& win);
    void CountWinOver();
    // A full-screen ad is on screen: closed with its close button once it can be; true while
    // one is up (nothing else is played under it).
    bool CloseFullscreenAd();
    void CountZappedHumans();

    // The moves below each queue what the finger does next and say whether they did.
    //
    // Taps the button of `menu` once the menu has been seen open for a moment (its opening
    // animation done); again when the menu is still open a while later. Once it has closed,
    // the bot goes on to `then`, a step over when `endsStep`.
    bool Answer(GameLib::BaseUIMenu* menu, engine::Button* button, Phase then, bool endsStep);
    // Does what the tutorial's stage asks, where its hand points.
    bool FollowTutorial(PlayerController& rig, TutorialPopup& tutorial);
    bool SweepScanner(PlayerController& rig);
    bool TapToolSwitch(PlayerController& rig);
    // Each zaps the first jamming jammer / live alien it can hit, else turns the view toward
    // one it cannot.
    bool ZapJammer(PlayerController& rig);
    bool ZapAlien(PlayerController& rig);
    bool TurnToward(PlayerController& rig, const engine::Component& target);
    // A screen point whose zap ray meets `target` (a character's or a jammer's object) before
    // anything else; false when no part of it can be hit from here.
    bool AimAt(PlayerController& rig, const engine::Component& target, engine::Vector2& pixel) const;
    // Waits before the finger's next move (seconds of the frame clock, from the next frame).
    void Rest(double seconds);

    engine::ScriptedInput _finger;
    std::string _status;
    Phase _phase = Phase::AtHome;
    int _maxSteps;
    bool _takeAds;
    int _played = 0, _won = 0, _lost = 0, _stepsOver = 0, _humansZapped = 0;
    bool _swept = false;      // the scanner has been over the crowd in this step
    double _menuSeenAt = -1;  // real time the menu the bot waits to answer was first seen
    bool _stepEnded = false;  // its outcome is logged
    int _turns = 0;           // view turns toward unseen targets in this step
    engine::Ref<GameLib::BaseUIMenu> _answered;  // the popup the bot has just answered
    double _answeredAt = 0;
    Phase _afterAnswer = Phase::AtHome;
    bool _answerEndsStep = false;
    std::vector<engine::Ref<Character>> _humans;  // the step's humans, to see one zapped
    // The win popup of this step: the coins before it paid, the ads tried, next pressed.
    int _coinsBefore = 0;
    std::string _wonLevel;
    bool _multiplierTried = false, _claimTried = false;
    bool _nextPressed = false, _winOver = false;
    double _nextPressedAt = 0;
    engine::Ref<engine::Button> _offerSeen;  // the offer last seen ready, and since when
    double _offerSeenAt = 0;
};
