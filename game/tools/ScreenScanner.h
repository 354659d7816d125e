#pragma once
// Marks a scanner model's screen.
#include "engine/core/Component.h"

class ScreenScanner : public engine::Component {};
