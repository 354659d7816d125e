#pragma once
// The in-level menu: one icon per alien of the level, alive until that alien is zapped (they
// die from the last one backwards), the step strip, and decorations that pop in as the menu
// opens and shrink away at the level's first touch.
//
// Template fields: "listAliens" (one image per possible alien: the slot count is the most
// aliens a level may have), "spriteAlienLive", "spriteAlienDead" (sprite paths),
// "listShowOnStart", "listHideOnFirstTouch", "textLevel" (hidden when the menu is built;
// receives the loaded level scene's name).
#include <string>
#include <vector>

#include "GameLib/BaseUIMenu.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class GameMenu : public GameLib::BaseUIMenu {
public:
    static constexpr float SHOW_ON_START_DURATION = 0.5f;
    static constexpr float ICON_POP_DURATION = 0.3f;
    static constexpr float ICON_STAGGER = 0.1f;  // seconds between two icons popping in
    static constexpr float HIDE_ON_FIRST_TOUCH_DURATION = 0.5f;

    // True between Init and Pop; the level flow opens the menu only while it is false.
    static inline bool IsShowing = false;

    std::vector<engine::Ref<engine::Image>> listAliens;
    std::string spriteAlienLive;
    std::string spriteAlienDead;
    std::vector<engine::Ref<engine::Transform>> listShowOnStart;
    std::vector<engine::Ref<engine::Transform>> listHideOnFirstTouch;
    engine::Ref<engine::Text> textLevel;

    void Init(const GameLib::MenuParams& initParams) override;
    void Pop() override;
    // One live icon per alien of the level, popping in one after another; the other slots hidden.
    void InitAlienProgress();
    // The icon of the alien just zapped (number remainAliens, already counted down) dies.
    void UpdateAlienProgress();
    void OnFirstTouch();
    void OnLevelLoaded();

    void Awake() override;
    void OnDestroy() override;
    SERIALIZE_FIELDS(GameMenu, GameLib::BaseUIMenu);

private:
    void ShowLevelName();

    engine::EventHandle _onLevelLoaded, _onLevelName, _onKillAlien, _onFirstTouch;
};
