/*
 * Links filled GPU slots into one intrusive list and decides from the current GL context whether a
 * slot is deleted through GL or abandoned. Filling a slot stamps it with the generation, counts it
 * and links it; emptying counts it again and unlinks it. Check() compares the SDL context and
 * window with the last pair seen and, on a change, abandons the whole list before it bumps the
 * generation.
 */
#include "engine/render/GpuContext.h"

#include <SDL2/SDL.h>  // the current context, as the platform made it current

#include <vector>

#include "engine/render/GpuSlot.h"

namespace engine {
namespace {
struct ContextIdentity {
    void* context = nullptr;
    uint32_t windowId = 0;  // SDL never reuses window ids: a reopened window is told apart
    friend bool operator==(const ContextIdentity&, const ContextIdentity&) = default;
};

struct State {
    ContextIdentity identity;
    uint64_t generation = 0;
    GpuCounts counts;
    GpuSlotBase* head = nullptr;
    std::vector<void*> buried;
};

// Never destroyed: slots in assets that die during exit still unlink from it.
State& S() {
    static State* state = new State;
    return *state;
}
}  // namespace

// Without video, a context or a window this returns before touching the stored identity, so slots
// survive a spell with no context and stay valid if the same one comes back.
bool GpuContext::Check() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!context || !window) return false;
    ContextIdentity identity{context, SDL_GetWindowID(window)};
    State& s = S();
    if (!(identity == s.identity)) {
        AbandonAll();
        s.identity = identity;
        ++s.generation;
    }
    return true;
}

uint64_t GpuContext::generation() { return S().generation; }

// Each Release() unlinks its slot, so the head moves on until the list is empty.
void GpuContext::ReleaseAll() {
    State& s = S();
    if (!s.head) return;
    if (!Check()) {
        AbandonAll();
        return;
    }
    while (GpuSlotBase* slot = s.head) slot->Release();
}

void GpuContext::Bury(void* object) {
    if (object) S().buried.push_back(object);
}

const GpuCounts& GpuContext::counts() { return S().counts; }

void GpuContext::Link(GpuSlotBase* slot) {
    State& s = S();
    slot->_previous = nullptr;
    slot->_next = s.head;
    if (s.head) s.head->_previous = slot;
    s.head = slot;
    slot->_linked = true;
}

void GpuContext::Unlink(GpuSlotBase* slot) {
    State& s = S();
    if (slot->_previous) slot->_previous->_next = slot->_next;
    else s.head = slot->_next;
    if (slot->_next) slot->_next->_previous = slot->_previous;
    slot->_previous = slot->_next = nullptr;
    slot->_linked = false;
}

GpuCounts& GpuContext::MutableCounts() { return S().counts; }

// Emptied() unlinks the head; without it the loop would never end.
void GpuContext::AbandonAll() {
    while (GpuSlotBase* slot = S().head) {
        slot->Drop();
        slot->Emptied(false);
    }
}

void GpuSlotBase::Filled() {
    _generation = GpuContext::generation();
    ++GpuContext::MutableCounts().created[int(_kind)];
    GpuContext::Link(this);
}

void GpuSlotBase::Emptied(bool throughGl) {
    GpuCounts& counts = GpuContext::MutableCounts();
    // Picks the array, then the kind: one `created` is matched by one `released` or `abandoned`,
    // which keeps GpuCounts::Live() right.
    ++(throughGl ? counts.released : counts.abandoned)[int(_kind)];
    GpuContext::Unlink(this);
}

void GpuSlotBase::Release() {
    if (!_linked) return;
    // Check() can empty this very slot through AbandonAll(), so _linked is tested again; otherwise
    // it would be counted and unlinked twice.
    bool current = GpuContext::Check();
    if (!_linked) return;  // a new context abandoned it
    if (current && !Stale()) {
        Destroy();
        Emptied(true);
    } else {
        Drop();
        Emptied(false);
    }
}

}  // namespace engine
