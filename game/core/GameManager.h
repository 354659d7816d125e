#pragma once
// Boot: configuration, save data, the home menu and the saved level step. Also hosts the
// routines that must outlive their starters (level loads, the entry ride).
#include "GameLib/SingletonMono.h"

class GameManager : public GameLib::SingletonMono<GameManager> {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int QUALITY_LEVEL = 3;

    // Set at the end of boot; level props that need the managers wait for it.
    static inline bool isLoaded = false;

    void Start() override;
};
