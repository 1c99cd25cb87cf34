/*
 * Keeps one phase's components sorted as they come and go. The phase bit in each component records
 * membership, so a repeated join or leave does nothing, and both shift at_ with the items to keep
 * a running walk on its place.
 */
#include "engine/PhaseList.h"

#include "engine/Component.h"

#include <algorithm>

namespace engine {

bool PhaseList::before(const Component* a, const Component* b) noexcept {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

void PhaseList::join(Component& component) {
    if ((component.inPhases_ & bit_) != 0) {
        return;
    }
    const auto at = std::upper_bound(items_.begin(), items_.end(), &component, before);
    // With at_ at 2, a join at index 1 or 2 pushes the current component to 3, and at_ follows.
    // Outside a walk at_ is -1, which no index reaches.
    const std::ptrdiff_t index = at - items_.begin();
    items_.insert(at, &component);
    component.inPhases_ |= bit_;
    // Joining before the walk's position: its turn has passed this time.
    if (index <= at_) {
        ++at_;
    }
}

void PhaseList::leave(Component& component) noexcept {
    if ((component.inPhases_ & bit_) == 0) {
        return;
    }
    component.inPhases_ &= static_cast<std::uint8_t>(~bit_);
    auto at = std::lower_bound(items_.begin(), items_.end(), &component, before);
    if (at == items_.end() || *at != &component) {
        // The binary search can miss if the sort keys changed after joining, so the whole list is
        // scanned.
        at = std::find(items_.begin(), items_.end(), &component);
        if (at == items_.end()) {
            return;
        }
    }
    // If index 2 leaves while being called, at_ drops to 1 and the loop's increment lands on the
    // follower, now at 2.
    const std::ptrdiff_t index = at - items_.begin();
    items_.erase(at);
    // The walk goes on with the component that followed.
    if (index <= at_) {
        --at_;
    }
}

void PhaseList::joinSorted(const std::vector<Component*>& sorted) {
    const auto middle = static_cast<std::ptrdiff_t>(items_.size());
    for (Component* component : sorted) {
        if ((component->inPhases_ & bit_) == 0) {
            items_.push_back(component);
            component->inPhases_ |= bit_;
        }
    }
    if (static_cast<std::ptrdiff_t>(items_.size()) == middle) {
        return;
    }
    // Both halves must already be sorted; one merge then restores the order.
    std::inplace_merge(items_.begin(), items_.begin() + middle, items_.end(), before);
}

} // namespace engine
