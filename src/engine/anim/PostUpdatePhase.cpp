#include "engine/anim/PostUpdatePhase.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Routine.h"

#include <algorithm>

namespace engine::detail {

namespace {
Routine drive(ObjectId) {
    for (;;) {
        co_await NextFrame{};
        if (PostUpdatePhase* phase = PostUpdatePhase::find()) {
            phase->run();
        }
    }
}
} // namespace

PostUpdatePhase& PostUpdatePhase::get() {
    Engine& engine = Engine::current();
    if (PostUpdatePhase* phase = engine.system<PostUpdatePhase>()) {
        return *phase;
    }
    PostUpdatePhase& phase = engine.addSystem(std::make_unique<PostUpdatePhase>());
    engine.routines().start(drive({}));
    return phase;
}

PostUpdatePhase* PostUpdatePhase::find() noexcept {
    return Engine::exists() ? Engine::current().system<PostUpdatePhase>() : nullptr;
}

void PostUpdatePhase::add(Component& component, Lane lane, Step step) {
    for (const std::vector<Entry>* list : {&entries_, &pending_}) {
        for (const Entry& entry : *list) {
            if (entry.component.id() == component.id()) {
                return;
            }
        }
    }
    Entry entry{Ref<Component>(component), lane, step};
    if (running_) {
        pending_.push_back(entry);
    } else {
        insert(entry);
    }
}

void PostUpdatePhase::insert(Entry entry) {
    // Agents move before animators read where they are; within a lane, in the order they were enabled.
    const Lane lane = entry.lane;
    const auto at = std::find_if(entries_.begin(), entries_.end(), [lane](const Entry& e) { return e.lane > lane; });
    entries_.insert(at, entry);
}

void PostUpdatePhase::remove(const Component& component) noexcept {
    for (std::vector<Entry>* list : {&entries_, &pending_}) {
        for (Entry& entry : *list) {
            if (entry.component.id() == component.id()) {
                entry.component.reset();
                dirty_ = true;
            }
        }
    }
    if (!running_ && dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return e.component.id().isNull(); });
        dirty_ = false;
    }
}

void PostUpdatePhase::run() {
    running_ = true;
    // Entries added while running (an event enabling another animator) wait for the next frame.
    // Entries whose component is gone are dropped after the walk that finds them (or after a removal): looking
    // every handle up a second time each frame cost more than the steps of the idle animators.
    bool sawGone = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry entry = entries_[i];
        Component* component = entry.component.get();
        if (component == nullptr) {
            sawGone = true;
        } else if (component->isActiveAndEnabled()) {
            entry.step(*component);
        }
    }
    running_ = false;
    if (sawGone || dirty_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    }
    for (const Entry& entry : pending_) {
        if (!entry.component.id().isNull()) {
            insert(entry);
        }
    }
    pending_.clear();
    dirty_ = false;
}

} // namespace engine::detail
