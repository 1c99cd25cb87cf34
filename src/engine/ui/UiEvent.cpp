/*
 * Runs UI calls that are stored as data, and reads and copies them. A call names a target object,
 * a method and optionally a component; at invocation these are looked up through the component
 * descriptors.
 */
#include "engine/ui/UiEvent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace detail {

// Only the first matching component receives the call. A missing target or method logs a warning
// and does nothing more.
void invokePersistent(const PersistentCall& call, const MethodArg& eventValue) {
    GameObject* target = call.target.get();
    if (target == nullptr) {
        Log::warning("UI call '", call.method, "': its target object is gone");
        return;
    }
    const MethodArg& argument = call.dynamic ? eventValue : call.argument;
    for (const auto& component : target->components()) {
        const ComponentDescriptor* descriptor = component->descriptor();
        // Components without a descriptor or about to be destroyed are passed over, so a later one
        // can still match.
        if (descriptor == nullptr || component->isDestroyPending()) {
            continue;
        }
        if (!call.component.empty() && descriptor->name() != call.component) {
            continue;
        }
        if (descriptor->findMethod(call.method) != nullptr) {
            ComponentRegistry::call(*component, call.method, argument);
            return;
        }
    }
    Log::warning("UI call: no component ", call.component.empty() ? std::string("") : call.component + " ", "on '",
                 target->name(), "' has a method '", call.method, "'");
}

} // namespace detail

void FieldCodec<PersistentCall>::read(const nlohmann::json& value, PersistentCall& out, FieldReadContext& context) {
    if (!value.is_object()) {
        context.fail("expected a call {\"target\", \"method\", ...}");
    }
    // Unknown keys are reported, so a misspelling such as "args" doesn't go unnoticed.
    for (const auto& [key, item] : value.items()) {
        if (key != "target" && key != "component" && key != "method" && key != "arg" && key != "dynamic") {
            context.fail("unknown key '" + key + "' in a UI call");
        }
    }
    // Checked before the reads below, because indexing a const json object requires the key to
    // exist.
    if (!value.contains("target") || !value.contains("method")) {
        context.fail("a UI call needs \"target\" and \"method\"");
    }
    FieldCodec<Ref<GameObject>>::read(value["target"], out.target, context);
    readString(value["method"], out.method, context);
    if (out.method.empty()) {
        context.fail("a UI call needs a method name");
    }
    if (value.contains("component")) {
        readString(value["component"], out.component, context);
    }
    if (value.contains("dynamic")) {
        readBool(value["dynamic"], out.dynamic, context);
    }
    // Reset first, so a missing or null "arg" leaves a default argument, not one from earlier
    // contents of out.
    out.argument = MethodArg{};
    if (value.contains("arg")) {
        const nlohmann::json& arg = value["arg"];
        // Integers are tested first because is_number also accepts them: 3 is stored as an int,
        // 3.0 as a float.
        if (arg.is_number_integer()) {
            // Read in a wider type so the range check happens before the narrowing cast.
            const auto number = arg.get<long long>();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                context.fail("a UI call argument is out of the integer range");
            }
            out.argument = static_cast<int>(number);
        } else if (arg.is_number()) {
            out.argument = arg.get<float>();
        } else if (arg.is_string()) {
            out.argument = arg.get<std::string>();
        } else if (!arg.is_null()) {
            context.fail("a UI call argument must be a number or a text");
        }
    }
}

void FieldCodec<PersistentCall>::copy(const PersistentCall& source, PersistentCall& target,
                                      const CloneContext& context) {
    target = source;
    // The target reference is copied again with the clone context; this has to follow the plain
    // assignment, which would overwrite it.
    FieldCodec<Ref<GameObject>>::copy(source.target, target.target, context);
}

} // namespace engine
