/*
 * Shows the level's aliens as a row of icons and animates the menu's decorations. Awake ties the
 * menu to the LevelManger events and OnDestroy unties it; between them, Init and each level load
 * rebuild the icons, a kill changes one sprite, and the first touch shrinks the decorations away.
 * Pops and shrinks both drive a node's local scale, so each first kills the tweens already on that
 * node.
 */
#include "game/ui/GameMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManger.h"

REGISTER_COMPONENT(GameMenu);

namespace {
void KillTweens(engine::Transform* t) {
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(t);
}

// Scale 0 to 1 on unscaled time, so the menu animates while a rewarded ad holds the clock.
void PopIn(engine::Transform* t, float duration, float delay, engine::Ease ease) {
    KillTweens(t);
    // Set here rather than left to the tween, since a delayed node would stay visible at its old
    // size until its turn came.
    t->SetLocalScale(engine::Vector3(0));
    engine::Tweens::Scale(t, 1.0f, duration).SetDelay(delay).SetEase(ease).SetUpdate(true);
}
}  // namespace

void GameMenu::SerializeFields(engine::Archive& a) {
    a.Field("listAliens", listAliens);
    a.Field("spriteAlienLive", spriteAlienLive);
    a.Field("spriteAlienDead", spriteAlienDead);
    a.Field("listShowOnStart", listShowOnStart);
    a.Field("listHideOnFirstTouch", listHideOnFirstTouch);
    a.Field("textLevel", textLevel);
}

// The handlers hold the menu by handle and go with it.
void GameMenu::Awake() {
    engine::Ref<GameMenu> self = this;
    _onLevelLoaded = LevelManger::OnLevelLoaded.Add([self] {
        if (GameMenu* menu = self.Get()) menu->OnLevelLoaded();
    });
    _onLevelName = LevelManger::OnLevelLoaded.Add([self] {
        if (GameMenu* menu = self.Get()) menu->ShowLevelName();
    });
    _onKillAlien = LevelManger::OnKillAlien.Add([self] {
        if (GameMenu* menu = self.Get()) menu->UpdateAlienProgress();
    });
    _onFirstTouch = LevelManger::OnFirstTouch.Add([self] {
        if (GameMenu* menu = self.Get()) menu->OnFirstTouch();
    });
    // ShowLevelName writes only the text and does not activate the label.
    if (engine::Text* label = textLevel.Get()) label->gameObject()->SetActive(false);
}

void GameMenu::OnDestroy() {
    LevelManger::OnLevelLoaded.Remove(_onLevelLoaded);
    LevelManger::OnLevelLoaded.Remove(_onLevelName);
    LevelManger::OnKillAlien.Remove(_onKillAlien);
    LevelManger::OnFirstTouch.Remove(_onFirstTouch);
}

void GameMenu::Init(const GameLib::MenuParams& initParams) {
    BaseUIMenu::Init(initParams);
    IsShowing = true;
    ShowLevelName();
    InitAlienProgress();
    for (const auto& node : listShowOnStart)
        if (engine::Transform* t = node.Get()) {
            // A node that is also in the hide list was shrunk and deactivated by an earlier first
            // touch, so reopening needs both the activation and the new pop.
            t->gameObject()->SetActive(true);
            PopIn(t, SHOW_ON_START_DURATION, 0, engine::Ease::OutBack);
        }
}

void GameMenu::Pop() {
    BaseUIMenu::Pop();
    IsShowing = false;
}

void GameMenu::InitAlienProgress() {
    int aliens = LevelManger::I()->totalAliens;
    if (aliens > int(listAliens.size()))
        engine::Log::Warning("GameMenu: the level has {} aliens, the menu shows {} of them", aliens, listAliens.size());
    for (int i = 0; i < int(listAliens.size()); ++i) {
        engine::Image* icon = listAliens[size_t(i)].Get();
        if (!icon) continue;
        // Visits every slot, so icons left from a level with more aliens are hidden: with 5 slots
        // and 3 aliens, slots 0 to 2 pop in at 0, 0.1 and 0.2 s and slots 3 and 4 go.
        icon->gameObject()->SetActive(i < aliens);
        if (i >= aliens) continue;
        // Undoes the dead sprite a previous level may have left on this slot.
        icon->sprite = spriteAlienLive;
        PopIn(icon->transform(), ICON_POP_DURATION, float(i) * ICON_STAGGER, engine::Ease::OutQuad);
    }
}

void GameMenu::UpdateAlienProgress() {
    int index = LevelManger::I()->remainAliens;
    // With 3 aliens the kills give 2, 1 and 0, each a valid slot. With 7 aliens and 5 slots the
    // first two kills give 6 and 5, which have no icon and are skipped.
    if (index < 0 || index >= int(listAliens.size())) return;
    if (engine::Image* icon = listAliens[size_t(index)].Get()) icon->sprite = spriteAlienDead;
}

void GameMenu::OnFirstTouch() {
    for (const auto& node : listHideOnFirstTouch) {
        engine::Transform* t = node.Get();
        if (!t) continue;
        KillTweens(t);
        // The tween ends half a second later, when the object may be gone, so the callback keeps a
        // handle and checks it.
        engine::Ref<engine::GameObject> object = t->gameObject();
        engine::Tweens::Scale(t, 0.0f, HIDE_ON_FIRST_TOUCH_DURATION)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete([object] {
                if (engine::GameObject* o = object.Get()) o->SetActive(false);
            });
    }
}

void GameMenu::OnLevelLoaded() { InitAlienProgress(); }

void GameMenu::ShowLevelName() {
    if (engine::Text* label = textLevel.Get()) label->text = LevelManger::previousLevel;
}
