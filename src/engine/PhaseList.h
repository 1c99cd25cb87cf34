#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components one frame phase calls (FixedUpdate, Update or LateUpdate): only those that can be called now,
// enabled, active, started and of a class that wants the call, in (execution order, creation order). They join
// and leave the moment that changes, also while the phase walks the list, so a walk costs what it calls and
// still reaches exactly the components whose turn comes while they can be called.
class PhaseList {
public:
    explicit PhaseList(std::uint8_t bit) noexcept : bit_(bit) {}
    PhaseList(const PhaseList&) = delete;
    PhaseList& operator=(const PhaseList&) = delete;

    // The component's bit in Component::skip_ and Component::inPhases_.
    [[nodiscard]] std::uint8_t bit() const noexcept { return bit_; }
    [[nodiscard]] std::size_t size() const noexcept { return items_.size(); }

    void join(Component& component);
    void leave(Component& component) noexcept;
    // Joins many at once (a scene's first Starts): they come sorted by (execution order, creation order).
    void joinSorted(const std::vector<Component*>& sorted);

    // Calls every member in order; members that join behind the walk's position are called too, those that leave
    // before their turn are not.
    template <class Call> void walk(Call&& call) {
        for (at_ = 0; at_ < static_cast<std::ptrdiff_t>(items_.size()); ++at_) {
            call(*items_[static_cast<std::size_t>(at_)]);
        }
        at_ = -1;
    }

    [[nodiscard]] static bool before(const Component* a, const Component* b) noexcept;

private:
    std::vector<Component*> items_;
    std::ptrdiff_t at_ = -1; // the position being called while walking
    std::uint8_t bit_;
};

} // namespace engine
