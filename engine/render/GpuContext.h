#pragma once
// Whether GL may be called, and the bookkeeping of every GL object the scene renderer owns.
//
// Components and assets are made and destroyed in headless runs with no GL at all, so they
// only ever hold their GL objects in a GpuSlot, which is filled while drawing (when Check()
// said yes) and emptied by its destructor. A slot remembers the context it was filled in:
// names of another context are never used or deleted, so a new context (the app reopened its
// window, a test suite opened its own) starts the renderer's GL objects afresh.
//
// Call ReleaseAll() while the context is still current, before the platform closes it.
#include <cstdint>

namespace engine {

enum class GpuKind : uint8_t { Texture, Mesh, Shader, RenderTarget };
inline constexpr int GPU_KIND_COUNT = 4;

struct GpuCounts {
    int64_t created[GPU_KIND_COUNT] = {};
    int64_t released[GPU_KIND_COUNT] = {};   // deleted through GL
    int64_t abandoned[GPU_KIND_COUNT] = {};  // left to a context that is gone

    int64_t Live(GpuKind kind) const {
        int k = int(kind);
        return created[k] - released[k] - abandoned[k];
    }
    int64_t LiveTotal() const {
        int64_t total = 0;
        for (int k = 0; k < GPU_KIND_COUNT; ++k) total += Live(GpuKind(k));
        return total;
    }
};

class GpuSlotBase;

class GpuContext {
public:
    // True when a GL context is current on this thread. Seeing another context than before
    // abandons every slot filled in the old one.
    static bool Check();
    // Bumped each time Check() sees a new context; slots compare it with their own.
    static uint64_t generation();
    // Deletes every GL object held in a slot now; they are made again on the next draw.
    static void ReleaseAll();
    static const GpuCounts& counts();

private:
    template <class T>
    friend class GpuSlot;
    // Keeps a GL-layer object of a context that is gone, never to be destroyed (see GpuSlot).
    static void Bury(void* object);

    friend class GpuSlotBase;
    static void Link(GpuSlotBase* slot);
    static void Unlink(GpuSlotBase* slot);
    static GpuCounts& MutableCounts();
    static void AbandonAll();
};

}  // namespace engine
