/*
 * Gives each Object a slot in one process-wide table and publishes the table's address and length
 * for the inline Object::Find. The constructor takes a freed slot or appends one; the destructor
 * empties it and puts it on the free list. Both change the slot's generation, so an id resolves
 * only while its own object lives.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
const detail::ObjectSlot* detail::g_objectSlots = nullptr;
uint32_t detail::g_objectSlotCount = 0;

namespace {
using Slot = detail::ObjectSlot;
struct Registry {
    std::vector<Slot> slots{Slot{}};  // index 0 is never used, so a zero id is always empty
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
// Never destroyed: objects held by other statics (cached assets) unregister at exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}
}  // namespace

Object::Object() {
    ENGINE_ASSERT_MAIN_THREAD("object creation (Object::Object)");
    Registry& r = TheRegistry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back({});
        // Growth may move the vector's storage, so the published pointer and count are refreshed
        // here; reusing a freed slot moves nothing.
        detail::g_objectSlots = r.slots.data();
        detail::g_objectSlotCount = uint32_t(r.slots.size());
    }
    Slot& slot = r.slots[index];
    slot.object = this;
    if (++slot.generation == 0) slot.generation = 1;  // 0 means "no object"
    _id = {index, slot.generation};
    ++r.live;
}

Object::~Object() {
    ENGINE_ASSERT_MAIN_THREAD("object destruction (Object::~Object)");
    Registry& r = TheRegistry();
    Slot& slot = r.slots[_id.index];
    assert(slot.object == this);
    slot.object = nullptr;
    // An object created with generation 1 leaves 2 behind and the slot's next object gets 3, so an
    // id holding 1 matches neither.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    r.freeList.push_back(_id.index);
    --r.live;
}

size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace engine
