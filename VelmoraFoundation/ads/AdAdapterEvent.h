#pragma once
// The adapters' multicast events. Subscribing and unsubscribing are safe from any thread: the
// subscriber list is copied, changed and swapped in under a small lock. Raising happens on the
// game thread and walks the list as it was when the call began (no allocation, no lock held
// while handlers run), so a handler removed during a call may still get that call.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Event.h"

namespace VelmoraFoundation {

template <class... Args>
class AdAdapterEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdAdapterEvent() = default;
    AdAdapterEvent(const AdAdapterEvent&) = delete;
    AdAdapterEvent& operator=(const AdAdapterEvent&) = delete;

    engine::EventHandle Add(Handler handler) {
        std::lock_guard lock(_mutex);
        auto list = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        engine::EventHandle handle{++_nextId};
        list->push_back({handle.id, std::move(handler)});
        _list = std::move(list);
        return handle;
    }
    void Remove(engine::EventHandle handle) {
        std::lock_guard lock(_mutex);
        if (!_list) return;
        auto list = std::make_shared<List>(*_list);
        std::erase_if(*list, [&](const Entry& e) { return e.id == handle.id; });
        _list = std::move(list);
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _list.reset();
    }
    bool empty() const {
        std::lock_guard lock(_mutex);
        return !_list || _list->empty();
    }
    void Invoke(Args... args) const {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(_mutex);
            list = _list;
        }
        if (!list) return;
        for (const Entry& entry : *list) entry.handler(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    mutable std::mutex _mutex;
    std::shared_ptr<const List> _list;
    uint64_t _nextId = 0;
};

}  // namespace VelmoraFoundation
