#pragma once

#include "engine/ComponentIndex.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class ComponentDescriptor;

// What one concrete component class is, worked out once per class and kept for the process: its registered
// description and, for every type a lookup asks for (a component class or an interface, numbered as the
// ComponentIndex numbers them), whether the class is one and where that part sits in it. A lookup by type on one
// object then reads a small table per component instead of running a dynamic_cast, which walks the class tree
// and compares type names. Main thread only, as the objects themselves.
class ComponentClass {
public:
    ComponentClass(const ComponentClass&) = delete;
    ComponentClass& operator=(const ComponentClass&) = delete;

    // The record of the class with this type information (made on first use; the address stays valid).
    [[nodiscard]] static ComponentClass& of(const std::type_info& type);

    // The class's registered description; a class registered after its first use is looked up again.
    [[nodiscard]] const ComponentDescriptor* descriptor();

    // The component as T, or nullptr when it is not one: the same answer as a dynamic_cast.
    template <class T> [[nodiscard]] static T* cast(Component& component) noexcept;

private:
    explicit ComponentClass(const std::type_info& type) : type_(type) {}

    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNotOne = std::numeric_limits<std::ptrdiff_t>::min() + 1;
    // Defined beside Component, which holds the record of its class.
    static ComponentClass& classOf(const Component& component) noexcept;
    // Asks the cast once for this class and keeps the answer.
    std::ptrdiff_t learn(std::size_t slot, Component& component, ComponentIndex::Cast castTo);

    const std::type_info& type_;
    const ComponentDescriptor* descriptor_ = nullptr;
    bool descriptorFound_ = false;
    std::vector<std::ptrdiff_t> offsets_; // by lookup slot: where T starts from the Component part, or the marks
};

template <class T> T* ComponentClass::cast(Component& component) noexcept {
    if constexpr (std::is_same_v<T, Component>) {
        return &component;
    } else {
        const std::size_t slot = ComponentIndex::slot<T>();
        ComponentClass& kind = classOf(component);
        std::ptrdiff_t offset = slot < kind.offsets_.size() ? kind.offsets_[slot] : kUnknown;
        if (offset == kUnknown) {
            offset = kind.learn(slot, component, &ComponentIndex::castTo<T>);
        }
        if (offset == kNotOne) {
            return nullptr;
        }
        return static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(&component) + offset));
    }
}

// The component as T, or nullptr (a dynamic_cast that costs a table read); null in, null out.
template <class T> [[nodiscard]] T* componentAs(Component* component) noexcept {
    return component != nullptr ? ComponentClass::cast<T>(*component) : nullptr;
}

} // namespace engine
