/*
 * Keeps one record per concrete component class and fills it as questions come in. of() finds or
 * makes the record, descriptor() fetches the registered description, and learn() turns one real
 * cast into an offset that later casts reuse.
 */
#include "engine/ComponentClass.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

ComponentClass& ComponentClass::of(const std::type_info& type) {
    // By the address of the type information first: one compare instead of a compare of type names.
    static std::unordered_map<const std::type_info*, ComponentClass*> byAddress;
    // Equal types can have type information at different addresses, so this map decides identity.
    // The unique_ptr keeps a record's address fixed when the map grows.
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> byType;
    if (const auto found = byAddress.find(&type); found != byAddress.end()) {
        return *found->second;
    }
    auto& slot = byType[std::type_index(type)];
    if (!slot) {
        slot.reset(new ComponentClass(type));
    }
    byAddress.emplace(&type, slot.get());
    return *slot;
}

const ComponentDescriptor* ComponentClass::descriptor() {
    if (!descriptorFound_) {
        descriptor_ = ComponentRegistry::instance().find(std::type_index(type_));
        // Only a success is remembered.
        descriptorFound_ = descriptor_ != nullptr;
    }
    return descriptor_;
}

std::ptrdiff_t ComponentClass::learn(std::size_t slot, Component& component, ComponentIndex::Cast castTo) {
    if (slot >= offsets_.size()) {
        offsets_.resize(slot + 1, kUnknown);
    }
    void* asType = castTo(&component);
    // If T starts 16 bytes after the Component part, 16 is stored and holds for each object of
    // this exact class.
    offsets_[slot] = asType != nullptr ? static_cast<char*>(asType) - reinterpret_cast<char*>(&component) : kNotOne;
    return offsets_[slot];
}

} // namespace engine
