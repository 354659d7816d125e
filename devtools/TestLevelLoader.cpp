/*
 * Lists the scene files, filters them in a panel and loads the one picked. List matches the folder
 * against the level catalogue, and Draw keeps that result from its first call. A click becomes a
 * queued Open, which checks the name, stores it and loads the scene; Draw reads the stored name
 * back each frame to mark the row.
 */
#include "devtools/TestLevelLoader.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "game/core/ConfigManager.h"
#include "game/core/LevelController.h"
#include "game/core/LevelList.h"

namespace devtools {

std::vector<TestLevelLoader::Entry> TestLevelLoader::List() {
    std::set<std::string> files;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty loop and the
    // warning below, not an exception.
    for (const auto& file : std::filesystem::directory_iterator(engine::Resources::root() + "/Scenes", ec))
        if (file.path().extension() == ".json") files.insert(file.path().stem().string());
    if (ec) engine::Log::Warning("test levels: cannot list {}/Scenes: {}", engine::Resources::root(), ec.message());
    files.erase(LevelController::MainSceneName);

    std::vector<Entry> entries;
    auto take = [&](const std::string& name, Kind kind) {
        // Erasing succeeds once per name and only for a file that exists, so a scene used as both
        // step and bonus is listed once, as a step, and a catalogue entry without a file is
        // skipped.
        if (files.erase(name)) entries.push_back({name, kind});
    };
    LevelList* catalogue = ConfigManager::levelList.Get();
    if (!catalogue) catalogue = LevelList::E();
    if (catalogue) {
        for (const LevelListItem& level : catalogue->levels)
            for (const LevelStepInfo& step : level.steps) take(step.sceneName, Kind::Step);
        for (const LevelListItem& level : catalogue->levels)
            for (const LevelBonus& bonus : level.levelBonus) take(bonus.sceneName, Kind::Bonus);
    }
    // What the catalogue did not claim, in the set's sorted order; with no catalogue, that is
    // every scene.
    for (const std::string& rest : files) entries.push_back({rest, Kind::Test});
    return entries;
}

bool TestLevelLoader::Open(const std::string& name) {
    if (!engine::Resources::IsInside(name) || !engine::SceneManager::SceneExists(name)) {
        engine::Log::Warning("test levels: no scene named '{}'", name);
        return false;
    }
    // Stored after the checks, so a bad name never replaces the last choice, and before the load,
    // so the choice is kept even if that returns null.
    engine::PlayerPrefs::SetString(LAST_CHOICE_KEY, name);
    engine::PlayerPrefs::Save();
    engine::Log::Info("test levels: opening '{}'", name);
    return engine::SceneManager::LoadScene(name) != nullptr;
}

std::string TestLevelLoader::LastChoice() { return engine::PlayerPrefs::GetString(LAST_CHOICE_KEY); }

void TestLevelLoader::Draw() {
    // The folder is read once per loader; scenes added later do not appear in this list.
    if (!_listed) {
        _entries = List();
        _listed = true;
    }
    std::string last = LastChoice();
    std::string chosen;
    if (!last.empty()) {
        if (ImGui::Button("Open last")) chosen = last;
        ImGui::SameLine();
        ImGui::TextUnformatted(last.c_str());
    }
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##filter", "filter", _filter, sizeof(_filter));
    // Indexed by Kind, so the order must match the enum.
    static constexpr const char* KIND_LABELS[] = {"step", "bonus", "test"};
    if (ImGui::BeginListBox("##scenes", ImVec2(-1, 6 * ImGui::GetTextLineHeightWithSpacing()))) {
        std::string_view filter(_filter);
        for (const Entry& entry : _entries) {
            // Ignores case, so "xray" finds "Xray Test". The casts matter because tolower is
            // undefined for negative char values.
            auto contains = [&](std::string_view text) {
                return std::search(text.begin(), text.end(), filter.begin(), filter.end(), [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                       }) != text.end();
            };
            if (!filter.empty() && !contains(entry.name)) continue;
            ImGui::PushID(entry.name.c_str());
            if (ImGui::Selectable(entry.name.c_str(), entry.name == last)) chosen = entry.name;
            ImGui::SameLine(ImGui::GetWindowWidth() - 50);
            ImGui::TextDisabled("%s", KIND_LABELS[int(entry.kind)]);
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
    if (!chosen.empty()) {
        // Opened in the next frame's job phase, as a tap would act, not while the panel draws.
        engine::PostToMainThread([chosen] { Open(chosen); });
    }
}

}  // namespace devtools
