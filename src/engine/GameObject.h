#pragma once

#include "engine/Component.h"
#include "engine/ComponentClass.h"
#include "engine/ComponentIndex.h"
#include "engine/Object.h"
#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Transform;

namespace detail {
bool findable(const Component& component, bool includeInactive) noexcept;
}

// A named node in a scene with a Transform and components. Created through GameObject::create, a scene file or
// instantiate; owned by the engine until destroyed. Anything kept across frames holds a Ref<GameObject>.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object in the active scene (under parent when given).
    static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);

    void setName(std::string name) override;
    [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool compareTag(std::string_view tag) const noexcept { return tag_ == tag; }
    // 0..31; other values are clamped with a log line.
    [[nodiscard]] int layer() const noexcept { return layer_; }
    void setLayer(int layer);

    [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const noexcept;
    // Runs Awake/OnEnable or OnDisable on the subtree inside the call; deactivation stops the subtree's routines.
    void setActive(bool active);

    [[nodiscard]] Transform& transform() const noexcept { return *transform_; }
    // Handle of the scene that owns the object (see SceneManager).
    [[nodiscard]] int scene() const noexcept { return scene_; }

    // Adds a component; on an active object its Awake and OnEnable run inside the call, Start on the next frame.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "addComponent needs a Component type");
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        attach(std::move(component), typeid(T));
        return result;
    }
    // Adds a registered component type by name; nullptr (and a log line) when unknown.
    Component* addComponent(std::string_view typeName);

    // The first component of the type, or nullptr. Valid only within the current call: store a Ref.
    // Components whose destroy is pending (applied at the end of the frame) are still found.
    template <class T> [[nodiscard]] T* getComponent() const noexcept {
        for (const auto& component : components_) {
            if (auto* match = ComponentClass::cast<T>(*component); match != nullptr) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_) {
            if (auto* match = ComponentClass::cast<T>(*component); match != nullptr) {
                result.push_back(match);
            }
        }
        return result;
    }
    // Self first, then the subtree depth-first in child order.
    template <class T> [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(findInChildren(&matches<T>, includeInactive));
    }
    template <class T> [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        collectInChildren(&matches<T>, includeInactive, found);
        return downcast<T>(found);
    }
    // Self first, then up the parent chain.
    template <class T> [[nodiscard]] T* getComponentInParent() const {
        return static_cast<T*>(findInParents(&matches<T>));
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept { return components_; }

    // Calls a registered method by name on every component that has it; false when none had it.
    bool sendMessage(std::string_view method);

    // An active object by name, or by "root/child/..." path; nullptr when none.
    [[nodiscard]] static GameObject* find(std::string_view nameOrPath);
    [[nodiscard]] static GameObject* findWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

    // Type-erased helpers behind the templates above.
    using Matcher = Component* (*)(Component*);
    [[nodiscard]] Component* findInChildren(Matcher match, bool includeInactive) const;
    void collectInChildren(Matcher match, bool includeInactive, std::vector<Component*>& out) const;
    [[nodiscard]] Component* findInParents(Matcher match) const;
    template <class T> static Component* matches(Component* component) {
        return ComponentClass::cast<T>(*component) != nullptr ? component : nullptr;
    }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class ContentLoader;
    friend class ComponentIndex;
    friend bool detail::findable(const Component& component, bool includeInactive) noexcept;

    // What a walk of the tree does once it has visited an object.
    enum class Walk {
        Down, // on to the object's children
        Past, // leave the object's children out
        Stop, // end the walk
    };
    // This object, then its subtree depth first in child order. Unless includeInactive, an object that is not active
    // in the hierarchy is left out with everything below it. True when the visitor stopped the walk.
    bool walkTree(const std::function<Walk(const GameObject&)>& visit, bool includeInactive) const;

    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> component, const std::type_info& type);
    template <class T> static std::vector<T*> downcast(const std::vector<Component*>& found) {
        std::vector<T*> result;
        result.reserve(found.size());
        for (Component* component : found) {
            result.push_back(ComponentClass::cast<T>(*component));
        }
        return result;
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool building_ = false; // still being read from content: no lifecycle, not findable
};

// Marks a root object (or the root of the given object) to survive scene loads.
void dontDestroyOnLoad(GameObject& object);

namespace detail {
void collectComponents(GameObject::Matcher match, bool includeInactive, std::vector<Component*>& out);
// The attached components of a searched type, in scene order, and whether a search may return one.
const std::vector<ComponentIndex::Entry>& componentsOfType(std::size_t slot, ComponentIndex::Cast cast);
bool findable(const Component& component, bool includeInactive) noexcept;
} // namespace detail

// Every component of the type in the loaded scenes, in creation order of their objects, then component order.
template <class T> [[nodiscard]] std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    const auto& entries = detail::componentsOfType(ComponentIndex::slot<T>(), &ComponentIndex::castTo<T>);
    std::vector<T*> result;
    result.reserve(entries.size());
    for (const ComponentIndex::Entry& entry : entries) {
        if (detail::findable(*entry.component, includeInactive)) {
            result.push_back(static_cast<T*>(entry.asType));
        }
    }
    return result;
}
template <class T> [[nodiscard]] T* findObjectOfType(bool includeInactive = false) {
    for (const ComponentIndex::Entry& entry :
         detail::componentsOfType(ComponentIndex::slot<T>(), &ComponentIndex::castTo<T>)) {
        if (detail::findable(*entry.component, includeInactive)) {
            return static_cast<T*>(entry.asType);
        }
    }
    return nullptr;
}
// The first component of the type, in the order above, that the test accepts; nullptr when none.
template <class T, class Test> [[nodiscard]] T* findFirstObjectOfType(Test&& accepts, bool includeInactive = false) {
    for (const ComponentIndex::Entry& entry :
         detail::componentsOfType(ComponentIndex::slot<T>(), &ComponentIndex::castTo<T>)) {
        if (detail::findable(*entry.component, includeInactive) && accepts(*static_cast<T*>(entry.asType))) {
            return static_cast<T*>(entry.asType);
        }
    }
    return nullptr;
}

template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

} // namespace engine
