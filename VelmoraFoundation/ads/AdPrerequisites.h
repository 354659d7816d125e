#pragma once
// What every format manager waits for before it creates adapters: the remote configuration
// (fetched or failed), then consent, each for at most STEP_TIMEOUT seconds of unscaled time.
// A condition already met costs no frame.
#include "engine/core/Routine.h"

namespace VelmoraFoundation::AdPrerequisites {

inline constexpr float STEP_TIMEOUT = 10.0f;

engine::Routine WaitForAll();

}  // namespace VelmoraFoundation::AdPrerequisites
