#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Object;

// Slot index plus generation: a slot is reused only with a new generation, so old ids never resolve again.
struct ObjectId {
    std::uint32_t index = 0; // 0 is never a live slot
    std::uint32_t generation = 0;

    [[nodiscard]] constexpr bool isNull() const noexcept { return index == 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) noexcept = default;
};

// The global slot table behind every Ref. Main thread only.
class ObjectRegistry {
public:
    static ObjectId add(Object& object);
    static void remove(ObjectId id) noexcept;
    // The live object in that slot, or nullptr when the slot was freed or reused.
    [[nodiscard]] static Object* resolve(ObjectId id) noexcept;
    [[nodiscard]] static std::size_t liveCount() noexcept;
};

} // namespace engine

template <> struct std::hash<engine::ObjectId> {
    std::size_t operator()(engine::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(id.generation) << 32) | id.index);
    }
};
