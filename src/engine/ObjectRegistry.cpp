/*
 * Hands out ids for live objects and turns an id back into its object while that object is
 * registered. Freed slots go to a list for reuse, and each release changes the slot's generation,
 * so both parts of an id must match.
 */
#include "engine/ObjectRegistry.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a zero id never resolves
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};
Table& table() {
    static Table instance;
    return instance;
}
} // namespace

ObjectId ObjectRegistry::add(Object& object) {
    Table& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = &object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectRegistry::remove(ObjectId id) noexcept {
    Table& t = table();
    // A stale or repeated remove stops here; otherwise one slot could enter the free list twice
    // and serve two objects.
    if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].generation != id.generation) {
        return;
    }
    // Freeing {5, 1} leaves generation 2, so the old id fails and the next add returns {5, 2}.
    Slot& slot = t.slots[id.index];
    slot.object = nullptr;
    // Skips 0 on wrap so a default generation never matches a live slot.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    t.free.push_back(id.index);
    --t.live;
}

Object* ObjectRegistry::resolve(ObjectId id) noexcept {
    const Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::liveCount() noexcept {
    return table().live;
}

} // namespace engine
