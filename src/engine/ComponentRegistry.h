/*
 * Turns typed data members and member functions into callables on a plain Component, so that
 * loading, cloning and calls by name work without knowing the class. A static ComponentRegistrar
 * calls add<T> during static initialization; add<T> fetches the descriptor, sets the factory and
 * order, and then lets the type's describe fill in fields and methods. The stored lambdas cast
 * down with static_cast, so a descriptor may be applied only to components of the type it was made
 * for.
 */
#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

// Argument of a method called by name (buttons, animation events, invoke).
using MethodArg = std::variant<std::monostate, int, float, std::string>;

// Both callables take the component as its base class. read fills the member from a JSON value;
// copy takes it from another component of the same class, with a context whose map leads from
// source ids to their copies.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldReadContext&)> read;
    std::function<void(const Component&, Component&, const CloneContext&)> copy;
};

// Set by whichever overload of method() was chosen. It informs callers: the stored call does not
// check it but converts through argAs.
enum class MethodArgKind { None, Int, Float, String };

struct MethodInfo {
    std::string name;
    MethodArgKind argKind = MethodArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

// Everything the engine knows about one component type: name, factory, authored fields, methods callable by
// name and execution order (lower runs first; default 0).
class ComponentDescriptor {
public:
    ComponentDescriptor(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    // The pointer to member is captured by value and nothing checks the cast at run time, so C has
    // to be the described class or a base of it. Returning the descriptor allows chains of field
    // and method calls.
    template <class C, class M> ComponentDescriptor& field(std::string name, M C::*member) {
        fields_.push_back({std::move(name),
                           [member](Component& component, const nlohmann::json& value, FieldReadContext& context) {
                               FieldCodec<M>::read(value, static_cast<C&>(component).*member, context);
                           },
                           [member](const Component& source, Component& target, const CloneContext& context) {
                               FieldCodec<M>::copy(static_cast<const C&>(source).*member,
                                                   static_cast<C&>(target).*member, context);
                           }});
        return *this;
    }

    // The argument is ignored, so a caller may pass one of any kind.
    template <class C> ComponentDescriptor& method(std::string name, void (C::*fn)()) {
        methods_.push_back({std::move(name), MethodArgKind::None,
                            [fn](Component& component, const MethodArg&) { (static_cast<C&>(component).*fn)(); }});
        return *this;
    }
    template <class C> ComponentDescriptor& method(std::string name, void (C::*fn)(int)) {
        methods_.push_back({std::move(name), MethodArgKind::Int, [fn](Component& component, const MethodArg& arg) {
                                (static_cast<C&>(component).*fn)(argAs<int>(arg));
                            }});
        return *this;
    }
    template <class C> ComponentDescriptor& method(std::string name, void (C::*fn)(float)) {
        methods_.push_back({std::move(name), MethodArgKind::Float, [fn](Component& component, const MethodArg& arg) {
                                (static_cast<C&>(component).*fn)(argAs<float>(arg));
                            }});
        return *this;
    }
    template <class C> ComponentDescriptor& method(std::string name, void (C::*fn)(const std::string&)) {
        methods_.push_back({std::move(name), MethodArgKind::String, [fn](Component& component, const MethodArg& arg) {
                                (static_cast<C&>(component).*fn)(argAs<std::string>(arg));
                            }});
        return *this;
    }
    // A function taking its string by value has another pointer type than one taking a const
    // reference, hence a second overload with the same kind.
    template <class C> ComponentDescriptor& method(std::string name, void (C::*fn)(std::string)) {
        methods_.push_back({std::move(name), MethodArgKind::String, [fn](Component& component, const MethodArg& arg) {
                                (static_cast<C&>(component).*fn)(argAs<std::string>(arg));
                            }});
        return *this;
    }

    // A call from within describe wins over T::executionOrder, which add<T> has applied by then.
    ComponentDescriptor& executionOrder(int order) noexcept {
        order_ = order;
        return *this;
    }

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] std::type_index type() const noexcept { return type_; }
    [[nodiscard]] int executionOrder() const noexcept { return order_; }
    [[nodiscard]] const std::vector<FieldInfo>& fields() const noexcept { return fields_; }
    [[nodiscard]] const std::vector<MethodInfo>& methods() const noexcept { return methods_; }
    // Null when there is no such field. The pointer leads into the vector, so it ends when a field
    // is added or the type is registered again.
    [[nodiscard]] const FieldInfo* findField(std::string_view name) const noexcept;
    [[nodiscard]] const MethodInfo* findMethod(std::string_view name) const noexcept;
    // Null for a type that add<T> gave no factory because it has no default constructor.
    [[nodiscard]] std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }

private:
    friend class ComponentRegistry;
    // Takes the exact alternative first; the one conversion is int to float, so 3 reaches a float
    // method as 3.0f. Everything else gives A{}: a float 2.5f or no argument reaches an int method
    // as 0, and a string method gets an empty string.
    template <class A> static A argAs(const MethodArg& arg) {
        if (const A* value = std::get_if<A>(&arg)) {
            return *value;
        }
        if constexpr (std::is_same_v<A, float>) {
            if (const int* value = std::get_if<int>(&arg)) {
                return static_cast<float>(*value);
            }
        }
        return A{};
    }

    std::string name_;
    std::type_index type_;
    int order_ = 0;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    std::function<std::unique_ptr<Component>()> factory_;
};

// One registry for the process. A type registers once, usually with REGISTER_COMPONENT in its .cpp; it may
// provide `static void describe(ComponentDescriptor&)` and/or `static constexpr int executionOrder`.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class T> ComponentDescriptor& add(std::string name) {
        ComponentDescriptor& descriptor = addDescriptor(std::move(name), typeid(T));
        if constexpr (std::is_default_constructible_v<T>) {
            descriptor.factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        if constexpr (requires { T::executionOrder; }) {
            descriptor.order_ = T::executionOrder;
        }
        // Runs last, so describe can override what was set above. An inherited describe satisfies
        // the test too, and then registers the base's fields for T.
        if constexpr (requires(ComponentDescriptor & d) { T::describe(d); }) {
            T::describe(descriptor);
        }
        return descriptor;
    }

    [[nodiscard]] const ComponentDescriptor* find(std::string_view name) const noexcept;
    [[nodiscard]] const ComponentDescriptor* find(std::type_index type) const noexcept;
    [[nodiscard]] std::vector<const ComponentDescriptor*> all() const;

    // Calls a registered method; false (and a log line) when the type has no such method.
    static bool call(Component& component, std::string_view method, const MethodArg& arg = {});

private:
    ComponentRegistry() = default;
    ComponentDescriptor& addDescriptor(std::string name, std::type_index type);
    void rebuildNames();
    // Held by pointer so that growth of the vector moves no descriptor; byName_ and template plans
    // keep their addresses.
    std::vector<std::unique_ptr<ComponentDescriptor>> descriptors_;
    // std::less<> lets find search with a string_view without building a string.
    std::map<std::string, ComponentDescriptor*, std::less<>> byName_; // the latest registered under each name
};

template <class T> class ComponentRegistrar {
public:
    explicit ComponentRegistrar(std::string_view qualifiedName) {
        // The last "::" ends the qualifier: in "game::ui::Button" it is at 8, and the text from 10
        // on is "Button". A name without one is taken whole.
        const std::size_t colon = qualifiedName.rfind("::");
        ComponentRegistry::instance().add<T>(
            std::string(colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 2)));
    }
};

} // namespace engine

#define SAGEBRUSH_CONCAT_INNER(a, b) a##b
#define SAGEBRUSH_CONCAT(a, b) SAGEBRUSH_CONCAT_INNER(a, b)
// Registers a component type under its unqualified name. Put it in the type's .cpp at namespace scope.
// Static libraries drop object files nothing refers to: link the library whole, or call
// ComponentRegistry::instance().add<T>("Name") from a registration function instead.
#define REGISTER_COMPONENT(Type)                                                                                       \
    static const ::engine::ComponentRegistrar<Type> SAGEBRUSH_CONCAT(componentRegistrar_, __LINE__) {                  \
#Type                                                                                                          \
    }
