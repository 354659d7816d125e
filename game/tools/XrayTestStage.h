#pragma once
// Runs the "Xray Test" level: once the level is hooked up it stands the rig at the end of the
// entry route with the saved gun and scanner, closes the home menu and starts play in scanning
// mode, so the crowd can be scanned and zapped at once. With `playDemo` set (the program's
// --demo flag) it then plays, once the start-up cover has lifted, a scripted finger: a press
// while the jammer jams, the gun to zap the jammer, a sweep of the scanner over the crowd and a
// zap of the alien, logging the frames worth a picture.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/input/ScriptedInput.h"

class XrayTestStage : public engine::Component {
public:
    static inline bool playDemo = false;

    // Names of the characters the demo's finger visits (scene fields).
    std::string scanFrom = "Alien";
    std::string scanTo = "Infected";
    std::string zapTarget = "Alien";
    std::string jammer = "Jammer";

    void Awake() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

private:
    void Ready();
    engine::Routine CRDemo();
    void ScriptDemo();

    engine::EventHandle _onLevelLoaded;
    engine::ScriptedInput _script;
    bool _scripting = false;
};
