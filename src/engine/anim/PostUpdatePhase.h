#pragma once

#include "engine/EngineSystem.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

class Component;

namespace detail {

// Per-frame work of engine components that belongs after the Updates and before the LateUpdates (path agents,
// then animators). The engine's frame has no hook there, so a global routine that waits a frame at a time
// drives it: it resumes in the routine phase, after the Updates, in the order routines were started.
class PostUpdatePhase final : public EngineSystem {
public:
    enum class Lane { Agents = 0, Animators = 1 };
    using Step = void (*)(Component&);

    [[nodiscard]] static PostUpdatePhase& get();
    [[nodiscard]] static PostUpdatePhase* find() noexcept;

    void add(Component& component, Lane lane, Step step);
    void remove(const Component& component) noexcept;
    void run();

private:
    struct Entry {
        Ref<Component> component;
        Lane lane;
        Step step;
    };
    void insert(Entry entry);
    std::vector<Entry> entries_;
    std::vector<Entry> pending_; // added while running
    bool running_ = false;
    bool dirty_ = false;
};

} // namespace detail
} // namespace engine
