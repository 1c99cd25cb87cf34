/*
 * Runs an animator controller as a set of layered state machines, advancing state times, firing
 * clip events, following transitions and calling behaviour hooks. bind loads the shared controller
 * and builds the per-instance data: values_ parallels its parameters and layers_ its layers, so
 * one index serves both sides. While enabled, the component is updated from the post-update phase,
 * and update evaluates the layers in order. Setters and play only store values or requests, which
 * the next evaluation picks up. Hooks and events run user code that may replace the controller or
 * disable the object, so the evaluation checks for that after calling out, before it touches layer
 * data again.
 */
#include "engine/anim/Animator.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/PostUpdatePhase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

REGISTER_COMPONENT(Animator);

namespace {
// A pass through a tiny looping clip in one long frame is bounded, so a bad length cannot stall the frame.
constexpr long long kMaxLoopsPerEvaluation = 64;

// Supplies type names for error messages; the final return covers a value outside the enum.
const char* typeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::describe(ComponentDescriptor& d) {
    d.field("controller", &Animator::controllerName_)
        .field("speed", &Animator::speed)
        .field("fireEvents", &Animator::fireEvents);
}

int Animator::stringToHash(std::string_view name) noexcept {
    // This is the 32-bit FNV-1a hash, where unsigned multiplication wraps. Parameters and states
    // are both looked up by this value. The result may be negative as an int: an empty name gives
    // -2128831035, so a negative id is not an error mark.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Going through unsigned char gives bytes above 127 the same hash whether or not plain
        // char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::contentError(const std::string& message) const {
    // Each distinct message is logged once, because calls such as setFloat may fail every frame.
    // setController empties the set, so the same problem can be reported again after a switch.
    if (reported_.insert(message).second) {
        Log::error("Animator on \"", gameObject().name(), "\" (controller \"", controllerName_, "\"): ", message);
    }
}

void Animator::bind() {
    // Awake, OnEnable and setController all call this, and the flag makes only the first call
    // after a reset do the work.
    if (bound_) {
        return;
    }
    // Set before loading, so a controller that fails to load is not tried again on every enable;
    // only setController clears the flag.
    bound_ = true;
    controller_.reset();
    values_.clear();
    layers_.clear();
    if (controllerName_.empty()) {
        return;
    }
    controller_ = AnimatorController::load(controllerName_);
    if (!controller_) {
        contentError("the controller could not be loaded; the animator stays still");
        return;
    }
    for (const AnimatorParameter& parameter : controller_->parameters()) {
        // Pushed in the controller's parameter order, so an index from findParameter is also valid
        // in values_.
        values_.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
    }
    for (const AnimatorLayer& layer : controller_->layers()) {
        LayerRun run;
        // The layer starts in its entry state, but the enter hooks wait for the first evaluation,
        // when run.entered is still false.
        run.state = layer.entry;
        run.weight = layer.weight;
        // One list per state, even when empty, so behaviours can be indexed by state number. The
        // instances belong to this animator, while the controller holds only their type names.
        run.behaviours.resize(layer.states.size());
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            for (const std::string& type : layer.states[s].behaviours) {
                if (auto behaviour = StateMachineBehaviour::create(type)) {
                    run.behaviours[s].push_back(std::move(behaviour));
                } else {
                    // An unknown behaviour is reported and left out; the state still works with
                    // its other behaviours.
                    contentError("state \"" + layer.states[s].name + "\" names the unknown behaviour \"" + type + "\"");
                }
            }
        }
        layers_.push_back(std::move(run));
    }
}

void Animator::setController(std::string_view name) {
    controllerName_ = std::string(name);
    // Clearing the flag forces a full rebuild even for the same name: parameters return to their
    // defaults, layers to their entry states, and waiting play requests are lost. The replaced
    // states get no exit hooks.
    bound_ = false;
    reported_.clear();
    bind();
}

void Animator::Awake() {
    bind();
}

void Animator::OnEnable() {
    // Binding again here is a no-op after Awake, and covers an enable that comes before it.
    bind();
    // The callback captures nothing and gets the component back as an argument. The cast holds
    // because this call registers *this, an Animator.
    detail::PostUpdatePhase::get().add(*this, detail::PostUpdatePhase::Lane::Animators, [](Component& self) {
        static_cast<Animator&>(self).update(Time::scaledDelta());
    });
}

void Animator::OnDisable() {
    // find may return null, in which case there is no phase to leave.
    if (auto* phase = detail::PostUpdatePhase::find()) {
        phase->remove(*this);
    }
}

// ---- parameters ----

int Animator::parameterIndex(int id, AnimatorParameterType type, const char* call, std::string_view name) const {
    if (!controller_) {
        contentError(std::string(call) + " without a controller");
        return -1;
    }
    // The lookup is by hash, so the name is used only for the message. Every failure returns -1,
    // which setters ignore and getters turn into false or 0.
    const int index = controller_->findParameter(id);
    const std::string label = name.empty() ? "with id " + std::to_string(id) : "\"" + std::string(name) + "\"";
    if (index < 0) {
        contentError(std::string(call) + ": no parameter " + label);
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
    // The type must match exactly: setFloat on an int parameter is refused, not converted, since
    // each type uses its own field in Value.
    if (actual != type) {
        contentError(std::string(call) + ": parameter " + label + " is a " + typeName(actual) + ", not a " +
                     typeName(type));
        return -1;
    }
    return index;
}

void Animator::setTrigger(std::string_view name) {
    if (const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Trigger, "setTrigger", name); i >= 0) {
        // The flag stays set across updates until startTransition uses it up or resetTrigger
        // clears it. Setting it twice before then still counts once.
        values_[static_cast<std::size_t>(i)].b = true;
    }
}
void Animator::setTrigger(int id) {
    if (const int i = parameterIndex(id, AnimatorParameterType::Trigger, "setTrigger"); i >= 0) {
        values_[static_cast<std::size_t>(i)].b = true;
    }
}
void Animator::resetTrigger(std::string_view name) {
    if (const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Trigger, "resetTrigger", name);
        i >= 0) {
        values_[static_cast<std::size_t>(i)].b = false;
    }
}
void Animator::resetTrigger(int id) {
    if (const int i = parameterIndex(id, AnimatorParameterType::Trigger, "resetTrigger"); i >= 0) {
        values_[static_cast<std::size_t>(i)].b = false;
    }
}
bool Animator::getTrigger(std::string_view name) const {
    const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Trigger, "getTrigger", name);
    // Reading a trigger does not use it up.
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::setBool(std::string_view name, bool value) {
    if (const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Bool, "setBool", name); i >= 0) {
        values_[static_cast<std::size_t>(i)].b = value;
    }
}
void Animator::setBool(int id, bool value) {
    if (const int i = parameterIndex(id, AnimatorParameterType::Bool, "setBool"); i >= 0) {
        values_[static_cast<std::size_t>(i)].b = value;
    }
}
bool Animator::getBool(std::string_view name) const {
    const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Bool, "getBool", name);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::getBool(int id) const {
    const int i = parameterIndex(id, AnimatorParameterType::Bool, "getBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::setInteger(std::string_view name, int value) {
    if (const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Int, "setInteger", name); i >= 0) {
        values_[static_cast<std::size_t>(i)].i = value;
    }
}
void Animator::setInteger(int id, int value) {
    if (const int i = parameterIndex(id, AnimatorParameterType::Int, "setInteger"); i >= 0) {
        values_[static_cast<std::size_t>(i)].i = value;
    }
}
int Animator::getInteger(std::string_view name) const {
    const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Int, "getInteger", name);
    // A failed lookup gives 0, the same as a stored 0; hasParameter can tell whether the name
    // exists.
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
int Animator::getInteger(int id) const {
    const int i = parameterIndex(id, AnimatorParameterType::Int, "getInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Float, "setFloat", name); i >= 0) {
        values_[static_cast<std::size_t>(i)].f = value;
    }
}
void Animator::setFloat(int id, float value) {
    if (const int i = parameterIndex(id, AnimatorParameterType::Float, "setFloat"); i >= 0) {
        values_[static_cast<std::size_t>(i)].f = value;
    }
}
float Animator::getFloat(std::string_view name) const {
    const int i = parameterIndex(stringToHash(name), AnimatorParameterType::Float, "getFloat", name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
float Animator::getFloat(int id) const {
    const int i = parameterIndex(id, AnimatorParameterType::Float, "getFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
bool Animator::hasParameter(std::string_view name) const {
    // Unlike the getters, this logs nothing and ignores the parameter's type, so it suits a test
    // before a call.
    return controller_ && controller_->findParameter(stringToHash(name)) >= 0;
}

// ---- states and layers ----

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    playByHash(stringToHash(state), layer, normalizedTime, state);
}
void Animator::play(int stateHash, int layer, float normalizedTime) {
    playByHash(stateHash, layer, normalizedTime, {});
}

void Animator::playByHash(int stateHash, int layer, float normalizedTime, std::string_view name) {
    const std::string label = name.empty() ? "with id " + std::to_string(stateHash) : "\"" + std::string(name) + "\"";
    if (!controller_) {
        contentError("play " + label + " without a controller");
        return;
    }
    const auto& defs = controller_->layers();
    // Layer -1 means search all layers; anything lower, or past the last layer, is refused.
    if (layer >= static_cast<int>(defs.size()) || layer < -1) {
        contentError("play " + label + ": no layer " + std::to_string(layer));
        return;
    }
    // With -1 the search starts at layer 0 and the first layer that has the state takes the
    // request. With a given layer only that one is tried, and the break leads to the error below.
    for (int l = (layer < 0 ? 0 : layer); l < static_cast<int>(defs.size()); ++l) {
        const int state = defs[static_cast<std::size_t>(l)].findState(stateHash);
        if (state >= 0) {
            // The request only waits here until the next evaluation of this layer. A second play
            // on the layer before then replaces it.
            layers_[static_cast<std::size_t>(l)].pending = {state, normalizedTime};
            return;
        }
        if (layer >= 0) {
            break;
        }
    }
    contentError("play: no state " + label);
}

int Animator::getLayerIndex(std::string_view name) const {
    if (!controller_) {
        return -1;
    }
    const auto& defs = controller_->layers();
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        return 0.0f;
    }
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        contentError("setLayerWeight: no layer " + std::to_string(layer));
        return;
    }
    // Finite weights are clamped, so 1.5 becomes 1. NaN and both infinities become 0, as clamp
    // would let NaN through.
    layers_[static_cast<std::size_t>(layer)].weight = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
}

AnimatorStateInfo Animator::info(int layer, int state, double time) const {
    // The indices are not checked here, so callers must pass a valid layer and state.
    const AnimatorState& def =
        controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // Normalized time is not wrapped: 5 seconds into a looping state of length 2 gives 2.5,
    // meaning halfway through the third loop.
    return {def.name, def.hash, static_cast<float>(time / def.length), def.length, def.speed, def.loop};
}

AnimatorStateInfo Animator::getCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return info(layer, run.state, run.time);
}

AnimatorStateInfo Animator::getNextStateInfo(int layer) const {
    // Outside a transition next is negative, and an empty info is returned instead of indexing
    // with it.
    if (layer < 0 || layer >= layerCount() || layers_[static_cast<std::size_t>(layer)].next < 0) {
        return {};
    }
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return info(layer, run.next, run.nextTime);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

bool Animator::hasState(int layer, int stateHash) const {
    return controller_ && layer >= 0 && layer < layerCount() &&
           controller_->layers()[static_cast<std::size_t>(layer)].findState(stateHash) >= 0;
}

// ---- evaluation ----

bool Animator::stillRunning(const AnimatorController* evaluating, bool wasRunning) const noexcept {
    // An event or hook may switch the controller or turn the object off; the rest of this pass is then moot.
    return controller_.get() == evaluating && (!wasRunning || isActiveAndEnabled());
}

void Animator::update(float dt) {
    if (!controller_) {
        return;
    }
    // Holding a reference keeps the definitions alive if a hook switches controllers midway. It
    // also keeps the old address from being reused, so the pointer comparison in stillRunning
    // stays meaningful.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    // An update that began while the object was disabled is not cut short for being disabled; only
    // a change from running to not running stops it.
    const bool wasRunning = isActiveAndEnabled();
    // A non-finite step becomes 0 instead of spoiling the stored times. The layers are still
    // evaluated, so play requests and transitions go on working.
    const float scaled = std::isfinite(dt * speed) ? dt * speed : 0.0f;
    for (int layer = 0; layer < layerCount(); ++layer) {
        evaluateLayer(layer, scaled);
        if (!stillRunning(keep.get(), wasRunning)) {
            return;
        }
    }
}

void Animator::enterState(int layer, int state) {
    const AnimatorController* evaluating = controller_.get();
    auto& list = layers_[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateEnter(*this, info(layer, state, layers_[static_cast<std::size_t>(layer)].time), layer);
        // A switch rebuilds layers_, which leaves list dangling, so this must return before the
        // loop condition reads it again. Disabling the object does not stop the remaining hooks
        // here; evaluateLayer tests for that once this returns.
        if (controller_.get() != evaluating) {
            return;
        }
    }
}

void Animator::exitState(int layer, int state) {
    const AnimatorController* evaluating = controller_.get();
    auto& list = layers_[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateExit(*this, info(layer, state, layers_[static_cast<std::size_t>(layer)].time), layer);
        // As in enterState, list must not be read after a hook has switched the controller.
        if (controller_.get() != evaluating) {
            return;
        }
    }
}

void Animator::callEvent(const AnimationEvent& event) {
    // Receivers are collected before any call, so a method that adds or removes components does
    // not disturb the walk over the component list. Every component with a matching method is
    // called, not just the first.
    std::vector<Component*> receivers;
    for (const auto& component : gameObject().components()) {
        const ComponentDescriptor* descriptor = component->descriptor();
        if (!component->isDestroyPending() && descriptor != nullptr && descriptor->findMethod(event.function)) {
            receivers.push_back(component.get());
        }
    }
    if (receivers.empty()) {
        contentError("animation event \"" + event.function + "\" has no receiver on the object");
        return;
    }
    for (Component* receiver : receivers) {
        ComponentRegistry::call(*receiver, event.function, event.arg);
    }
}

void Animator::fireEventsBetween(int layer, int state, double from, double to, bool inclusive) {
    const AnimatorState& def =
        controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    // Events fire only when time moves forward; a negative step makes to smaller than from and
    // fires nothing.
    if (def.events.empty() || to < from || !fireEvents) {
        return;
    }
    // An upper layer with no weight stays silent, while layer 0 fires its events whatever its
    // weight.
    if (layer > 0 && layers_[static_cast<std::size_t>(layer)].weight <= 0.0f) {
        return;
    }
    const AnimatorController* evaluating = controller_.get();
    const bool wasRunning = isActiveAndEnabled();
    const double length = def.length;
    // The range normally leaves out its start and includes its end, so an event exactly on a frame
    // boundary fires in one update, not two. The first step after entering a state includes the
    // start too, or an event at time 0 would be missed.
    auto due = [inclusive](double at, double a, double b) { return (inclusive ? at >= a : at > a) && at <= b; };
    if (!def.loop) {
        // Both ends are clamped to the clip. With length 1, a step from 0.9 to 1.4 becomes 0.9 to
        // 1, so an event at 1 fires; the next step is 1 to 1 and fires nothing.
        const double a = std::min(from, length);
        const double b = std::min(to, length);
        if (!inclusive && a == b) {
            return;
        }
        for (const AnimationEvent& event : def.events) {
            if (due(event.time, a, b)) {
                callEvent(event);
                // The event may have replaced the controller, so def must not be used further in
                // this pass.
                if (!stillRunning(evaluating, wasRunning)) {
                    return;
                }
            }
        }
        return;
    }
    // Time keeps growing over loops, so each pass shifts the events by whole lengths. With length
    // 1, an event at 0.25 and a step from 0.9 to 1.3, pass 0 puts it at 0.25, outside the range,
    // and pass 1 at 1.25, inside it.
    const long long firstPass = static_cast<long long>(std::floor(from / length));
    const long long lastPass =
        std::min(static_cast<long long>(std::floor(to / length)), firstPass + kMaxLoopsPerEvaluation);
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : def.events) {
            // Without this, an event at 1.2 on a clip of length 1 would fire during the following
            // loop.
            if (event.time > length) {
                continue;
            }
            if (due(event.time + static_cast<double>(pass) * length, from, to)) {
                callEvent(event);
                if (!stillRunning(evaluating, wasRunning)) {
                    return;
                }
            }
        }
    }
}

bool Animator::conditionsHold(const AnimatorTransition& transition) const {
    // All conditions must hold, and a transition without conditions always passes.
    for (const AnimatorCondition& condition : transition.conditions) {
        const Value& value = values_[static_cast<std::size_t>(condition.parameter)];
        const AnimatorParameterType type =
            controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type;
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = value.b;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !value.b;
            break;
        case AnimatorConditionMode::Greater:
            // Int parameters are compared as floats here, so a threshold of 2.5 separates 2 from
            // 3.
            holds = type == AnimatorParameterType::Int ? static_cast<float>(value.i) > condition.threshold
                                                       : value.f > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = type == AnimatorParameterType::Int ? static_cast<float>(value.i) < condition.threshold
                                                       : value.f < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // Equality works on integers and drops the threshold's fraction: 2.9 compares as 2.
            holds = value.i == static_cast<int>(condition.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            holds = value.i != static_cast<int>(condition.threshold);
            break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Animator::startTransition(int layer, const AnimatorTransition& transition) {
    // Triggers are cleared before any hook runs, so a hook that sets the same trigger again keeps
    // it for a later transition.
    for (const AnimatorCondition& condition : transition.conditions) {
        if (controller_->parameters()[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(condition.parameter)].b = false; // a trigger is used up by the transition
        }
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& to =
        controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(transition.to)];
    const AnimatorController* evaluating = controller_.get();
    // Without a duration the states swap at once: the exit hooks see the old state, then the new
    // state is set up before its enter hooks run.
    if (transition.duration <= 0.0f) {
        const int old = run.state;
        exitState(layer, old);
        // run and to refer to data that a controller switch in the exit hooks would have replaced,
        // so neither may be used after one.
        if (controller_.get() != evaluating) {
            return;
        }
        run.state = transition.to;
        // The offset is a fraction of the target clip: 0.5 on a length of 2 starts at 1 second.
        run.time = static_cast<double>(transition.offset) * to.length;
        run.inclusiveStart = true;
        enterState(layer, run.state);
        return;
    }
    // With a duration, the current state stays in place and the target runs beside it as next.
    // These fields are filled before the enter hooks, so a hook asking isInTransition gets true.
    run.next = transition.to;
    run.nextTime = static_cast<double>(transition.offset) * to.length;
    run.nextInclusiveStart = true;
    run.fadeElapsed = 0.0;
    run.fadeDuration = transition.duration;
    enterState(layer, run.next);
}

bool Animator::tryTransitions(int layer, const std::vector<AnimatorTransition>& list, bool anyState,
                              double previousNorm, double norm) {
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& current =
        controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    for (const AnimatorTransition& transition : list) {
        // An any-state transition to the state already playing would restart it each time its
        // conditions hold, so that needs explicit permission.
        if (anyState && !transition.canTransitionToSelf && transition.to == run.state) {
            continue;
        }
        if (transition.hasExitTime) {
            const double exit = transition.exitTime;
            bool reached = false;
            if (current.loop && exit < 1.0) {
                // On a looping clip the exit point comes round once per loop.
                const double pass = std::floor(norm - exit);
                reached = pass >= 0.0 && pass + exit > previousNorm;
            } else {
                // On a clip that does not loop, or with an exit time of 1 or more, the exit point
                // stays reached once passed, so the transition can wait there for its conditions.
                reached = norm >= exit;
            }
            if (!reached) {
                continue;
            }
        }
        if (!conditionsHold(transition)) {
            continue;
        }
        // List order is priority: the first transition that qualifies is taken and the rest are
        // not looked at.
        startTransition(layer, transition);
        return true;
    }
    return false;
}

void Animator::evaluateLayer(int layer, float dt) {
    const AnimatorController* evaluating = controller_.get();
    const bool wasRunning = isActiveAndEnabled();
    auto running = [&] { return stillRunning(evaluating, wasRunning); };
    const AnimatorLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];

    if (run.pending.state >= 0) {
        // The request is copied and cleared before any hook runs, so a play call made inside a
        // hook survives for the next update.
        const PendingPlay pending = run.pending;
        run.pending = {};
        const bool alreadyPlaying = run.entered && run.state == pending.state && run.next < 0;
        // Asking for the state already playing, without a start time, leaves it running. An
        // explicit time restarts it, as does any request made during a fade.
        if (!(alreadyPlaying && pending.normalizedTime == kKeepTime)) {
            // A state that was never entered gets no exit hooks when a request replaces it.
            if (run.entered) {
                const int fading = run.next;
                // The fade is cancelled before the exit hooks run, so they see no transition. The
                // incoming state is exited first, then the current one.
                run.next = -1;
                if (fading >= 0) {
                    exitState(layer, fading);
                }
                if (!running()) {
                    return;
                }
                exitState(layer, run.state);
                if (!running()) {
                    return;
                }
            }
            const float start = pending.normalizedTime == kKeepTime ? 0.0f : pending.normalizedTime;
            run.state = pending.state;
            run.time = static_cast<double>(start) * def.states[static_cast<std::size_t>(run.state)].length;
            run.inclusiveStart = true;
            run.entered = true;
            enterState(layer, run.state);
            if (!running()) {
                return;
            }
        }
    }
    // On the very first evaluation the entry state gets its enter hooks here, unless a play
    // request has already entered another state.
    if (!run.entered) {
        run.entered = true;
        run.inclusiveStart = true;
        enterState(layer, run.state);
        if (!running()) {
            return;
        }
    }

    // Kept as a copy because run.state changes when a fade ends, and the exit call still needs the
    // old index.
    const int state = run.state;
    const AnimatorState& current = def.states[static_cast<std::size_t>(state)];
    const double previous = run.time;
    run.time += static_cast<double>(dt) * current.speed;
    // The flag is read and cleared before the events fire, so only one step after entering
    // includes its start point.
    const bool inclusive = run.inclusiveStart;
    run.inclusiveStart = false;
    fireEventsBetween(layer, state, previous, run.time, inclusive);
    if (!running()) {
        return;
    }

    if (run.next >= 0) {
        const int next = run.next;
        const AnimatorState& target = def.states[static_cast<std::size_t>(next)];
        const double nextPrevious = run.nextTime;
        run.nextTime += static_cast<double>(dt) * target.speed;
        const bool nextInclusive = run.nextInclusiveStart;
        run.nextInclusiveStart = false;
        fireEventsBetween(layer, next, nextPrevious, run.nextTime, nextInclusive);
        if (!running()) {
            return;
        }
        // The absolute value lets a fade finish even when a negative speed runs the clips
        // backwards. With a duration of 0.25 and steps of 0.1, the fade ends on the third update.
        run.fadeElapsed += std::abs(static_cast<double>(dt));
        if (run.fadeElapsed >= run.fadeDuration) {
            // The target takes over with the time it has already run, so it continues without a
            // jump. It was entered when the fade began, so only the old state's exit hooks remain
            // to be called.
            run.state = next;
            run.time = run.nextTime;
            run.next = -1;
            exitState(layer, state);
        }
        if (!running()) {
            return;
        }
    } else {
        const double length = current.length;
        // Transitions are tested only outside a fade, with any-state ones taking priority, and at
        // most one starts per layer and update. Times are passed in clip lengths, so 3 seconds of
        // a clip of length 2 become 1.5.
        if (!tryTransitions(layer, def.anyState, true, previous / length, run.time / length) && running()) {
            tryTransitions(layer, current.transitions, false, previous / length, run.time / length);
        }
        if (!running()) {
            return;
        }
    }

    // A false result means a hook stopped the evaluation, after which run and list must not be
    // read; the call below uses it to skip the second state.
    auto updateHooks = [&](int s, double time) {
        auto& list = run.behaviours[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->OnStateUpdate(*this, info(layer, s, time), layer);
            if (!running()) {
                return false;
            }
        }
        return true;
    };
    // run.state and run.next are read after the transitions, so a state entered in this update
    // also gets its first update hook now. During a fade both states are updated, the outgoing one
    // first.
    if (updateHooks(run.state, run.time) && run.next >= 0) {
        updateHooks(run.next, run.nextTime);
    }
}

} // namespace engine
