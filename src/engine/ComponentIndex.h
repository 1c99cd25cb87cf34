#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

// For each type a search asks for (a component class or an interface), the attached components that are one, in
// scene order: object creation order, then the object's component order. Kept as components attach and leave, so
// a search by type costs its matches instead of a cast of every component in the scene.
class ComponentIndex {
public:
    // The component as the searched type, or null when it is not one.
    using Cast = void* (*)(Component*);
    struct Entry {
        Component* component = nullptr;
        void* asType = nullptr; // the component cast to the searched type once, when it joined
    };

    // One number per searched type for the whole process; an index fills its list on the first search.
    template <class T> [[nodiscard]] static std::size_t slot() {
        static const std::size_t value = nextSlot();
        return value;
    }
    template <class T> static void* castTo(Component* component) { return dynamic_cast<T*>(component); }

    // The list of the slot, filled from the given objects on first use.
    const std::vector<Entry>& entries(std::size_t slot, Cast cast,
                                      const std::vector<std::unique_ptr<GameObject>>& objects);
    void add(Component& component);
    void remove(Component& component);

private:
    struct TypeList {
        Cast cast = nullptr; // null until the first search of the slot
        std::vector<Entry> entries;
    };
    static std::size_t nextSlot();
    // The slots a component's class belongs to, worked out once per class.
    const std::vector<std::size_t>& slotsOf(Component& component);
    static std::pair<std::uint64_t, std::uint64_t> orderKey(const Component& component);
    static bool before(const Entry& a, const Entry& b);
    static void insertInOrder(std::vector<Entry>& entries, Entry entry);

    std::vector<TypeList> lists_;
    std::unordered_map<const std::type_info*, std::vector<std::size_t>> slotsByClass_;
};

} // namespace engine
