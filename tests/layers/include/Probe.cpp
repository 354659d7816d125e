// Built against a layer below the game by the layer tests: this include must not be found.
#include "game/core/LevelManger.h"
