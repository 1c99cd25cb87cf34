#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

// A call wired in a scene: a method by name on a component of the target object, with a fixed argument, or
// (dynamic) with the event's own value. Authored as
//   {"target": "Canvas/Settings", "component": "MainUI", "method": "openSettings", "arg": 1, "dynamic": false}
// "component" may be left out: the first component of the target that has the method is called.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    MethodArg argument;
    bool dynamic = false;
};

namespace detail {
// Calls one authored entry; a gone target or an unknown method is logged and skipped.
void invokePersistent(const PersistentCall& call, const MethodArg& eventValue);

// The value an authored dynamic call receives: bool as 0/1, int, float, text; nothing for other events.
inline MethodArg eventValueOf() {
    return {};
}
inline MethodArg eventValueOf(bool value) {
    return value ? 1 : 0;
}
inline MethodArg eventValueOf(int value) {
    return value;
}
inline MethodArg eventValueOf(float value) {
    return value;
}
inline MethodArg eventValueOf(const std::string& value) {
    return value;
}
template <class T> MethodArg eventValueOf(const T&) {
    return {};
}
template <class A, class B, class... Rest> MethodArg eventValueOf(const A&, const B&, const Rest&...) {
    return {};
}
} // namespace detail

// The listener list of a UI control (a click, a changed value). Authored calls run first, then listeners added in
// code, in the order they were added. Listeners may be added or removed while the event is invoked.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    Connection addListener(Listener listener) { return listeners_.connect(std::move(listener)); }
    void removeListener(Connection connection) noexcept { listeners_.disconnect(connection); }
    // Empties the list, the authored calls included: the game replaces whole click lists, then adds one listener.
    void removeAllListeners() noexcept {
        listeners_.clear();
        calls_.clear();
    }

    void invoke(Args... args) const {
        if (!calls_.empty()) {
            // A copy: an authored call may rewire this very list.
            const std::vector<PersistentCall> calls = calls_;
            const MethodArg value = detail::eventValueOf(args...);
            for (const PersistentCall& call : calls) {
                detail::invokePersistent(call, value);
            }
        }
        listeners_.raise(args...);
    }

    [[nodiscard]] std::size_t listenerCount() const noexcept { return listeners_.size() + calls_.size(); }
    [[nodiscard]] const std::vector<PersistentCall>& persistentCalls() const noexcept { return calls_; }
    void addPersistentCall(PersistentCall call) { calls_.push_back(std::move(call)); }

private:
    friend struct FieldCodec<UiEvent>;
    std::vector<PersistentCall> calls_;
    Event<Args...> listeners_;
};

template <> struct FieldCodec<PersistentCall> {
    static void read(const nlohmann::json& value, PersistentCall& out, FieldReadContext& context);
    static void copy(const PersistentCall& source, PersistentCall& target, const CloneContext& context);
};

// Authored as an array of calls; a clone copies the calls (not the listeners added in code).
template <class... Args> struct FieldCodec<UiEvent<Args...>> {
    static void read(const nlohmann::json& value, UiEvent<Args...>& out, FieldReadContext& context) {
        FieldCodec<std::vector<PersistentCall>>::read(value, out.calls_, context);
    }
    static void copy(const UiEvent<Args...>& source, UiEvent<Args...>& target, const CloneContext& context) {
        FieldCodec<std::vector<PersistentCall>>::copy(source.calls_, target.calls_, context);
    }
};

} // namespace engine
