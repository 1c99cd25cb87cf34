#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to an animator state by type name in the controller asset; one instance per state per animator.
// Enter runs when the state is entered (at the start of a cross-fade into it), exit when it is left, update once
// per evaluation while it plays.
class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = delete;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex);

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    // Registers a behaviour type under the name controller assets use. A second registration replaces the first.
    static void registerType(std::string name, Factory factory);
    template <class T> static void registerType(std::string name) {
        registerType(std::move(name), [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
    // nullptr when no type has that name.
    [[nodiscard]] static std::unique_ptr<StateMachineBehaviour> create(std::string_view name);
};

template <class T> class StateMachineBehaviourRegistrar {
public:
    explicit StateMachineBehaviourRegistrar(std::string_view qualifiedName) {
        const std::size_t colon = qualifiedName.rfind("::");
        StateMachineBehaviour::registerType<T>(
            std::string(colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 2)));
    }
};

} // namespace engine

// Registers a behaviour under its unqualified name; put it in the type's .cpp (the same linking caveat as
// REGISTER_COMPONENT applies).
#define REGISTER_STATE_BEHAVIOUR(Type)                                                                                 \
    static const ::engine::StateMachineBehaviourRegistrar<Type> SAGEBRUSH_CONCAT(stateBehaviourRegistrar_, __LINE__) { \
#Type                                                                                                          \
    }
