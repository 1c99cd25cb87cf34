/*
 * Builds AnimatorController objects from JSON and keeps the results in a cache held by the current
 * engine. load looks in the cache, then reads the document and hands it to parse, which takes
 * parameters before layers and, within a layer, states before transitions, so that names can be
 * turned into vector indices as they are met. Names are matched by their Animator::stringToHash
 * value. One Reader travels through the whole parse and carries the current position, so a
 * ContentError thrown deep inside can say where the problem lies; load catches it, logs it and
 * stores a null result.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

// Linear search for the index that transitions and the entry store, or -1 when no state has the
// hash. readState refuses a repeated hash, so at most one state of a parsed layer can match.
int AnimatorLayer::findState(int hash) const noexcept {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Conditions keep the returned index, so the order of parameters_ must not change once layers have
// been read. parse also calls this before each insertion, where -1 means the hash is still free.
int AnimatorController::findParameter(int hash) const noexcept {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Ties the cache to the engine that holds the system. An Animator keeps its own shared_ptr, so a
// controller in use does not depend on its cache entry.
class AnimatorAssets final : public EngineSystem {
public:
    // Registers the system on first use and finds it again afterwards, so no set-up call is
    // needed. Engine::current() is used unchecked; load tests Engine::exists() first.
    static AnimatorAssets& get() {
        Engine& engine = Engine::current();
        if (auto* assets = engine.system<AnimatorAssets>()) {
            return *assets;
        }
        return engine.addSystem(std::make_unique<AnimatorAssets>());
    }
    // A null value is a remembered failure, not an absent entry. std::less<> lets load search with
    // a string_view without building a string.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
};

// Asset names come from content, but are still kept to plain relative names before they touch a path.
bool safeName(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails just as "../a" does.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Slashes are allowed for subfolders, as in "bosses/slime"; backslashes and colons are
        // not. The cast is needed because std::isalnum is undefined for negative char values.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '/' || c == '.';
    });
}

// Typed access to JSON members plus the position used in error messages. The accessors set field
// themselves, but object is up to the caller, who must update it on entering a nested element and
// restore it on leaving. file is a reference, so the string must outlive the Reader.
struct Reader {
    const std::string& file;
    std::string object;
    std::string field;

    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(file, object, field, problem); }

    // field is set before the lookup so that a failure names this key, and it stays set so that
    // callers can reject the value afterwards with a plain fail. The returned reference points
    // into the document.
    const nlohmann::json& need(const nlohmann::json& node, const char* key) {
        field = key;
        const auto found = node.find(key);
        if (found == node.end()) {
            fail("missing");
        }
        return *found;
    }
    std::string text(const nlohmann::json& node, const char* key) {
        const nlohmann::json& value = need(node, key);
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            fail("expected a non-empty text");
        }
        return value.get<std::string>();
    }
    // Only an absent key gives the fallback; an explicit null is not a number and fails. Whole
    // numbers are accepted as well as fractions.
    float number(const nlohmann::json& node, const char* key, float fallback) {
        field = key;
        const auto found = node.find(key);
        if (found == node.end()) {
            return fallback;
        }
        if (!found->is_number() || !std::isfinite(found->get<double>())) {
            fail("expected a number");
        }
        return found->get<float>();
    }
    bool flag(const nlohmann::json& node, const char* key, bool fallback) {
        field = key;
        const auto found = node.find(key);
        if (found == node.end()) {
            return fallback;
        }
        if (!found->is_boolean()) {
            fail("expected true or false");
        }
        return found->get<bool>();
    }
    const nlohmann::json& list(const nlohmann::json& node, const char* key) {
        // The result is a reference, so the empty array for an absent key must outlive the call;
        // hence the static. Callers can loop over it without a separate check for absence.
        static const nlohmann::json kEmpty = nlohmann::json::array();
        field = key;
        const auto found = node.find(key);
        if (found == node.end()) {
            return kEmpty;
        }
        if (!found->is_array()) {
            fail("expected an array");
        }
        return *found;
    }
};

// In the order of AnimatorConditionMode.
constexpr std::array<std::string_view, 6> kModeNames{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

AnimatorParameter readParameter(Reader& r, const nlohmann::json& p) {
    AnimatorParameter parameter;
    parameter.name = r.text(p, "name");
    parameter.hash = Animator::stringToHash(parameter.name);
    const std::string type = r.text(p, "type");
    const auto fallback = p.find("default");
    // The default is looked up directly on the node, bypassing the accessors, so the field has to
    // be named by hand for the failures below.
    r.field = "default";
    if (type == "trigger") {
        // A trigger takes no default: one given in the content is ignored and the parameter keeps
        // its initial values.
        parameter.type = AnimatorParameterType::Trigger;
    } else if (type == "bool") {
        parameter.type = AnimatorParameterType::Bool;
        if (fallback != p.end()) {
            if (!fallback->is_boolean()) {
                r.fail("a bool default is true or false");
            }
            parameter.defaultBool = fallback->get<bool>();
        }
    } else if (type == "int") {
        parameter.type = AnimatorParameterType::Int;
        if (fallback != p.end()) {
            // The JSON spelling counts: 3 is accepted, but 3.0 is stored as a floating-point value
            // and fails.
            if (!fallback->is_number_integer()) {
                r.fail("an int default is a whole number");
            }
            parameter.defaultInt = fallback->get<int>();
        }
    } else if (type == "float") {
        parameter.type = AnimatorParameterType::Float;
        parameter.defaultFloat = r.number(p, "default", 0.0f);
    } else {
        // field was moved on to "default" above and must point back at the offending key.
        r.field = "type";
        r.fail("unknown parameter type \"" + type + "\" (trigger, bool, int or float)");
    }
    return parameter;
}

AnimationEvent readEvent(Reader& r, const nlohmann::json& en) {
    AnimationEvent event;
    event.time = r.number(en, "time", 0.0f);
    if (event.time < 0.0f) {
        r.fail("an event time cannot be negative");
    }
    event.function = r.text(en, "function");
    r.field = "arg";
    // A missing or null argument leaves event.arg as default-constructed.
    if (const auto arg = en.find("arg"); arg != en.end() && !arg->is_null()) {
        // Integers are tested first because is_number() is also true for them. Thus 2 is stored as
        // an int and 2.0 as a float.
        if (arg->is_number_integer()) {
            event.arg = arg->get<int>();
        } else if (arg->is_number()) {
            event.arg = arg->get<float>();
        } else if (arg->is_string()) {
            event.arg = arg->get<std::string>();
        } else {
            r.fail("an event argument is a number or a text");
        }
    }
    return event;
}

// A state with its events and behaviours; its transitions wait until the whole layer is known.
AnimatorState readState(Reader& r, const nlohmann::json& sn, const AnimatorLayer& layer, const std::string& layerPath) {
    AnimatorState state;
    state.name = r.text(sn, "name");
    state.hash = Animator::stringToHash(state.name);
    // layer holds just the states read so far, so the second of two equal names is the one
    // reported. Two different names with the same hash would collide here too. Until the events
    // are reached, r.object identifies the state by its position, such as layers[0]/states[2].
    if (layer.findState(state.hash) >= 0) {
        r.field = "name";
        r.fail("duplicate state \"" + state.name + "\"");
    }
    state.length = r.number(sn, "length", 1.0f);
    if (state.length < 0.0f) {
        r.fail("a clip length cannot be negative");
    }
    if (state.length == 0.0f) {
        state.length = 1.0f; // an empty state runs on a one-second clock
    }
    state.loop = r.flag(sn, "loop", false);
    state.speed = r.number(sn, "speed", 1.0f);
    const nlohmann::json& events = r.list(sn, "events");
    for (std::size_t e = 0; e < events.size(); ++e) {
        const nlohmann::json& en = events[e];
        r.object = layerPath + "/" + state.name + "/events[" + std::to_string(e) + "]";
        if (!en.is_object()) {
            r.field.clear();
            r.fail("expected an object");
        }
        state.events.push_back(readEvent(r, en));
    }
    // The sort is stable, so events at the same time keep their order in the content: A at 0.5, B
    // at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The event loop left object at the last event; errors from here on belong to the state again.
    r.object = layerPath + "/" + state.name;
    const nlohmann::json& behaviours = r.list(sn, "behaviours");
    for (const nlohmann::json& b : behaviours) {
        if (!b.is_string()) {
            r.fail("a behaviour is named by its type");
        }
        state.behaviours.push_back(b.get<std::string>());
    }
    return state;
}

// Resolves the parameter name to an index, then checks that the mode suits the parameter's type.
// The controller must already hold its parameters, which parse ensures by reading them before the
// layers.
AnimatorCondition readCondition(Reader& r, const nlohmann::json& cn, const AnimatorController& controller) {
    AnimatorCondition condition;
    const std::string param = r.text(cn, "param");
    condition.parameter = controller.findParameter(Animator::stringToHash(param));
    if (condition.parameter < 0) {
        r.fail("no parameter \"" + param + "\"");
    }
    const AnimatorParameterType type = controller.parameters()[static_cast<std::size_t>(condition.parameter)].type;
    const bool flagLike = type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
    // Without a mode, a trigger or bool tests for being set, and a number is compared with
    // "Greater" against the threshold, which itself defaults to 0.
    std::string modeName = flagLike ? "If" : "Greater";
    if (cn.contains("mode")) {
        modeName = r.text(cn, "mode");
    }
    const auto mode = enumFromName<AnimatorConditionMode>(modeName, kModeNames);
    if (!mode) {
        r.field = "mode";
        r.fail("unknown mode \"" + modeName + "\"");
    }
    const bool flagMode = *mode == AnimatorConditionMode::If || *mode == AnimatorConditionMode::IfNot;
    // Flag modes go only with flags and comparisons only with numbers: a bool with "Greater" gives
    // true != false and fails. Equality is further limited to ints, so "Equals" passes for an int
    // and fails for a float.
    if (flagLike != flagMode || (type == AnimatorParameterType::Float && (*mode == AnimatorConditionMode::Equals ||
                                                                          *mode == AnimatorConditionMode::NotEqual))) {
        r.field = "mode";
        r.fail("mode \"" + modeName + "\" does not fit the parameter's type");
    }
    condition.mode = *mode;
    condition.threshold = r.number(cn, "threshold", 0.0f);
    return condition;
}

// Transitions name states, so they are read once every state of the layer is known.
void readTransitions(Reader& r, const nlohmann::json& list, const std::string& path, const AnimatorLayer& layer,
                     const AnimatorController& controller, std::vector<AnimatorTransition>& out) {
    for (std::size_t t = 0; t < list.size(); ++t) {
        const nlohmann::json& tn = list[t];
        const std::string transitionPath = path + "/transitions[" + std::to_string(t) + "]";
        r.object = transitionPath;
        if (!tn.is_object()) {
            r.field.clear();
            r.fail("expected an object");
        }
        AnimatorTransition transition;
        const std::string to = r.text(tn, "to");
        // The index stays valid because the layer's state list is complete by now and is not
        // reordered later.
        transition.to = layer.findState(Animator::stringToHash(to));
        if (transition.to < 0) {
            r.fail("no state \"" + to + "\" in this layer");
        }
        transition.hasExitTime = r.flag(tn, "hasExitTime", false);
        transition.exitTime = r.number(tn, "exitTime", 1.0f);
        // A negative duration is raised to zero rather than reported.
        transition.duration = std::max(r.number(tn, "duration", 0.0f), 0.0f);
        transition.offset = r.number(tn, "offset", 0.0f);
        transition.canTransitionToSelf = r.flag(tn, "canTransitionToSelf", true);
        const nlohmann::json& conditions = r.list(tn, "conditions");
        for (std::size_t c = 0; c < conditions.size(); ++c) {
            const nlohmann::json& cn = conditions[c];
            r.object = transitionPath + "/conditions[" + std::to_string(c) + "]";
            if (!cn.is_object()) {
                r.field.clear();
                r.fail("expected an object");
            }
            transition.conditions.push_back(readCondition(r, cn, controller));
        }
        // With neither an exit time nor a condition, nothing would decide when the transition is
        // taken. object still names the last condition if there was one, so it is set back first.
        if (!transition.hasExitTime && transition.conditions.empty()) {
            r.object = transitionPath;
            r.field.clear();
            r.fail("a transition needs an exit time or at least one condition");
        }
        out.push_back(std::move(transition));
    }
}

AnimatorLayer readLayer(Reader& r, const nlohmann::json& node, std::size_t l, const AnimatorController& controller) {
    const std::string layerPath = "layers[" + std::to_string(l) + "]";
    r.object = layerPath;
    if (!node.is_object()) {
        r.field.clear();
        r.fail("expected an object");
    }
    AnimatorLayer layer;
    layer.name = node.contains("name") ? r.text(node, "name") : "Layer " + std::to_string(l);
    // Only the first layer has full weight by default; later ones start at 0 unless the content
    // says otherwise. Values outside the range are clamped, so 1.5 becomes 1.
    layer.weight = std::clamp(r.number(node, "weight", l == 0 ? 1.0f : 0.0f), 0.0f, 1.0f);
    const nlohmann::json& states = r.list(node, "states");
    // A missing list arrives here as an empty one. Refusing it also makes the default entry index
    // 0 valid.
    if (states.empty()) {
        r.fail("a layer needs at least one state");
    }
    for (std::size_t s = 0; s < states.size(); ++s) {
        const nlohmann::json& sn = states[s];
        r.object = layerPath + "/states[" + std::to_string(s) + "]";
        if (!sn.is_object()) {
            r.field.clear();
            r.fail("expected an object");
        }
        layer.states.push_back(readState(r, sn, layer, layerPath));
    }
    // A second pass, because a transition may lead to a state listed further down. layer.states[s]
    // matches states[s], since the first pass adds one state per element or throws.
    for (std::size_t s = 0; s < states.size(); ++s) {
        const std::string statePath = layerPath + "/" + layer.states[s].name;
        r.object = statePath;
        const nlohmann::json& list = r.list(states[s], "transitions");
        readTransitions(r, list, statePath, layer, controller, layer.states[s].transitions);
    }
    r.object = layerPath;
    readTransitions(r, r.list(node, "anyState"), layerPath + "/anyState", layer, controller, layer.anyState);
    // Since readTransitions demands an exit time or a condition, refusing the exit time here means
    // that each any-state transition left has at least one condition.
    for (const AnimatorTransition& any : layer.anyState) {
        if (any.hasExitTime) {
            r.object = layerPath + "/anyState";
            r.field = "hasExitTime";
            r.fail("an any-state transition has no source clip to take an exit time from");
        }
    }
    r.object = layerPath;
    // Without an entry, layer.entry stays 0 and the layer starts in its first listed state.
    if (node.contains("entry")) {
        const std::string entry = r.text(node, "entry");
        layer.entry = layer.findState(Animator::stringToHash(entry));
        if (layer.entry < 0) {
            r.fail("no state \"" + entry + "\" for the entry");
        }
    }
    return layer;
}

} // namespace

// Fills a new controller step by step; a throw discards it, so callers never receive a partly read
// one. Strings and numbers are copied out, and the document may be destroyed afterwards.
std::shared_ptr<AnimatorController> AnimatorController::parse(const nlohmann::json& document, std::string name,
                                                              const std::string& file) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::move(name);
    Reader r{file, "", ""};
    if (!document.is_object()) {
        r.fail("the controller must be a JSON object");
    }
    const nlohmann::json& parameters = r.list(document, "parameters");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const nlohmann::json& p = parameters[i];
        r.object = "parameters[" + std::to_string(i) + "]";
        if (!p.is_object()) {
            r.field.clear();
            r.fail("expected an object");
        }
        AnimatorParameter parameter = readParameter(r, p);
        // The comparison is by hash, since parameters can be looked up by id alone and two with
        // one hash could not be told apart.
        if (controller->findParameter(parameter.hash) >= 0) {
            r.field = "name";
            r.fail("duplicate parameter \"" + parameter.name + "\"");
        }
        controller->parameters_.push_back(std::move(parameter));
    }

    const nlohmann::json& layers = r.list(document, "layers");
    // Reached for an absent "layers" as well as an empty one. object still names the last
    // parameter, if there were any, and is cleared because the error belongs to the document.
    if (layers.empty()) {
        r.object.clear();
        r.field = "layers";
        r.fail("a controller needs at least one layer");
    }
    for (std::size_t l = 0; l < layers.size(); ++l) {
        controller->layers_.push_back(readLayer(r, layers[l], l, *controller));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view name) {
    // Without an engine there is neither a cache nor a content folder; nothing is logged or
    // remembered.
    if (!Engine::exists()) {
        return nullptr;
    }
    AnimatorAssets& assets = AnimatorAssets::get();
    // A hit may hold null from an earlier failure, so a corrected file is not picked up while that
    // entry remains.
    if (auto cached = assets.cache.find(name); cached != assets.cache.end()) {
        return cached->second;
    }
    std::shared_ptr<const AnimatorController> result;
    if (!safeName(name)) {
        Log::error("Animator controller name \"", name, "\" is not a plain relative name");
    } else {
        // Serves both as the path below the content folder and as the file name in errors:
        // "bosses/slime" gives "animators/bosses/slime.json".
        const std::string display = "animators/" + std::string(name) + ".json";
        try {
            const nlohmann::json document =
                ContentLoader::readJson(Engine::current().config().contentFolder / display, display);
            result = parse(document, std::string(name), display);
        } catch (const ContentError& error) {
            Log::error(error.what());
        }
    }
    // Failures are cached too, so a broken asset is reported once rather than per animator.
    assets.cache.emplace(std::string(name), result);
    return result;
}

} // namespace engine
