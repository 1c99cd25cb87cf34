#pragma once

#include "engine/Object.h"
#include "engine/ObjectRegistry.h"

#include <cassert>
#include <type_traits>

namespace engine {

// Weak, generation-checked handle to an Object subclass. Resolve it when used; it reads empty once the
// object's destroy has been applied (never dangles).
template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T& object) noexcept : id_(static_cast<const Object&>(object).id()) {}
    Ref(T* object) noexcept : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
    noexcept : id_(other.id()) {}

    [[nodiscard]] T* get() const noexcept {
        Object* object = ObjectRegistry::resolve(id_);
        if (object == nullptr || !object->isAlive()) {
            return nullptr;
        }
        return static_cast<T*>(object);
    }
    explicit operator bool() const noexcept { return get() != nullptr; }
    T* operator->() const noexcept {
        T* object = get();
        assert(object != nullptr && "Ref used after its object was destroyed");
        return object;
    }
    T& operator*() const noexcept { return *operator->(); }

    // Ref to the same object as another type, empty when it is not one.
    template <class U> [[nodiscard]] Ref<U> as() const noexcept { return Ref<U>(dynamic_cast<U*>(get())); }

    void reset() noexcept { id_ = {}; }
    [[nodiscard]] ObjectId id() const noexcept { return id_; }

    // Identity comparison: two refs to the same (possibly destroyed) object are equal.
    template <class U> bool operator==(const Ref<U>& other) const noexcept { return id_ == other.id(); }
    bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

private:
    ObjectId id_;
};

} // namespace engine

template <class T> struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept { return std::hash<engine::ObjectId>{}(ref.id()); }
};
