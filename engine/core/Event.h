#pragma once
// Multicast callback list (the static events of managers and the events of controllers).
// Invoke iterates a snapshot: a handler added during a call is first called next time; one
// removed during a call is not called again, even later in the same call.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct EventHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        EventHandle h{++_nextId};
        _handlers.push_back({h.id, std::move(handler)});
        return h;
    }
    void Remove(EventHandle handle) {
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
        ++_invoking;
        size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (_handlers[i].id == 0) continue;
            Handler handler = _handlers[i].handler;  // copy: the list may grow during the call
            handler(args...);
        }
        if (--_invoking == 0) Compact();
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> _handlers;
    uint64_t _nextId = 0;
    int _invoking = 0;
};

}  // namespace engine
