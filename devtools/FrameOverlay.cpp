/*
 * Keeps the frame and work times in a ring with a running sum, and shows them as text and graphs.
 * Sample is the sole writer: it fills the slot at _next and then moves on, while Draw only reads,
 * so skipping Draw loses no data. Sample has to run once per frame, because the allocation figure
 * is the difference between two calls.
 */
#include "devtools/FrameOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "devtools/AllocationCount.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/tween/TweenManager.h"

namespace devtools {

void FrameOverlay::Sample() {
    const engine::gl::FrameStats& last = engine::gl::FrameStats::Last();
    // On a full ring the value about to be overwritten leaves the sum first, so the sum matches
    // the frames held: 240 frames totalling 4000 ms give 60 fps.
    if (_count == HISTORY) _frameSum -= _frameMs[size_t(_next)];
    else ++_count;
    _frameMs[size_t(_next)] = float(last.frameTime * 1000.0);
    _workMs[size_t(_next)] = float(last.workTime * 1000.0);
    _frameSum += _frameMs[size_t(_next)];
    _next = (_next + 1) % HISTORY;

    int64_t allocations = HeapAllocations();
    _counts.drawCalls = last.drawCalls;
    _counts.triangles = last.triangles;
    // Needs two valid readings, so the first sample gives -1; totals of 5000 and then 5120 give
    // 120.
    _counts.allocations = allocations >= 0 && _allocationsBefore >= 0 ? allocations - _allocationsBefore : -1;
    _allocationsBefore = allocations;
    _counts.objects = engine::Object::LiveCount();
    _counts.components = engine::Component::LiveCount();
    engine::RoutineScheduler* routines = engine::RoutineScheduler::Current();
    _counts.routines = routines ? routines->RunningCount() : 0;
    engine::TweenManager* tweens = engine::TweenManager::Current();
    _counts.tweens = tweens ? tweens->ActiveCount() : 0;
}

void FrameOverlay::Draw() const {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    // The pivot (1, 0) pins the window's top right corner, so it grows leftwards as its text
    // widens.
    ImGui::SetNextWindowPos(ImVec2(screen->WorkPos.x + screen->WorkSize.x - 6, screen->WorkPos.y + 6), ImGuiCond_Always,
                            ImVec2(1, 0));
    ImGui::SetNextWindowBgAlpha(0.6f);
    constexpr ImGuiWindowFlags FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (!ImGui::Begin("Frame", nullptr, FLAGS)) {
        ImGui::End();
        return;
    }
    float frame = _count ? frameMs(0) : 0, work = _count ? workMs(0) : 0;
    ImGui::Text("%.0f fps  frame %.2f ms  work %.2f ms", fps(), frame, work);
    // The ring in time order: the oldest held frame first.
    int oldest = _count == HISTORY ? _next : 0;
    // Both graphs share this scale, so their heights compare directly; it never drops below 1 ms.
    float top = 1;
    for (int i = 0; i < _count; ++i) top = std::max(top, _frameMs[size_t(i)]);
    ImGui::PlotLines("##frame", _frameMs.data(), _count, oldest, "frame", 0, top, ImVec2(HISTORY, 36));
    ImGui::PlotLines("##work", _workMs.data(), _count, oldest, "work", 0, top, ImVec2(HISTORY, 36));
    ImGui::Text("%d draws  %lld triangles", _counts.drawCalls, static_cast<long long>(_counts.triangles));
    if (_counts.allocations >= 0) ImGui::Text("%lld allocations", static_cast<long long>(_counts.allocations));
    else ImGui::TextDisabled("allocations not counted in this build");
    ImGui::Text("%zu objects  %zu components", _counts.objects, _counts.components);
    ImGui::Text("%zu routines  %d tweens", _counts.routines, _counts.tweens);
    ImGui::End();
}

}  // namespace devtools
