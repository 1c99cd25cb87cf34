/*
 * Keeps, for each type that has been asked for, a list of the components that are of that type, in
 * scene order. The first entries() call for a slot scans the existing objects; from then on add()
 * and remove() keep its list current. slotsByClass_ remembers which lists a class belongs to, so
 * the casts are tried once per class.
 */
#include "engine/ComponentIndex.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace engine {

// Scene order: the owner's creation (its Transform is made with it), then the component's own creation, which is
// its place among the owner's components.
std::pair<std::uint64_t, std::uint64_t> ComponentIndex::orderKey(const Component& component) {
    return {component.owner_->transform_->sequence_, component.sequence_};
}

bool ComponentIndex::before(const Entry& a, const Entry& b) {
    return orderKey(*a.component) < orderKey(*b.component);
}

std::size_t ComponentIndex::nextSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

const std::vector<ComponentIndex::Entry>&
ComponentIndex::entries(std::size_t slot, Cast cast, const std::vector<std::unique_ptr<GameObject>>& objects) {
    if (slot >= lists_.size()) {
        lists_.resize(slot + 1);
    }
    TypeList& list = lists_[slot];
    // A null cast marks a slot not asked for yet. The scan appends without sorting, so objects and
    // their components must already come in scene order, or the binary searches below would miss
    // entries.
    if (list.cast == nullptr) {
        list.cast = cast;
        for (const auto& object : objects) {
            if (!object) {
                continue;
            }
            for (const auto& component : object->components()) {
                if (void* asType = cast(component.get())) {
                    list.entries.push_back({component.get(), asType});
                }
            }
        }
        // Classes worked out before this slot existed do not list it.
        slotsByClass_.clear();
    }
    return list.entries;
}

const std::vector<std::size_t>& ComponentIndex::slotsOf(Component& component) {
    // Keyed by the object's dynamic type, so call this before its destructor starts; by then
    // typeid would name a base class.
    const std::type_info* type = &typeid(component);
    auto found = slotsByClass_.find(type);
    if (found == slotsByClass_.end()) {
        std::vector<std::size_t> slots;
        for (std::size_t slot = 0; slot < lists_.size(); ++slot) {
            if (lists_[slot].cast != nullptr && lists_[slot].cast(&component) != nullptr) {
                slots.push_back(slot);
            }
        }
        found = slotsByClass_.emplace(type, std::move(slots)).first;
    }
    return found->second;
}

void ComponentIndex::insertInOrder(std::vector<Entry>& entries, Entry entry) {
    // A newly created object sorts last and is simply appended. A component added to an older
    // object goes in between: key (4, 12) lands between (3, 7) and (5, 9).
    if (entries.empty() || before(entries.back(), entry)) {
        entries.push_back(entry);
        return;
    }
    entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, before), entry);
}

void ComponentIndex::add(Component& component) {
    for (std::size_t slot : slotsOf(component)) {
        TypeList& list = lists_[slot];
        insertInOrder(list.entries, {&component, list.cast(&component)});
    }
}

void ComponentIndex::remove(Component& component) {
    for (std::size_t slot : slotsOf(component)) {
        std::vector<Entry>& entries = lists_[slot].entries;
        // The search compares order keys only, so the probe needs no cast pointer. The keys are
        // read through the owner and its Transform, which must both still exist here.
        const Entry probe{&component, nullptr};
        auto at = std::lower_bound(entries.begin(), entries.end(), probe, before);
        // lower_bound gives the first entry not before the probe, which may be another component;
        // one that is not listed is left alone.
        if (at != entries.end() && at->component == &component) {
            entries.erase(at);
        }
    }
}

} // namespace engine
