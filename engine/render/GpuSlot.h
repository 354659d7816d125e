#pragma once
// One GL-layer object (gl::Texture, gl::Mesh, gl::Shader, gl::RenderTarget) owned by a
// component or asset of the scene renderer; see GpuContext.h for the rules.
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/render/GpuContext.h"

namespace engine {

class GpuSlotBase {
public:
    GpuSlotBase(const GpuSlotBase&) = delete;
    GpuSlotBase& operator=(const GpuSlotBase&) = delete;

protected:
    explicit GpuSlotBase(GpuKind kind) : _kind(kind) {}
    ~GpuSlotBase() = default;

    // Deletes the object through GL (its own context is current).
    virtual void Destroy() = 0;
    // Forgets the object without GL calls: its context is gone.
    virtual void Drop() = 0;

    void Filled();
    void Emptied(bool throughGl);
    // Empties the slot the safe way for the current context.
    void Release();
    bool Stale() const { return _generation != GpuContext::generation(); }

private:
    friend class GpuContext;
    GpuKind _kind;
    uint64_t _generation = 0;
    bool _linked = false;
    GpuSlotBase* _previous = nullptr;
    GpuSlotBase* _next = nullptr;
};

template <class T>
class GpuSlot final : public GpuSlotBase {
public:
    explicit GpuSlot(GpuKind kind) : GpuSlotBase(kind) {}
    ~GpuSlot() { Release(); }

    // The object, or null when empty or made in a context that is no longer current.
    T* get() {
        if (_object && Stale()) Release();
        return _object.get();
    }

    // Only while GpuContext::Check() holds. Replaces what the slot held.
    template <class... Args>
    T& Make(Args&&... args) {
        Release();
        _object = std::make_unique<T>(std::forward<Args>(args)...);
        Filled();
        return *_object;
    }
    // Takes an object just made in the current context.
    T& Adopt(T&& object) {
        Release();
        _object = std::make_unique<T>(std::move(object));
        Filled();
        return *_object;
    }
    void Reset() { Release(); }

private:
    void Destroy() override { _object.reset(); }
    // The GL layer's objects delete their names in their destructors and have no way to drop
    // one unfreed, so the small wrapper is kept, never destroyed: destroying it would delete
    // names of whatever context is current now.
    void Drop() override { GpuContext::Bury(_object.release()); }

    std::unique_ptr<T> _object;
};

// N empty slots of one kind, for a member array (a slot is neither copied nor moved).
template <class T, size_t N>
std::array<GpuSlot<T>, N> GpuSlots(GpuKind kind) {
    return [kind]<size_t... I>(std::index_sequence<I...>) {
        return std::array<GpuSlot<T>, N>{((void)I, GpuSlot<T>{kind})...};
    }(std::make_index_sequence<N>{});
}

}  // namespace engine
