#pragma once
// Scripted characters in a level scene of their own (the character fixture), with steps added
// in code, a step that counts its runs, a prop that writes down when it is fired, and a
// counter of frames since the scripts were hooked up.
#include <functional>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "engine/core/Log.h"
#include "game/core/Triggerable.h"
#include "game/scripts/ScriptedAction.h"

namespace gametest {

// Counts its runs; each takes one frame.
class CountingStep : public ScriptedAction {
public:
    int runs = 0;
    engine::Routine RunScriptedAction(Character*) override {
        ++runs;
        co_await engine::NextFrame{};
    }
};

// Writes "<label>" (or "<label> reset") and the frame of the call into a shared journal.
class RecordingProp : public Triggerable {
public:
    struct Entry {
        std::string what;
        int64_t frame;
    };
    std::vector<Entry>* journal = nullptr;
    std::string label;

    void Trigger() override { journal->push_back({label, engine::Time::frameCount()}); }
    void ResetTrigger() override { journal->push_back({label + " reset", engine::Time::frameCount()}); }
};

class ScriptTest : public CharacterTest {
protected:
    explicit ScriptTest(const std::string& sceneName = "Level 1.1") : CharacterTest(sceneName) {}

    // A step of kind T on `c`'s object, appended to its script.
    template <class T>
    T* AddStep(Character* c, float delay = 0) {
        return AddStepOn<T>(c, c->gameObject(), delay);
    }
    // A step of kind T on `holder`, appended to `c`'s script.
    template <class T>
    T* AddStepOn(Character* c, engine::GameObject* holder, float delay = 0) {
        T* step = holder->AddComponent<T>();
        step->startDelay = delay;
        c->scriptedActions.emplace_back(step);
        return step;
    }
    RecordingProp* Prop(const std::string& label) {
        auto* prop = engine::GameObject::Create(label)->AddComponent<RecordingProp>();
        prop->journal = &journal;
        prop->label = label;
        return prop;
    }
    // Hooks the characters up (their scripts start) and restarts the frame count.
    void Start(const std::vector<Character*>& characters) {
        HookUp(characters);
        hookedUpAt = engine::Time::frameCount();
    }
    // Frames since Start.
    int64_t FramesRun() const { return engine::Time::frameCount() - hookedUpAt; }
    // Runs frames until `done` (checked after each frame); the frame count since Start then,
    // or -1 when it did not come within `limit` frames.
    int64_t FrameOf(const std::function<bool()>& done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done()) return FramesRun();
        }
        return -1;
    }

    std::vector<RecordingProp::Entry> journal;
    int64_t hookedUpAt = 0;
};

}  // namespace gametest
