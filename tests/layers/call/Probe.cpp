// Built against a layer below the game by the layer tests: this call must not link. The class
// is declared here because the game's headers are out of reach from below.
class LevelManger {
public:
    void KillAlien();
};

void CallIntoTheGame(LevelManger& manager) { manager.KillAlien(); }
