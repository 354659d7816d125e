#pragma once
// The tool mode held by the level manager.
enum class GameMode : int {
    Waiting = 0,   // no tool usable: riding in, or a shot in flight
    Scanning = 1,
    Shooting = 2,
    Swapping = 3,  // the tool switch is animating
};
