#pragma once
// An event list whose subscribers hear whether the reward was earned.
#include "engine/ui/CallbackList.h"

namespace VelmoraFoundation {
using OnRewardedClosedEvent = engine::CallbackList<bool>;
}
