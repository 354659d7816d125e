// Whole frames of a busy level on the software rasteriser: 30 animated mannequins (each with
// the skeleton inside it), three cameras (the view, the x-ray picture shown through a lens, and
// a picture-in-picture overview) and a full UI, at phone resolutions and at twice the first.
// Each run is 600 frames after a warm-up, paced as the program paces them (at most two frames
// queued on the GPU); a frame's time is its work plus the wait for the GPU to finish the frame
// two back. The counters give the frame time percentiles, the update share of it, the CPU time
// of all the process's threads per frame (llvmpipe's rasteriser threads included; a steadier
// figure than times on a busy machine), draw calls
// and triangles per frame, heap allocations per frame and the peak resident memory of the run.
// XENOSCAN_BENCH_HIDE=Name,Name... deactivates the objects of those names (in every loaded
// scene) ten frames before the measured ones, to weigh what each piece of a frame costs.
// llvmpipe rasterises on the CPU, so the figures are an upper bound of what a phone's GPU would
// cost. BM_HomeMenuFrame measures the game itself the same way: the home menu over the first
// level, as the program starts it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"  // SkinnedMeshRenderer.h needs the complete type
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/FramePacer.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/serial/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/characters/Mannequin.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/SdkConfig.h"

using namespace engine;

namespace {

constexpr int MANNEQUINS = 30;
constexpr int WARM_UP_FRAMES = 30;
constexpr int MEASURED_FRAMES = 600;
constexpr double DT = 1.0 / 60.0;
constexpr int XRAY_LAYER = 12;

// One offscreen window of the run's size, as the program draws into a window of its own size
// (a camera that covers only part of its framebuffer clears through a quad on Mesa); kept
// while runs of the same size follow.
SdlPlatform* Platform(glm::ivec2 size) {
    static std::unique_ptr<SdlPlatform> platform = std::make_unique<SdlPlatform>();
    if (!platform->IsOpen() || platform->DrawableSize() != size) {
        platform->Close();
        WindowConfig config;
        config.width = size.x;
        config.height = size.y;
        config.headless = true;
        config.vsync = false;
        platform->Open(config);
    }
    return platform->IsOpen() && platform->DrawableSize() == size ? platform.get() : nullptr;
}

// Peak resident memory of the process in megabytes, since the last ResetPeakMemory.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
// CPU time of every thread of the process (the rasteriser's included), in milliseconds: the
// work a frame costs, which other processes on a busy machine stretch far less than its time.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The clips' "StartTalking" event, received as the game's bodies receive it (an event without a
// receiver is reported once per animator: a first-time log, not what a steady frame costs).
class Talker : public Component {
public:
    void StartTalking() { ++talks; }
    int talks = 0;
};
REGISTER_ANIMATION_EVENT(Talker, StartTalking);

Material* Lit(std::vector<std::unique_ptr<Material>>& owned, const char* hex) {
    auto& m = owned.emplace_back(std::make_unique<Material>("Lit"));
    m->SetColor(Color::FromHex(hex));
    return m.get();
}

void Shape(const char* mesh, Vector3 position, Vector3 scale, Material* material) {
    GameObject* go = GameObject::Create(mesh);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::string(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

RectTransform* Panel(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                     Vector2 position, const char* color) {
    RectTransform* rect = CreateUiObject(name, parent);
    rect->SetLayout(anchorMin, anchorMax, {0.5f, 0.5f}, size, position);
    rect->gameObject()->AddComponent<Image>()->color = Color::FromHex(color);
    return rect;
}

// Text over the whole of `parent`, less `leftInset` units on the left (room for an icon).
void Label(Transform* parent, const std::string& text, int fontSize, float leftInset = 0) {
    RectTransform* rect = CreateUiObject("Label", parent);
    rect->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {-leftInset, 0}, {leftInset * 0.5f, 0});
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
}

// The game's HUD at its busiest: a top bar with the level and the coins, a list of the crowd
// down one side, and a bottom panel of buttons and a slider.
void BuildUi() {
    RectTransform* root = CreateUiObject("UI");
    root->gameObject()->AddComponent<Canvas>();
    root->gameObject()->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;

    RectTransform* top = Panel(root, "Top Bar", {0, 1}, {1, 1}, {0, 160}, {0, -80}, "#1B2438E0");
    Label(Panel(top, "Level", {0, 0.5f}, {0, 0.5f}, {360, 110}, {220, 0}, "#2C3A58"), "LEVEL 7-3", 48);
    RectTransform* coins = Panel(top, "Coins", {1, 0.5f}, {1, 0.5f}, {300, 110}, {-190, 0}, "#2C3A58");
    Panel(coins, "Coin", {0, 0.5f}, {0, 0.5f}, {70, 70}, {55, 0}, "#FFD23F");
    Label(coins, "1 250", 44, 90);

    RectTransform* list = Panel(root, "Crowd", {0, 0.5f}, {0, 0.5f}, {260, 700}, {150, 80}, "#1B243899");
    for (int i = 0; i < 5; ++i) {
        RectTransform* row = Panel(list, "Row", {0.5f, 1}, {0.5f, 1}, {230, 120}, {0, -75.0f - 135.0f * float(i)},
                                   i % 2 ? "#2C3A58" : "#34466A");
        Panel(row, "Face", {0, 0.5f}, {0, 0.5f}, {80, 80}, {55, 0}, i == 2 ? "#7BCB4A" : "#E8B98F");
        Label(row, fmt::format("#{}", i + 1), 36, 100);
    }

    RectTransform* bottom = Panel(root, "Tools", {0, 0}, {1, 0}, {-60, 360}, {0, 210}, "#1B2438E0");
    const char* tools[] = {"SCAN", "ZAP", "SWAP"};
    for (int i = 0; i < 3; ++i) {
        RectTransform* button = Panel(bottom, tools[i], {0.5f, 1}, {0.5f, 1}, {280, 120},
                                      {-320.0f + 320.0f * float(i), -100}, i == 1 ? "#FF6B6B" : "#3DDC97");
        button->gameObject()->AddComponent<Button>();
        Label(button, tools[i], 52);
    }
    RectTransform* track = Panel(bottom, "Power", {0, 0}, {1, 0}, {-120, 40}, {0, 90}, "#3A4560");
    RectTransform* fill = Panel(track, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0}, "#FFD93D");
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->SetValue(0.65f);
}

struct Level {
    Engine engine;
    UiRenderer ui;
    std::vector<std::unique_ptr<Material>> materials;  // renderers hold them weakly
    std::vector<Animator*> animators;

    explicit Level(glm::ivec2 screen) {
        Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        RenderSettings::SetAmbientLight(Color::FromHex("#B0B0B0"));
        Renderer::SetScreenSize(screen);

        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->intensity = 0.6f;

        GameObject* view = GameObject::Create("Main Camera");
        view->transform()->SetPosition({0, 6, -9});
        view->transform()->LookAt(Vector3(0, 0.8f, 3));
        auto* main = view->AddComponent<Camera>();
        main->isMain = true;
        main->clearFlags = CameraClearFlags::SolidColor;
        main->cullingMask = ~(1u << XRAY_LAYER);

        // The x-ray camera sees only the skeletons, into a half-size picture the lens shows.
        auto* xray = GameObject::Create("Xray Camera", view->transform())->AddComponent<Camera>();
        xray->cullingMask = 1u << XRAY_LAYER;
        xray->clearFlags = CameraClearFlags::SolidColor;
        xray->depth = -1;
        auto* picture = static_cast<RenderTexture*>(
            Resources::Add("RenderTextures/BenchXray", std::make_unique<RenderTexture>(screen.x / 2, screen.y / 2)));
        xray->targetTexture = picture;
        GameObject* lens = GameObject::Create("Lens", view->transform());
        lens->transform()->SetLocalPosition({0, 0, 1});
        lens->transform()->SetLocalScale(Vector3(0.3f));
        lens->AddComponent<MeshFilter>()->SetSharedMesh(std::string("Quad"));
        auto& lensMaterial = materials.emplace_back(std::make_unique<Material>("ScreenMasked"));
        lensMaterial->SetMainTexture(picture);
        lens->AddComponent<MeshRenderer>()->SetSharedMaterial(lensMaterial.get());

        // An overview from above in the top-right corner.
        GameObject* overview = GameObject::Create("Overview");
        overview->transform()->SetPosition({0, 14, 3});
        overview->transform()->SetEulerAngles({90, 0, 0});
        auto* pip = overview->AddComponent<Camera>();
        pip->rect = {0.62f, 0.66f, 0.34f, 0.2f};
        pip->depth = 1;
        pip->clearFlags = CameraClearFlags::SolidColor;
        pip->cullingMask = ~(1u << XRAY_LAYER);

        Shape("Plane", {0, 0, 3}, {1.6f, 1, 1.2f}, Lit(materials, "#B9D8A8"));
        Shape("Cube", {-4, 0.5f, 6}, Vector3(1), Lit(materials, "#FF6B6B"));
        Shape("Cylinder", {4, 0.5f, 6}, {1, 0.5f, 1}, Lit(materials, "#6BCB77"));
        GameObject* sign = GameObject::Create("Sign");
        sign->transform()->SetPosition({0, 3, 9});
        auto* text = sign->AddComponent<TextMesh>();
        text->text = "LEVEL 7";
        text->anchor = TextAnchor::MiddleCenter;

        const MannequinVariant variants[] = {MannequinVariant::Human, MannequinVariant::Human, MannequinVariant::Alien,
                                             MannequinVariant::Human, MannequinVariant::King};
        for (int i = 0; i < MANNEQUINS; ++i) {
            GameObject* person = GameObject::Create(fmt::format("Person{}", i));
            person->transform()->SetPosition({-3.75f + 1.5f * float(i % 6), 0, 1.5f * float(i / 6)});
            person->transform()->SetEulerAngles({0, 180.0f + 10.0f * float(i % 5 - 2), 0});
            MannequinLook look;
            look.variant = variants[i % 5];
            look.seed = uint32_t(i + 1);
            MannequinParts parts = Mannequin::Build(look, *person, XRAY_LAYER);
            person->AddComponent<Talker>();
            parts.animator->Play(Mannequin::STATES[size_t(i) % Mannequin::STATES.size()].name);
            animators.push_back(parts.animator);
        }
        BuildUi();
    }
    ~Level() {
        // The GL objects of this run go while the context is current.
        GpuContext::ReleaseAll();
        Resources::UnloadAll();
    }

    // Every 0.4 s another fifth of the crowd fades to another state: each person every 2 s.
    void Direct(int frame) {
        if (frame % 24 != 0) return;
        int group = (frame / 24) % 5;
        for (size_t i = size_t(group); i < animators.size(); i += 5) {
            size_t next = size_t(frame / 24 + int(i)) % Mannequin::STATES.size();
            animators[i]->CrossFadeInFixedTime(Mannequin::STATES[next].name, 0.3f);
        }
    }
};

// Deactivates the objects under `transform` named in `names`, counting the finds of each name.
void DeactivateNamed(Transform& transform, const std::vector<std::string_view>& names, std::vector<int>& found) {
    for (int i = 0; i < transform.childCount(); ++i) DeactivateNamed(*transform.GetChild(i), names, found);
    GameObject* object = transform.gameObject();
    auto name = std::find(names.begin(), names.end(), object->name);
    if (name == names.end()) return;
    object->SetActive(false);
    ++found[size_t(name - names.begin())];
}

// The objects XENOSCAN_BENCH_HIDE names (comma-separated), deactivated; a name that matches
// nothing is reported, so that a typing slip does not pass for a measurement.
void HideNamedObjects() {
    const char* list = getenv("XENOSCAN_BENCH_HIDE");
    if (!list || !*list) return;
    std::vector<std::string_view> names;
    for (std::string_view rest = list; !rest.empty();) {
        size_t comma = std::min(rest.find(','), rest.size());
        names.push_back(rest.substr(0, comma));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    std::vector<int> found(names.size());
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* root : SceneManager::GetSceneAt(i)->GetRootGameObjects())
            DeactivateNamed(*root->transform(), names, found);
    for (size_t i = 0; i < names.size(); ++i)
        fmt::print(stderr, "XENOSCAN_BENCH_HIDE: {} object(s) named \"{}\" deactivated\n", found[i], names[i]);
}

// Warm-up frames, then MEASURED_FRAMES measured ones of `step` (the frame's update), each
// rendered by `render`, paced and swapped as the program does; the counters as described above.
template <class Step, class Render>
void MeasureFrames(benchmark::State& state, const char* name, SdlPlatform& platform, int warmUp, Step step,
                   Render render) {
    std::vector<double> frames, updates;
    frames.reserve(MEASURED_FRAMES);  // the measurement itself allocates nothing per frame
    updates.reserve(MEASURED_FRAMES);
    int64_t draws = 0, triangles = 0;
    uint64_t allocations = 0;
    double cpuStart = 0;
    gl::FramePacer pacer;
    for (auto _ : state) {
        for (int f = 0; f < warmUp + MEASURED_FRAMES; ++f) {
            bool measured = f >= warmUp;
            if (f == warmUp) cpuStart = ProcessCpuMilliseconds();
            if (f == warmUp - 10) HideNamedObjects();
            uint64_t allocationsBefore = bench::Allocations();
            auto start = std::chrono::steady_clock::now();
            step(f);
            auto updated = std::chrono::steady_clock::now();
            pacer.WaitForFrameSlot();
            render();
            platform.SwapBuffers();
            pacer.EndFrame();
            auto end = std::chrono::steady_clock::now();
            gl::FrameStats::EndFrame(DT);
            if (!measured) continue;
            allocations += bench::Allocations() - allocationsBefore;
            frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            updates.push_back(std::chrono::duration<double, std::milli>(updated - start).count());
            draws += gl::FrameStats::Last().drawCalls;
            triangles += gl::FrameStats::Last().triangles;
        }
        double total = 0;
        for (double ms : frames) total += ms;
        state.SetIterationTime(total / 1000.0 / double(frames.size()));
    }
    pacer.Drain();
    // The last frame, to look at what was measured.
    if (const char* folder = getenv("XENOSCAN_BENCH_SCREENSHOTS"))
        gl::SaveScreenshot(fmt::format("{}/{}-{}x{}.png", folder, name, platform.DrawableSize().x,
                                       platform.DrawableSize().y),
                           platform.DrawableSize().x, platform.DrawableSize().y);
    double n = double(frames.size());
    state.counters["p50_ms"] = Percentile(frames, 0.5);
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["update_p50_ms"] = Percentile(updates, 0.5);
    state.counters["cpu_ms"] = (ProcessCpuMilliseconds() - cpuStart) / n;
    state.counters["draws"] = double(draws) / n;
    state.counters["triangles"] = double(triangles) / n;
    state.counters["allocs"] = double(allocations) / n;
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_LevelFrame(benchmark::State& state) {
    glm::ivec2 screen{int(state.range(0)), int(state.range(1))};
    SdlPlatform* platform = Platform(screen);
    if (!platform) return state.SkipWithError("no headless GL context");
    ResetPeakMemory();
    Level level(screen);
    MeasureFrames(
        state, "level", *platform, WARM_UP_FRAMES,
        [&](int frame) {
            level.Direct(frame);
            level.engine.Step(DT);
        },
        [&] {
            Renderer::RenderFrame(screen);
            level.ui.Render();
        });
    state.SetLabel(fmt::format("{}x{}, {} frames", screen.x, screen.y, MEASURED_FRAMES));
}
// The game as the program runs it: "MainScene" boots, the start-up cover lifts after its 5 s,
// the home menu opens over the saved level (the first), its tweens settle; then the frames.
void BM_HomeMenuFrame(benchmark::State& state) {
    glm::ivec2 screen{int(state.range(0)), int(state.range(1))};
    SdlPlatform* platform = Platform(screen);
    if (!platform) return state.SkipWithError("no headless GL context");
    std::string dir = (std::filesystem::temp_directory_path() / "xenoscan-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return state.SkipWithError("no temporary folder");
    ResetPeakMemory();
    Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
    PlayerPrefs::Open(dir + "/prefs.db");
    Device::SetPlatform(platform);
    // No ad network fills: the app-open ad the start-up shows when one has loaded would cover
    // the menu for the whole run.
    sdk::ads::NoNetworkFills();
    {
        Engine engine;
        engine.BeginGraphics();
        Screen::SetSize(screen.x, screen.y);
        if (SceneManager::LoadScene("MainScene")) {
            MeasureFrames(
                state, "home", *platform, 420, [&](int) { engine.Step(DT); }, [&] { engine.Render(screen); });
        } else {
            state.SkipWithError("MainScene does not load");
        }
        engine.EndGraphics();
    }
    sdk::SdkConfig::Reset();
    Device::SetPlatform(nullptr);
    PlayerPrefs::Close();
    Resources::UnloadAll();
    std::filesystem::remove_all(dir);
    state.SetLabel(fmt::format("{}x{}, {} frames", screen.x, screen.y, MEASURED_FRAMES));
}
BENCHMARK(BM_HomeMenuFrame)->Args({720, 1280})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LevelFrame)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
