/*
 * Runs coroutines on a frame clock: a table of entries holds their frames, the awaiters write into
 * the promise what is waited for, and Tick resumes the routines whose wait is over. A routine that
 * awaits another Routine is linked to it through child and waiter, and the child's end wakes it
 * directly. Ended frames are queued in doomed and destroyed when no Resume or Tick is on the
 * stack. SetClock has to advance the clock before each Tick, and a scheduler must be current
 * whenever a routine suspends.
 */
#include "engine/core/Routine.h"

#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Contain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
constexpr double TIME_EPSILON = 1e-6;  // absorbs float drift of a fixed-dt clock
}  // namespace

struct RoutineScheduler::Entry {
    Routine::Handle handle;
    uint32_t generation = 0;
    ObjectId owner;
    ObjectId subject;  // the component it is a member routine of, when not the owner
    Coroutine waiter;  // resumed (or failed) at once when this routine ends
    Coroutine child;   // a Routine this one awaits; stopped with it
    bool alive = false;
    bool running = false;  // on the call stack right now
    bool stopRequested = false;
};

// Add may grow entries, so an Entry pointer or reference must not be used across a call that can
// start a routine.
struct RoutineScheduler::Impl {
    std::vector<Entry> entries{Entry{}};  // index 0 unused: a zero handle is empty
    std::vector<uint32_t> freeList;
    std::vector<Routine::Handle> doomed;  // frames to destroy once off the call stack
    // Counts the alive entries, whether suspended or executing, unlike Entry::running.
    size_t running = 0;
    // Number of Resume calls and Tick passes now on the stack; doomed frames wait until it is back
    // to 0.
    int depth = 0;
};

bool Coroutine::IsRunning() const {
    RoutineScheduler* s = RoutineScheduler::Current();
    return s && s->IsRunning(*this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

// False lets the parent carry on without suspending, which happens when the child has already
// finished without failing.
bool Routine::await_suspend(Handle awaiting) {
    return RoutineScheduler::Current()->StartChild(Release(), awaiting);
}

// The frame is recorded along with the deadline, so even a wait of 0 seconds lasts until a later
// frame. At time 2.0 a wait of 0.5 sets until to 2.5.
void Seconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler* s = RoutineScheduler::Current();
    WaitState& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::Seconds;
    w.frame = s->frame();
    w.until = s->time() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler* s = RoutineScheduler::Current();
    WaitState& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::RealSeconds;
    w.frame = s->frame();
    w.until = s->unscaledTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    WaitState& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::Until;
    w.frame = RoutineScheduler::Current()->frame();
    // Stores an address, not a copy. An awaiter written in the co_await expression lives in the
    // coroutine frame while it is suspended, so the pointer holds for the whole wait.
    w.predicate = &predicate;
}

void WaitWhile::await_suspend(Routine::Handle h) const noexcept {
    WaitState& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::While;
    w.frame = RoutineScheduler::Current()->frame();
    w.predicate = &predicate;
}

// Waits on a routine that was started separately. No child or waiter link is made: Tick polls the
// target, and stopping this routine leaves the target running. A stale or empty handle counts as
// already ended.
void CoroutineAwaiter::await_suspend(Routine::Handle h) const noexcept {
    WaitState& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::Routine;
    w.frame = RoutineScheduler::Current()->frame();
    w.routine = {target.index, target.generation};
}

RoutineScheduler::RoutineScheduler() : _impl(std::make_unique<Impl>()) {}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : _impl->entries)
        if (e.alive) e.handle.destroy();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) { g_current = scheduler; }

void RoutineScheduler::SetClock(int64_t frame, double time, double unscaledTime) {
    _frame = frame;
    _time = time;
    _unscaledTime = unscaledTime;
}

// Returns nullptr for the empty handle, an index out of range, an ended routine, or a slot that
// has since been given to another routine.
RoutineScheduler::Entry* RoutineScheduler::Lookup(Coroutine c) {
    if (c.index == 0 || c.index >= _impl->entries.size()) return nullptr;
    Entry& e = _impl->entries[c.index];
    return e.alive && e.generation == c.generation ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Lookup(Coroutine c) const {
    return const_cast<RoutineScheduler*>(this)->Lookup(c);
}

// A routine marked to stop already counts as ended, although its frame may still be on the call
// stack.
bool RoutineScheduler::IsRunning(Coroutine c) const {
    const Entry* e = Lookup(c);
    return e && !e->stopRequested;
}

size_t RoutineScheduler::RunningCount() const { return _impl->running; }

Coroutine RoutineScheduler::Add(Routine::Handle handle, ObjectId owner) {
    uint32_t index;
    if (!_impl->freeList.empty()) {
        index = _impl->freeList.back();
        _impl->freeList.pop_back();
    } else {
        index = uint32_t(_impl->entries.size());
        _impl->entries.emplace_back();
    }
    Entry& e = _impl->entries[index];
    // Taken from the slot's previous use before the entry is reset below, so that old handles to
    // the slot stop matching. A wrap skips 0, which Tick reads as no child.
    uint32_t generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    e = Entry{};
    e.handle = handle;
    e.generation = generation;
    e.owner = owner;
    // Kept only when it differs from the owner, so one component is not counted both as owner and
    // as subject.
    if (handle.promise().subject != owner) e.subject = handle.promise().subject;
    e.alive = true;
    ++_impl->running;
    Coroutine c{index, generation};
    handle.promise().self = c;
    handle.promise().frameClock = &_frame;
    if (auto* component = static_cast<Component*>(Object::Find(owner))) ++component->_routineCount;
    if (auto* component = static_cast<Component*>(Object::Find(e.subject))) ++component->_tiedRoutineCount;
    return c;
}

// Runs the routine up to its first suspension before returning. The handle comes back empty if the
// routine ended during that run, or if there was no frame to start.
Coroutine RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    Coroutine c = Add(handle, owner ? owner->GetInstanceID() : ObjectId{});
    Resume(c.index);
    return Lookup(c) ? c : Coroutine{};
}

// Starts the child at once, inside the parent's await. The child takes the parent's owner, so
// StopAll on that component reaches both. The return value tells the parent whether to stay
// suspended.
bool RoutineScheduler::StartChild(Routine::Handle child, Routine::Handle parent) {
    Entry* p = Lookup(parent.promise().self);
    Coroutine c = Add(child, p ? p->owner : ObjectId{});
    // Re-look up: Add may have grown the table.
    p = Lookup(parent.promise().self);
    WaitState& w = parent.promise().wait;
    w = {};
    w.kind = WaitKind::Routine;
    w.routine = {c.index, c.generation};
    w.frame = _frame;
    if (p) p->child = c;
    // Set before the child runs, because a child that ends at once looks up its waiter in Finish.
    // The parent is still marked running there, so Finish does not resume it a second time.
    _impl->entries[c.index].waiter = parent.promise().self;
    _impl->entries[c.index].running = false;
    Resume(c.index);
    // The child finished synchronously: the parent goes on without suspending, unless the
    // child failed, in which case Finish already marked the parent to end.
    Entry* pe = Lookup(parent.promise().self);
    if (Lookup(c)) return true;
    if (pe) pe->child = {};
    // True here keeps a parent whose child failed suspended, so control returns to the scheduler,
    // which sees stopRequested and ends it.
    return pe && pe->stopRequested;
}

void RoutineScheduler::Resume(uint32_t index) {
    Entry* e = &_impl->entries[index];
    if (e->stopRequested) return;
    // Copied out because the entry may move in memory while the routine runs.
    Routine::Handle h = e->handle;
    e->running = true;
    ++_impl->depth;
    h.resume();
    --_impl->depth;
    e = &_impl->entries[index];  // the table may have grown during the resume
    e->running = false;
    if (e->stopRequested || h.done()) [[unlikely]]
        Ended(index);
    if (_impl->depth == 0 && !_impl->doomed.empty()) DestroyDeferred();
}

void RoutineScheduler::Ended(uint32_t index) {
    Entry* e = &_impl->entries[index];
    // A stop request takes precedence over a normal end or an error. The routine is off the stack
    // by now, so this second Stop completes what the first could only mark.
    if (e->stopRequested) {
        Stop(Coroutine{index, e->generation});
        return;
    }
    std::exception_ptr error = e->handle.promise().error;
    if (error) ReportFailure("routine", e->owner, error);
    Finish(index, error != nullptr);
}

// Frees the slot first and only then wakes the waiter, so the waiter already sees this routine as
// ended and may reuse its slot. If A awaits B and B awaits C, the end of C resumes B here, and if
// B then ends, A is resumed within the same call, without waiting for another frame.
void RoutineScheduler::Finish(uint32_t index, bool failed) {
    Entry& e = _impl->entries[index];
    Coroutine waiter = e.waiter;
    Uncount(e);
    _impl->doomed.push_back(e.handle);
    e.alive = false;
    e.handle = {};
    _impl->freeList.push_back(index);
    --_impl->running;

    Entry* w = Lookup(waiter);
    if (!w) return;
    w->child = {};
    if (failed) {
        Log::Error("routine ended because a routine it awaited failed");
        if (w->running) {
            w->stopRequested = true;  // ends when it returns to the scheduler
        } else {
            // A suspended waiter is ended without being resumed, and the failure passes on to
            // whatever awaits it in turn.
            Finish(waiter.index, true);
        }
    } else if (!w->running) {
        Resume(waiter.index);
    }
}

void RoutineScheduler::Stop(Coroutine c, const Component* onlyOwner) {
    Entry* e = Lookup(c);
    if (!e) return;
    // With onlyOwner given, a routine that belongs to another component is left alone.
    if (onlyOwner && e->owner != onlyOwner->GetInstanceID()) return;
    if (Entry* child = Lookup(e->child)) {
        Coroutine childHandle = e->child;
        e->child = {};
        child->waiter = {};  // stopping with the parent must not wake the parent
        Stop(childHandle);
        e = Lookup(c);
    }
    // A frame on the call stack cannot be destroyed, so the stop is only noted; Resume or Tick
    // acts on it once the routine suspends or returns.
    if (e->running) {
        e->stopRequested = true;  // destroyed when it suspends
        return;
    }
    Coroutine waiter = e->waiter;
    Uncount(*e);
    _impl->doomed.push_back(e->handle);
    e->alive = false;
    e->handle = {};
    _impl->freeList.push_back(c.index);
    --_impl->running;
    // A routine stopped from outside counts as finished for a routine waiting on it.
    if (Entry* w = Lookup(waiter); w && !w->running && !w->stopRequested) {
        // Only a waiter still linked to this routine is resumed; a parent that is itself being
        // stopped has cut the link above.
        if (w->child == c) {
            w->child = {};
            Resume(waiter.index);
        }
    }
    if (_impl->depth == 0) DestroyDeferred();
}

// Mirrors the counting in Add. A component that is already destroyed resolves to nullptr and is
// skipped.
void RoutineScheduler::Uncount(const Entry& e) {
    if (auto* component = static_cast<Component*>(Object::Find(e.owner))) --component->_routineCount;
    if (auto* component = static_cast<Component*>(Object::Find(e.subject))) --component->_tiedRoutineCount;
}

void RoutineScheduler::StopAllTiedTo(const Component* c) {
    // The counts make this cheap for a component without routines, as the search below goes
    // through the whole table.
    if (!c || (c->_routineCount == 0 && c->_tiedRoutineCount == 0)) return;
    ObjectId id = c->GetInstanceID();
    // The size and the entry are read afresh on each turn, since Stop can resume a waiter that
    // starts routines and grows the table.
    for (uint32_t i = 1; i < _impl->entries.size(); ++i) {
        Entry& e = _impl->entries[i];
        if (e.alive && (e.owner == id || e.subject == id) && !e.stopRequested) Stop({i, e.generation});
    }
}

// Stops only routines this component owns; those that have it merely as subject go on, unlike in
// StopAllTiedTo.
void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner || owner->_routineCount == 0) return;
    ObjectId id = owner->GetInstanceID();
    for (uint32_t i = 1; i < _impl->entries.size(); ++i) {
        Entry& e = _impl->entries[i];
        if (e.alive && e.owner == id && !e.stopRequested) Stop({i, e.generation});
    }
}

void RoutineScheduler::DestroyDeferred() {
    while (!_impl->doomed.empty()) {
        Routine::Handle h = _impl->doomed.back();
        // Removed before destroy, because a destructor that stops another routine can enter this
        // function again and must not find the same frame.
        _impl->doomed.pop_back();
        h.destroy();  // may run destructors that stop other routines; the loop picks them up
    }
}

bool RoutineScheduler::WaitOver(const WaitState& w) const {
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return _frame > w.frame;
        // Without the tolerance, a clock summed to 2.4999999 would miss a deadline of 2.5 and the
        // routine would wake a frame late.
        case WaitKind::Seconds: return _frame > w.frame && _time + TIME_EPSILON >= w.until;
        case WaitKind::RealSeconds: return _frame > w.frame && _unscaledTime + TIME_EPSILON >= w.until;
        case WaitKind::Until: return _frame > w.frame && (*w.predicate)();
        case WaitKind::While: return _frame > w.frame && !(*w.predicate)();
        // This kind and Async have no frame check, so they can be over in the same frame the wait
        // began.
        case WaitKind::Routine: return !IsRunning(Coroutine{w.routine.index, w.routine.generation});
        case WaitKind::Async: return w.async->isDone;
    }
    return true;
}

void RoutineScheduler::Tick() {
    Impl& impl = *_impl;
    // Entries appended during the pass are not visited. A routine started into a freed slot
    // further on can be, but a wait that checks the frame number holds it until the next frame.
    size_t count = impl.entries.size();
    ++impl.depth;  // frames ended during the pass are destroyed once, after it
    for (uint32_t i = 1; i < count; ++i) {
        Entry* e = &impl.entries[i];
        if (!e->alive || e->running || e->stopRequested) continue;
        // A routine awaiting a child is woken by the child's end, not by polling.
        if (e->child.generation && Lookup(e->child)) continue;
        Routine::Handle h = e->handle;
        const WaitState& w = h.promise().wait;
        bool over;
        try {
            over = w.kind == WaitKind::NextFrame ? _frame > w.frame : WaitOver(w);
        } catch (...) {  // a throwing WaitUntil/WaitWhile predicate ends its routine as a throw would
            // Stored where a throw from the body is read, so Ended reports it and fails a routine
            // awaiting this one; the pass then goes on with the next entry.
            h.promise().error = std::current_exception();
            Ended(i);
            continue;
        }
        if (!over) continue;
        // Resume, inlined: this is the per-frame hot path.
        e->running = true;
        h.resume();
        e = &impl.entries[i];  // the table may have grown during the resume
        e->running = false;
        if (e->stopRequested || h.done()) [[unlikely]]
            Ended(i);
    }
    --impl.depth;
    // A Tick called from inside a routine leaves the frames to the outermost Resume or Tick.
    if (impl.depth == 0 && !impl.doomed.empty()) DestroyDeferred();
}

}  // namespace engine
