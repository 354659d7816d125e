#pragma once
// Multicast callback list (the static events of managers and the events of controllers).
// Invoke iterates a snapshot: a handler added during a call is first called next time; one
// removed during a call is not called again, even later in the same call. A handler may destroy
// the list's owner (a button destroyed by its own click): the call then stops at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Contain.h"
#include "engine/core/MainThread.h"

namespace engine {

struct EventHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) : _handlers(other._handlers), _nextId(other._nextId) {}
    Event& operator=(const Event& other) {
        _handlers = other._handlers;
        _nextId = other._nextId;
        return *this;
    }
    ~Event() {
        if (_alive) *_alive = false;
    }

    // Reads false once this list is destroyed; for callers that go on after a handler ran.
    std::shared_ptr<const bool> LifetimeToken() {
        if (!_alive) _alive = std::make_shared<bool>(true);
        return _alive;
    }

    EventHandle Add(Handler handler) {
        ENGINE_ASSERT_MAIN_THREAD("Event::Add");
        EventHandle h{++_nextId};
        _handlers.push_back({h.id, std::move(handler)});
        return h;
    }
    void Remove(EventHandle handle) {
        ENGINE_ASSERT_MAIN_THREAD("Event::Remove");
        for (auto& entry : _handlers)
            if (entry.id == handle.id) entry.id = 0;
        if (_invoking == 0) Compact();
    }
    void Clear() {
        for (auto& entry : _handlers) entry.id = 0;
        if (_invoking == 0) Compact();
    }
    bool empty() const {
        for (const auto& entry : _handlers)
            if (entry.id) return false;
        return true;
    }
    void Invoke(Args... args) {
        ENGINE_ASSERT_MAIN_THREAD("Event::Invoke");
        if (_handlers.empty()) return;
        std::shared_ptr<const bool> alive = LifetimeToken();
        Invoking invoking{*this, alive};
        size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (_handlers[i].id == 0) continue;
            Handler handler = _handlers[i].handler;  // copy: the list may grow during the call
            Contain("an event handler", {}, [&] { handler(args...); });
            if (!*alive) return;  // the handler destroyed this list
        }
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    // The call in progress; removals made meanwhile are compacted when the outermost ends.
    struct Invoking {
        Event& event;
        const std::shared_ptr<const bool>& alive;
        explicit Invoking(Event& e, const std::shared_ptr<const bool>& a) : event(e), alive(a) { ++event._invoking; }
        ~Invoking() {
            if (*alive && --event._invoking == 0) event.Compact();
        }
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> _handlers;
    uint64_t _nextId = 0;
    int _invoking = 0;
    std::shared_ptr<bool> _alive;  // made on first need, so plain events allocate nothing
};

}  // namespace engine
