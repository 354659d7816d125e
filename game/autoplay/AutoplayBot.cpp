#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>

#include "GameLib/BaseUIMenu.h"
#include "GameLib/LoadingUI.h"
#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Character.h"
#include "game/characters/Zappable.h"
#include "game/core/LevelController.h"
#include "game/core/LevelManger.h"
#include "game/core/PlayerController.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/InputController.h"
#include "game/tools/Jammer.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/LevelBonusPopup.h"
#include "game/ui/LosePopup.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/UIDefine.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/ads/ShowRewardedController.h"
#include "game/ui/CoinHolder.h"
#include "game/ui/WinPopup.h"
#include "sdk/FullscreenAdPanel.h"

using GameLib::UIManager;

namespace {
constexpr double MENU_SETTLE = 0.8;     // seconds a menu is open before the finger answers it
constexpr double ANSWER_AGAIN = 3;      // seconds after which an unanswered menu is tapped again
constexpr double ARRIVAL_PAUSE = 0.3;   // after the ride, for the tutorial to open
constexpr double SHOT_PAUSE = 1.7;      // the beam lasts 1.5 s
constexpr int SWEEP_FRAMES_PER_CHARACTER = 12;
constexpr double SWEEP_HOLD = 0.4;
constexpr float CHEST_HEIGHT = 1.1f;
constexpr double TUTORIAL_HOLD = 0.8;   // the scanner eases after the finger
constexpr double TUTORIAL_PAUSE = 0.6;  // the tutorial fades between its stages
constexpr float TURN_DRAG = 40;  // pixels: 4 degrees a frame
constexpr int TURN_FRAMES = 3;
constexpr int MAX_TURNS = 40;    // a step's turns before the bot gives up on an unseen target

double Now() { return engine::Time::unscaledTimeAsDouble(); }

// The scanner turns the view when the finger nears an edge: a sweep stays in the middle half.
engine::Vector2 InMiddleHalf(engine::Vector2 pixel) {
    float width = float(engine::Screen::width());
    return {std::clamp(pixel.x, width * 0.26f, width * 0.74f), pixel.y};
}

bool OnScreen(engine::Vector3 p) {
    return p.z > 0 && p.x >= 1 && p.y >= 1 && p.x < float(engine::Screen::width()) - 1 &&
           p.y < float(engine::Screen::height()) - 1;
}

engine::Vector2 CenterOf(engine::Button& button) {
    engine::RectTransform* rect = engine::RectTransformOf(button.gameObject());
    if (!rect) return {0, 0};
    std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
    engine::Vector3 sum = corners[0] + corners[1] + corners[2] + corners[3];
    return {sum.x / 4, sum.y / 4};
}

// Shown, interactable and done popping in.
bool Ready(const engine::Ref<engine::Button>& ref) {
    engine::Button* button = ref.Get();
    return button && button->interactable && button->gameObject()->activeInHierarchy() &&
           button->transform()->localScale().x > 0.99f;
}

bool AdRunning(const GameLib::BaseUIMenu& menu) {
    for (ShowRewardedController* ads : menu.gameObject()->GetComponentsInChildren<ShowRewardedController>(true))
        if (ads->IsRunning()) return true;
    for (ShowInterstitialController* ads : menu.gameObject()->GetComponentsInChildren<ShowInterstitialController>(true))
        if (ads->IsRunning()) return true;
    return false;
}

std::vector<Character*> LevelCharacters() {
    std::vector<Character*> found;
    for (const auto& ref : LevelController::characters)
        if (auto* character = dynamic_cast<Character*>(ref.Get()))
            if (character->gameObject()->activeInHierarchy()) found.push_back(character);
    return found;
}

engine::Vector2 ChestOnScreen(const engine::Camera& world, const Character& character) {
    engine::Vector3 chest = character.transform()->position() + engine::Vector3(0, CHEST_HEIGHT, 0);
    engine::Vector3 p = world.WorldToScreenPoint(chest);
    return {p.x, p.y};
}

bool InFront(const engine::Camera& world, const Character& character) {
    return world.WorldToScreenPoint(character.transform()->position()).z > 0;
}

GameLib::BaseUIMenu* Shown(const char* identifier) { return UIManager::IsSpecificUIShown(identifier); }

bool CoverShown() {
    if (GameLib::LoadingUI* cover = GameLib::LoadingUI::I())
        if (cover->gameObject()->activeInHierarchy()) return true;
    UIManager* ui = UIManager::I();
    engine::GameObject* startup = ui ? ui->loadingScreen.Get() : nullptr;
    return startup && startup->activeInHierarchy();
}
}  // namespace

std::string AutoplayBot::Summary() const {
    std::string text = "autoplay: played " + std::to_string(_played) + " steps, won " + std::to_string(_won);
    if (_humansZapped > 0) text += ", zapped " + std::to_string(_humansZapped) + " humans";
    return text;
}

void AutoplayBot::Rest(double seconds) { _finger.WaitSeconds(seconds); }

void AutoplayBot::Think() {
    if (finished()) return;
    CountZappedHumans();
    if (!_finger.finished()) return;
    if (_nextPressed && !_winOver) CountWinOver();  // the finger has played the tap on next
    if (CloseFullscreenAd()) return;
    if (GameLib::BaseUIMenu* answered = _answered.Get()) {
        if (answered->gameObject()->activeSelf()) {
            if (Now() - _answeredAt < ANSWER_AGAIN) return;
            // Still open: the tap was swallowed (an animation blocked input); answer it again.
            _answered = nullptr;
        } else {
            _answered = nullptr;
            _phase = _afterAnswer;
            if (_answerEndsStep && ++_stepsOver == _maxSteps) engine::Log::Info("autoplay: {} steps over", _stepsOver);
            if (_phase == Phase::Riding) BeginStep();
            return;
        }
    }
    // The result popups and the bonus offer come first, whatever the bot thought was going on.
    if (auto* win = dynamic_cast<WinPopup*>(Shown(UIDefine::WinPopup))) {
        if (!_stepEnded) EndStep(true);
        ThinkWin(*win);
        return;
    }
    if (_nextPressed) {
        _nextPressed = false;  // the win popup has closed: the level flow took the press
        _phase = Phase::AtHome;
        if (finished()) return;
    }
    if (auto* lose = dynamic_cast<LosePopup*>(Shown(UIDefine::LosePopup))) {
        if (!_stepEnded) EndStep(false);
        Answer(lose, lose->buttonTryAgain.Get(), Phase::AtHome, true);
        return;
    }
    if (auto* offer = dynamic_cast<LevelBonusPopup*>(Shown(UIDefine::BonusLevelPopup))) {
        if (Answer(offer, offer->buttonTryAgain.Get(), Phase::AtHome, false))
            engine::Log::Info("autoplay: the bonus level is offered: playing it");
        return;
    }
    switch (_phase) {
        case Phase::AtHome: ThinkAtHome(); break;
        case Phase::Riding: ThinkRiding(); break;
        case Phase::Playing: ThinkPlaying(); break;
    }
}

bool AutoplayBot::Answer(GameLib::BaseUIMenu* menu, engine::Button* button, Phase then, bool endsStep) {
    _status = "waiting for the " + menu->gameObject()->name;
    if (!button || CoverShown()) return false;
    double now = Now();
    if (_menuSeenAt < 0) _menuSeenAt = now;
    if (now - _menuSeenAt < MENU_SETTLE) return false;
    _status = "answering the " + menu->gameObject()->name;
    _finger.Tap(CenterOf(*button));
    _answered = menu;
    _answeredAt = now;
    _afterAnswer = then;
    _answerEndsStep = endsStep;
    _menuSeenAt = -1;
    return true;
}

void AutoplayBot::ThinkAtHome() {
    auto* home = dynamic_cast<HomeMenu*>(Shown(UIDefine::HomeMenu));
    LevelManger* level = LevelManger::I();
    if (!home && level->canPlay && !level->isLoading && !CoverShown()) {
        _phase = Phase::Riding;  // play began without the home menu (a test level starts at once)
        BeginStep();
        return;
    }
    if (!home || level->isLoading) {
        _status = "waiting for the level";
        _menuSeenAt = -1;
        return;
    }
    Answer(home, home->buttonTabToStart.Get(), Phase::Riding, false);
}

void AutoplayBot::BeginStep() {
    _swept = false;
    _stepEnded = false;
    _turns = 0;
    _humans.clear();
    engine::Log::Info("autoplay: step {} '{}' begins (frame {})", _played + 1, LevelManger::previousLevel,
                      engine::Time::frameCount());
}

void AutoplayBot::ThinkRiding() {
    LevelManger* level = LevelManger::I();
    _status = "riding in";
    if (!level->canPlay || (level->mode != GameMode::Scanning && level->mode != GameMode::Shooting)) return;
    for (Character* character : LevelCharacters())
        if (!character->isEnemy) _humans.emplace_back(character);
    Rest(ARRIVAL_PAUSE);
    _phase = Phase::Playing;
}

void AutoplayBot::ThinkPlaying() {
    LevelManger* level = LevelManger::I();
    if (!level->canPlay || level->mode == GameMode::Waiting || level->mode == GameMode::Swapping) {
        _status = level->mode == GameMode::Swapping ? "swapping tools" : "waiting for play";
        return;
    }
    if (Shown(UIDefine::KingTalkPopup)) {
        _status = "waiting for the king's talk";
        return;
    }
    PlayerController* rig = engine::FindObjectOfType<PlayerController>();
    if (!rig) return;
    if (auto* tutorial = dynamic_cast<TutorialPopup*>(Shown(TutorialPopup::Name))) {
        FollowTutorial(*rig, *tutorial);
        return;
    }
    if (Jammer::AnyJamming()) {
        if (level->mode == GameMode::Scanning) TapToolSwitch(*rig);
        else ZapJammer(*rig);
        return;
    }
    if (!_swept) {
        if (level->mode == GameMode::Scanning) {
            _swept = SweepScanner(*rig);
            return;
        }
        if (TapToolSwitch(*rig)) return;  // back to the scanner (after the jammers)
        _swept = true;                    // an action level has no scanner to sweep
    }
    if (level->mode == GameMode::Scanning) TapToolSwitch(*rig);
    else ZapAlien(*rig);
}

void AutoplayBot::EndStep(bool won) {
    _stepEnded = true;
    ++_played;
    if (won) {
        ++_won;
        _coinsBefore = CoinHolder::Balance();
        _wonLevel = LevelManger::previousLevel;
        _multiplierTried = _claimTried = _nextPressed = _winOver = false;
        _menuSeenAt = -1;
        return;  // its line comes with next, when the coins are paid
    }
    ++_lost;
    engine::Log::Info("autoplay: step {} '{}' lost (frame {})", _played, LevelManger::previousLevel,
                      engine::Time::frameCount());
}

void AutoplayBot::ThinkWin(WinPopup& win) {
    if (CoverShown() || AdRunning(win)) return;
    double now = Now();
    if (_menuSeenAt < 0) _menuSeenAt = now;
    if (now - _menuSeenAt < MENU_SETTLE) return;
    auto tap = [this](engine::Button* button) {
        _finger.Tap(CenterOf(*button));
        Rest(MENU_SETTLE);
    };
    // Each offer is answered once it has been up for a moment, as a player reads it (the next
    // button then comes after the unlock fill has ended).
    auto settled = [this, now](const engine::Ref<engine::Button>& button) {
        if (!Ready(button)) return false;
        if (_offerSeen.id() != button.id()) {
            _offerSeen = button;
            _offerSeenAt = now;
        }
        return now - _offerSeenAt >= MENU_SETTLE;
    };
    if (_nextPressed) {
        // Still open: the tap was swallowed; press again, the step already counted.
        if (now - _nextPressedAt >= ANSWER_AGAIN && Ready(win.buttonNext)) {
            tap(win.buttonNext.Get());
            _nextPressedAt = now;
        }
        return;
    }
    if (!win.isFlyingCoin) {
        // An ad that did not pay leaves the offer up: then the base reward is taken.
        if (_takeAds && !_multiplierTried && Ready(win.buttonClaimMultipleCoin)) {
            _multiplierTried = true;
            tap(win.buttonClaimMultipleCoin.Get());
        } else if (settled(win.buttonNotClaimMultiple)) {
            tap(win.buttonNotClaimMultiple.Get());
        }
        return;
    }
    if (Ready(win.buttonClaim)) {
        if (_takeAds && !_claimTried && settled(win.buttonClaim)) {
            _claimTried = true;
            tap(win.buttonClaim.Get());
        } else if ((!_takeAds || _claimTried) && settled(win.buttonLeave)) {
            tap(win.buttonLeave.Get());
        }
        return;
    }
    if (settled(win.buttonNext)) {
        _finger.Tap(CenterOf(*win.buttonNext.Get()));  // no rest: the step is over once it is played
        _nextPressed = true;
        _nextPressedAt = now;
    }
}

bool AutoplayBot::CloseFullscreenAd() {
    sdk::ads::FullscreenAdPanel* ad = sdk::ads::FullscreenAdPanel::Current();
    if (!ad) return false;
    _status = "watching an ad";
    engine::Transform* close = ad->transform()->Find("Close");
    engine::Button* button = close ? close->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (ad->CanClose() && button && button->gameObject()->activeInHierarchy()) {
        engine::Log::Info("autoplay: closing the {} (frame {})", ad->gameObject()->name, engine::Time::frameCount());
        _finger.Tap(CenterOf(*button));
        Rest(MENU_SETTLE);
    }
    return true;
}

void AutoplayBot::CountWinOver() {
    _winOver = true;
    engine::Log::Info("autoplay: step {} '{}' won, coins +{} (frame {})", _played, _wonLevel,
                      CoinHolder::Balance() - _coinsBefore, engine::Time::frameCount());
    if (++_stepsOver == _maxSteps) engine::Log::Info("autoplay: {} steps over", _stepsOver);
}

void AutoplayBot::CountZappedHumans() {
    auto zapped = [this](const engine::Ref<Character>& ref) {
        Character* human = ref.Get();
        if (!human || !human->isDead) return false;
        engine::Log::Error("autoplay: zapped the human '{}' in '{}'", human->gameObject()->name,
                           LevelManger::previousLevel);
        ++_humansZapped;
        return true;
    };
    _humans.erase(std::remove_if(_humans.begin(), _humans.end(), zapped), _humans.end());
}

bool AutoplayBot::FollowTutorial(PlayerController& rig, TutorialPopup& tutorial) {
    engine::RectTransform* pressArea = tutorial.rectTransButton.Get();
    if (!pressArea) return false;
    _status = "following the tutorial";
    if (TutorialSteps::stepIndex == TutorialSteps::MOVE_SCANNER) {
        // The press area covers the screen: the finger takes the scanner to the alien and lets
        // go once the scanner has caught up with it.
        engine::Camera* world = rig.worldCamera.Get();
        Character* alien = nullptr;
        for (Character* character : LevelCharacters())
            if (character->isEnemy && !character->isDead) {
                alien = character;
                break;
            }
        if (!world || !alien) return false;
        engine::Vector2 at = InMiddleHalf(ChestOnScreen(*world, *alien));
        _finger.Press(at + engine::Vector2(0, -60)).DragTo(at, SWEEP_FRAMES_PER_CHARACTER);
        _finger.WaitSeconds(TUTORIAL_HOLD).Release();
    } else {
        // The hand points at the tool switch, then above the alien: the press area is there.
        std::array<engine::Vector3, 4> corners = pressArea->GetWorldCorners();
        engine::Vector3 center = (corners[0] + corners[2]) * 0.5f;
        _finger.Tap({center.x, center.y});
    }
    Rest(TUTORIAL_PAUSE);
    return true;
}

bool AutoplayBot::SweepScanner(PlayerController& rig) {
    engine::Camera* world = rig.worldCamera.Get();
    if (!world) return false;
    std::vector<engine::Vector2> stops;
    for (Character* character : LevelCharacters()) {
        if (InFront(*world, *character)) stops.push_back(InMiddleHalf(ChestOnScreen(*world, *character)));
    }
    if (stops.empty()) return false;
    _status = fmt::format("sweeping the scanner over {} characters", stops.size());
    std::sort(stops.begin(), stops.end(), [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x; });
    _finger.Press(stops.front());
    for (size_t i = 1; i < stops.size(); ++i) _finger.WaitFrames(1).DragTo(stops[i], SWEEP_FRAMES_PER_CHARACTER);
    _finger.WaitSeconds(SWEEP_HOLD).Release();
    Rest(0.1);
    return true;
}

bool AutoplayBot::TapToolSwitch(PlayerController& rig) {
    ChangeTool* toolSwitch = rig.changeTool.Get();
    engine::Camera* tools = rig.toolCamera.Get();
    if (!toolSwitch || !tools || !toolSwitch->gameObject()->activeInHierarchy()) return false;
    engine::Vector3 p = tools->WorldToScreenPoint(toolSwitch->transform()->position());
    _status = "swapping tools";
    _finger.Tap({p.x, p.y});
    Rest(0.2);  // the swap takes over: the bot waits for its mode to settle
    return true;
}

bool AutoplayBot::ZapJammer(PlayerController& rig) {
    Jammer* unseen = nullptr;
    for (const auto& ref : LevelController::jammers) {
        Jammer* jammer = ref.Get();
        if (!jammer || !jammer->isJamming) continue;
        engine::Vector2 pixel;
        if (AimAt(rig, *jammer, pixel)) {
            _status = "zapping the jammer '" + jammer->gameObject()->name + "'";
            _finger.Tap(pixel);
            Rest(1.0);  // it shrinks for 0.5 s
            return true;
        }
        if (!unseen) unseen = jammer;
    }
    return unseen && TurnToward(rig, *unseen);
}

bool AutoplayBot::ZapAlien(PlayerController& rig) {
    Character* unseen = nullptr;
    for (Character* character : LevelCharacters()) {
        if (!character->isEnemy || character->isDead) continue;
        engine::Vector2 pixel;
        if (AimAt(rig, *character, pixel)) {
            _status = "zapping '" + character->gameObject()->name + "'";
            _finger.Tap(pixel);
            Rest(SHOT_PAUSE);
            return true;
        }
        if (!unseen) unseen = character;
    }
    return unseen && TurnToward(rig, *unseen);
}

bool AutoplayBot::TurnToward(PlayerController& rig, const engine::Component& target) {
    engine::Camera* world = rig.worldCamera.Get();
    auto* input = rig.GetComponent<InputController>();
    if (!world || !input) return false;
    if (_turns >= MAX_TURNS) {
        if (_turns++ == MAX_TURNS)
            engine::Log::Warning("autoplay: cannot get '{}' in '{}' in sight", target.gameObject()->name,
                                 LevelManger::previousLevel);
        return false;
    }
    // A drag in shooting mode turns the view; it begins where a press hits nothing (the sky).
    float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    for (float x : {0.5f, 0.3f, 0.7f}) {
        engine::Vector2 start{width * x, height * 0.93f};
        engine::Ray ray = world->ScreenPointToRay(start);
        if (engine::Physics::Raycast(ray, InputController::RAY_LENGTH, input->characterLayer)) continue;
        engine::Vector3 p = world->WorldToScreenPoint(target.transform()->position());
        bool left = p.z > 0 ? p.x < width / 2 : p.x > width / 2;  // behind the camera, x is mirrored
        ++_turns;
        _status = "turning toward '" + target.gameObject()->name + "'";
        _finger.Press(start).MoveTo({start.x + (left ? -TURN_DRAG : TURN_DRAG), start.y});
        _finger.WaitFrames(TURN_FRAMES).Release();
        Rest(0.1);
        return true;
    }
    return false;
}

bool AutoplayBot::AimAt(PlayerController& rig, const engine::Component& target, engine::Vector2& pixel) const {
    engine::Camera* world = rig.worldCamera.Get();
    auto* input = rig.GetComponent<InputController>();
    if (!world || !input) return false;
    // Where a tap would land on the target: the centres of its zap colliders, then points
    // around them, until one's ray meets the target before anything else. A moving target is
    // aimed at where it is in the frame of the tap: Think runs between frames, the tap is the
    // finger's next move, and the input controller casts its ray in Update, before routines
    // and tweens move anyone in that frame.
    const engine::GameObject* owner = target.gameObject();
    for (engine::Collider* collider : owner->GetComponentsInChildren<engine::Collider>()) {
        if (!(uint32_t(input->characterLayer) & (1u << collider->gameObject()->layer()))) continue;
        engine::Bounds bounds = collider->bounds();
        const engine::Vector3 c = bounds.Center(), e = bounds.Extents();
        const engine::Vector3 offsets[] = {{0, 0, 0},           {0, e.y * 0.5f, 0},  {0, -e.y * 0.5f, 0},
                                           {0, e.y * 0.85f, 0}, {e.x * 0.6f, 0, 0}, {-e.x * 0.6f, 0, 0}};
        for (engine::Vector3 offset : offsets) {
            engine::Vector3 p = world->WorldToScreenPoint(c + offset);
            if (!OnScreen(p)) continue;
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(world->ScreenPointToRay(p), hit, InputController::RAY_LENGTH,
                                          input->characterLayer))
                continue;
            engine::Collider* first = hit.collider.Get();
            Zappable* zappable = first ? first->gameObject()->GetComponentInParent<Zappable>() : nullptr;
            if (!zappable) continue;
            bool isTarget = zappable->Character() ? zappable->Character() == &target
                                                  : zappable->gameObject() == owner;
            if (!isTarget) continue;
            pixel = {p.x, p.y};
            return true;
        }
    }
    return false;
}
