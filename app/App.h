#pragma once
// The program: data folder, log, preferences, the window, the start scene and the frame loop.
#include "Options.h"

int RunApp(const Options& options);
