#pragma once
// Where the level flow reports a level's start and end (the game's analytics fill it in).
// Levels and steps are the saved ones + 1; play time is in game-clock seconds.
class ILevelTracking {
public:
    virtual ~ILevelTracking() = default;
    virtual void TrackingStartLevel(int level, int step) = 0;
    virtual void TrackingEndGameResult(int level, int step, float playTime, bool isWin) = 0;
};
