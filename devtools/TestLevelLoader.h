#pragma once
// The test-level loader: every scene under Resources/Scenes/, the level catalogue's steps in
// play order first, then its bonus levels, then the rest (test scenes such as "Xray Test"). A
// choice opens the scene as the program's --level does (alone; a level brings the main scene
// in beside it) and is remembered in the preferences.
#include <string>
#include <vector>

namespace devtools {

class TestLevelLoader {
public:
    static constexpr const char* LAST_CHOICE_KEY = "devtools.lastTestLevel";

    enum class Kind { Step, Bonus, Test };
    struct Entry {
        std::string name;
        Kind kind;
    };

    // Read from the folder and the catalogue; the main scene is left out.
    static std::vector<Entry> List();
    // False (logged) for a scene that does not exist; otherwise it is remembered and opened.
    static bool Open(const std::string& name);
    static std::string LastChoice();

    // The panel: a filter box over the list, and the last choice to open again.
    void Draw();

private:
    std::vector<Entry> _entries;
    bool _listed = false;
    char _filter[64] = {};
};

}  // namespace devtools
