#pragma once
// Shared setup of engine tests: a fresh engine on the test clock and the fixture resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Resources.h"

namespace enginetest {

constexpr double DT = 1.0 / 60.0;

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/tests/engine/fixtures/Resources"); }
    void Frames(int n) { engine.Run(n, DT); }
    engine::Engine engine;
};

// The lifecycle callbacks it receives, as "name.Callback" lines in one shared journal.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { Journal().push_back(gameObject()->name + "." + what); }
};

}  // namespace enginetest
