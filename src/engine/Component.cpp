/*
 * Connects a component to its owner and to the running Engine. Names, tags and the transform come
 * from the owner, while enabling, routines and delayed calls are passed to the Engine, the latter
 * two tagged with this component's id. The base phase hooks work as a signal: when one runs, it
 * takes the component out of that phase's list.
 */
#include "engine/Component.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

Component::Component() = default;
Component::~Component() = default;

// Needs an attached component, as do tag() and compareTag(); only name() and setName() cope with a
// missing owner.
Transform& Component::transform() const noexcept {
    return owner_->transform();
}

const std::string& Component::name() const {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::string detached;
    return owner_ != nullptr ? owner_->name() : detached;
}

void Component::setName(std::string name) {
    if (owner_ != nullptr) {
        owner_->setName(std::move(name));
    }
}

const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::compareTag(std::string_view tag) const {
    return owner_->compareTag(tag);
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // While the object is being built, is missing or is dying, only the flag changes and no hook
    // is called from here.
    if (owner_ == nullptr || owner_->building_ || !isAlive()) {
        return;
    }
    Engine& engine = Engine::current();
    if (enabled) {
        engine.enableComponent(*this);
    } else {
        engine.disableComponent(*this);
    }
}

void Component::Update() {
    skipPhase(kSkipUpdate);
}
void Component::FixedUpdate() {
    skipPhase(kSkipFixedUpdate);
}
void Component::LateUpdate() {
    skipPhase(kSkipLateUpdate);
}

void Component::skipPhase(std::uint8_t bit) noexcept {
    skip_ |= bit;
    // skip_ records the refusal even when the component sits in no list yet; leave() is called
    // only when its bit shows it is in one.
    if ((inPhases_ & bit) != 0) {
        Engine::current().phaseList(bit).leave(*this);
    }
}

void Component::OnTriggerEnter(Collider&) {}
void Component::OnTriggerStay(Collider&) {}
void Component::OnTriggerExit(Collider&) {}

RoutineHandle Component::startRoutine(Routine routine) {
    if (owner_ == nullptr || !owner_->activeInHierarchy() || !isAlive()) {
        Log::warning("routine not started: \"", name(), "\" is inactive");
        return {};
    }
    ++routineCount_;
    return Engine::current().routines().start(std::move(routine), id());
}

void Component::stopRoutine(RoutineHandle handle) noexcept {
    Engine::current().routines().stop(handle);
}

void Component::stopAllRoutines() noexcept {
    // The count spares a search through the routines for components that have none.
    if (routineCount_ > 0) {
        routineCount_ = 0;
        Engine::current().routines().stopOwnedBy(id());
    }
}

void Component::invoke(std::string_view method, float seconds) {
    // The negative rate marks a call that does not repeat.
    invokeRepeating(method, seconds, -1.0f);
}

void Component::invokeRepeating(std::string_view method, float seconds, float repeatRate) {
    // The name is checked when the call is made, so a typing error is logged here and not when the
    // call falls due.
    if (descriptor_ == nullptr || descriptor_->findMethod(method) == nullptr) {
        Log::warning("invoke: \"", name(), "\" has no method \"", method, "\"");
        return;
    }
    if (repeatRate == 0.0f) {
        Log::warning("invokeRepeating: \"", method, "\" needs a repeat rate above 0; called once");
    }
    Engine& engine = Engine::current();
    const auto& clock = detail::timeState();
    Engine::Invocation invocation;
    invocation.component = id();
    invocation.method = std::string(method);
    // Game time, with negative delays treated as 0: at time 12, a delay of 0.5 is due at 12.5 and
    // a delay of -3 at 12.
    invocation.due = clock.time + std::max(0.0f, seconds);
    invocation.repeat = repeatRate;
    invocation.createdFrame = clock.frameCount;
    engine.invocations_.push_back(std::move(invocation));
}

void Component::cancelInvoke(std::string_view method) {
    for (auto& invocation : Engine::current().invocations_) {
        if (invocation.component == id() && (method.empty() || invocation.method == method)) {
            // Marked, not erased, so the vector keeps its size and a walk over it stays valid.
            // isInvoking() must therefore pass over cancelled entries.
            invocation.cancelled = true;
        }
    }
}

bool Component::isInvoking(std::string_view method) const {
    const auto& all = Engine::current().invocations_;
    return std::any_of(all.begin(), all.end(), [&](const Engine::Invocation& invocation) {
        return !invocation.cancelled && invocation.component == id() && (method.empty() || invocation.method == method);
    });
}

} // namespace engine
