/*
 * Hides a callable behind a fixed buffer and a pointer to three functions made for its type. The
 * constructor builds the callable in the buffer, or on the heap with only its pointer in the
 * buffer, and picks the matching table. A null _ops means empty; moving hands the table over and
 * leaves the source empty.
 */
#pragma once
// A move-only `void()` callable with room for a small capture in place (six pointers), so that
// the callables threads post to the main thread do not touch the heap; a larger one is boxed.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class PostedJob {
public:
    static constexpr size_t INLINE_SIZE = 48;

    PostedJob() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, PostedJob> && std::is_invocable_v<std::decay_t<F>&>)
    PostedJob(F&& callable) {  // NOLINT: implicit, like std::function
        using Fn = std::decay_t<F>;
        if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(_buffer)) Fn(std::forward<F>(callable));
            _ops = &INLINE_OPS<Fn>;
        } else {
            ::new (static_cast<void*>(_buffer)) Fn*(new Fn(std::forward<F>(callable)));
            _ops = &BOXED_OPS<Fn>;
        }
    }
    // Clearing other._ops keeps the source's destructor from destroying a callable that relocate
    // has already moved out and ended.
    PostedJob(PostedJob&& other) noexcept : _ops(std::exchange(other._ops, nullptr)) {
        if (_ops) _ops->relocate(other._buffer, _buffer);
    }
    PostedJob& operator=(PostedJob&& other) noexcept {
        if (this != &other) {
            Reset();
            _ops = std::exchange(other._ops, nullptr);
            if (_ops) _ops->relocate(other._buffer, _buffer);
        }
        return *this;
    }
    ~PostedJob() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Must not be called on an empty job, since _ops is dereferenced unchecked. The callable stays
    // in place afterwards until a Reset or a move.
    void operator()() { _ops->invoke(_buffer); }

    template <class Fn>
    static constexpr bool FitsInline() {
        // A throwing move would escape the noexcept relocate and terminate, so such a type is
        // boxed whatever its size, as is a 56-byte capture.
        return sizeof(Fn) <= INLINE_SIZE && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }

private:
    struct Ops {
        void (*invoke)(void* self);
        void (*relocate)(void* from, void* to) noexcept;  // move-construct at `to`, destroy `from`
        void (*destroy)(void* self) noexcept;
    };
    template <class Fn>
    static constexpr Ops INLINE_OPS = {
        [](void* self) { (*static_cast<Fn*>(self))(); },
        [](void* from, void* to) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* self) noexcept { static_cast<Fn*>(self)->~Fn(); },
    };
    // Relocating copies just the pointer, so the boxed callable itself stays where it is.
    template <class Fn>
    static constexpr Ops BOXED_OPS = {
        [](void* self) { (**static_cast<Fn**>(self))(); },
        [](void* from, void* to) noexcept { ::new (to) Fn*(*static_cast<Fn**>(from)); },
        [](void* self) noexcept { delete *static_cast<Fn**>(self); },
    };

    void Reset() {
        if (_ops) std::exchange(_ops, nullptr)->destroy(_buffer);
    }

    alignas(std::max_align_t) unsigned char _buffer[INLINE_SIZE];
    const Ops* _ops = nullptr;
};

}  // namespace engine
