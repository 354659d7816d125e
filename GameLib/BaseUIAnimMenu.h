#pragma once
// A menu whose nodes pop in and out (scale, and the group alpha when it has a CanvasGroup).
// Input is blocked while an animation runs; the end callbacks run on unscaled time.
#include <functional>
#include <vector>

#include "GameLib/BaseUIMenu.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace GameLib {

class BaseUIAnimMenu : public BaseUIMenu {
public:
    std::vector<engine::Ref<engine::Transform>> scaleList;

    // Pops the nodes in from scale 0; `callback`, then the unblock, after the animation.
    virtual void Show(std::function<void()> callback);
    // Shrinks the nodes away; the unblock, then `callback`, after the animation. The menu
    // stays open: the callback decides.
    virtual void Hide(std::function<void()> callback);

    SERIALIZE_FIELDS(BaseUIAnimMenu, BaseUIMenu);

protected:
    void RunScaleAnim(float scale, engine::Ease ease);

    float _animDuration = 0.5f;
};

}  // namespace GameLib
