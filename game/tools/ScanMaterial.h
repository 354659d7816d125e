#pragma once
// Marks a scanner part whose material the scan shows through.
#include "engine/core/Component.h"

class ScanMaterial : public engine::Component {};
