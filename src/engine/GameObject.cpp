/*
 * Implements the scene object: its creation, active state, component list, messages and the
 * searches over objects and components. The hierarchy itself is held by the transforms, so the
 * walks up and down go through them, while the current Engine holds the objects and carries out
 * enabling and disabling. An object with building_ set records its state and registers its
 * components without enabling them, and the lookups by name and tag pass over it.
 */
#include "engine/GameObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, Transform* parent) {
    Engine& engine = Engine::current();
    GameObject& object = engine.newObject(std::move(name), engine.activeScene_.handle, false);
    if (parent != nullptr) {
        object.transform().setParent(parent, false);
    }
    return object;
}

void GameObject::setName(std::string name) {
    Object::setName(std::move(name));
}

void GameObject::setLayer(int layer) {
    // An out-of-range layer is brought to the nearest end instead of being refused: 40 becomes 31
    // and -1 becomes 0.
    if (layer < 0 || layer > 31) {
        Log::warning("layer ", layer, " of \"", name(), "\" is outside 0..31; clamped");
        layer = std::clamp(layer, 0, 31);
    }
    layer_ = layer;
}

// True only if this object and every ancestor have their own flag set. The answer is worked out on
// each call by climbing to the root, so its cost grows with depth.
bool GameObject::activeInHierarchy() const noexcept {
    for (const Transform* at = transform_; at != nullptr; at = at->parent()) {
        if (!at->gameObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    // Must be taken before the flag changes, as activeInHierarchy reads that flag. Comparing
    // before and after tells whether the effective state moved: under an inactive parent both are
    // false, and the engine is not called.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    // During building only the flag is kept; no activation is started from here.
    if (building_) {
        return;
    }
    const bool isActive = activeInHierarchy();
    if (isActive && !wasActive) {
        Engine::current().activateTree(*this);
    } else if (!isActive && wasActive) {
        Engine::current().deactivateTree(*this);
    }
}

void GameObject::attach(std::unique_ptr<Component> component, const std::type_info& type) {
    Engine& engine = Engine::current();
    Component& added = *component;
    // The owner, class, descriptor and order are filled in before registerComponent, so the engine
    // receives a component that is already wired up. The reference stays valid across the move
    // into components_, because only the pointer moves.
    added.owner_ = this;
    added.class_ = &ComponentClass::of(type);
    added.descriptor_ = added.class_->descriptor();
    // A type without a descriptor gets execution order 0.
    added.order_ = added.descriptor_ != nullptr ? added.descriptor_->executionOrder() : 0;
    components_.push_back(std::move(component));
    engine.registerComponent(added);
    // Comes last, once the component is both listed and registered. On an inactive object it is
    // only attached and registered.
    if (!building_ && activeInHierarchy()) {
        engine.enableComponent(added);
    }
}

Component* GameObject::addComponent(std::string_view typeName) {
    const ComponentDescriptor* descriptor = ComponentRegistry::instance().find(typeName);
    if (descriptor == nullptr) {
        Log::error("addComponent: no component type \"", typeName, "\"");
        return nullptr;
    }
    std::unique_ptr<Component> component = descriptor->create();
    if (!component) {
        Log::error("addComponent: \"", typeName, "\" cannot be made without arguments");
        return nullptr;
    }
    // Taken before ownership passes to attach, since the unique_ptr is empty after the move.
    Component* result = component.get();
    attach(std::move(component), typeid(*result));
    return result;
}

// Returns true only when the visitor asked to stop. This object is visited first, then its
// descendants depth first, each parent before its children.
bool GameObject::walkTree(const std::function<Walk(const GameObject&)>& visit, bool includeInactive) const {
    // The ancestors are checked once, here. Below this point each child's own flag is enough,
    // because its parent was reached only by being active.
    if (!includeInactive && !activeInHierarchy()) {
        return false;
    }
    // A stack rather than recursion: a deep authored hierarchy must not exhaust the call stack.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        const Walk next = visit(*object);
        if (next == Walk::Stop) {
            return true;
        }
        // Skips everything below this object, while its siblings already on the stack are still
        // visited.
        if (next == Walk::Past) {
            continue;
        }
        const std::vector<Transform*>& children = object->transform_->children();
        // Pushed in reverse so that the first child is popped first. With children A and B, B goes
        // in before A, and A's whole subtree is visited before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const GameObject& below = (*child)->gameObject();
            if (includeInactive || below.activeSelf_) {
                stack.push_back(&below);
            }
        }
    }
    return false;
}

// The object's own components are tried first, then those below it in walk order; the first match
// ends the walk.
Component* GameObject::findInChildren(Matcher match, bool includeInactive) const {
    Component* result = nullptr;
    walkTree(
        [&](const GameObject& object) {
            for (const auto& component : object.components_) {
                if (Component* found = match(component.get())) {
                    result = found;
                    return Walk::Stop;
                }
            }
            return Walk::Down;
        },
        includeInactive);
    return result;
}

// Appends to out without clearing it, so results of several calls can be gathered in one list.
void GameObject::collectInChildren(Matcher match, bool includeInactive, std::vector<Component*>& out) const {
    walkTree(
        [&](const GameObject& object) {
            for (const auto& component : object.components_) {
                if (Component* found = match(component.get())) {
                    out.push_back(found);
                }
            }
            return Walk::Down;
        },
        includeInactive);
}

// Starts at this object, not at its parent, and pays no regard to whether the objects are active.
Component* GameObject::findInParents(Matcher match) const {
    for (const Transform* at = transform_; at != nullptr; at = at->parent()) {
        for (const auto& component : at->gameObject().components_) {
            if (Component* found = match(component.get())) {
                return found;
            }
        }
    }
    return nullptr;
}

bool GameObject::sendMessage(std::string_view method) {
    // Targets are gathered before any call, because a called method may add or remove components
    // and upset a loop over components_. Each Ref is read again just before its call, and one that
    // has become null is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& component : components_) {
        if (component->descriptor() != nullptr && component->descriptor()->findMethod(method) != nullptr) {
            targets.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& target : targets) {
        if (Component* component = target.get()) {
            ComponentRegistry::call(*component, method);
        }
    }
    // Tells whether some component had the method when the message was sent, even if it was gone
    // by the time its turn came.
    return !targets.empty();
}

namespace {
// Every live object in creation order, read in place: a search by name or tag copies nothing.
template <class Visit>
GameObject* firstLiveObject(const std::vector<std::unique_ptr<GameObject>>& objects, Visit&& accepts) {
    // The list is iterated directly, so accepts must not create or remove objects. Empty slots and
    // objects no longer alive are passed over before it is asked.
    for (const auto& object : objects) {
        if (object && object->isAlive() && accepts(*object)) {
            return object.get();
        }
    }
    return nullptr;
}
} // namespace

GameObject* GameObject::find(std::string_view nameOrPath) {
    const auto& objects = Engine::current().objects_;
    const std::size_t slash = nameOrPath.find('/');
    // Splits at the first slash only: "Level/human/bandit" looks for a root named "Level" and
    // hands "human/bandit" to that root's transform.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        GameObject* result = nullptr;
        // The returned object is ignored, as it would be the root; the descendant that was asked
        // for is kept in result.
        firstLiveObject(objects, [&](const GameObject& object) {
            if (object.building_ || object.transform().parent() != nullptr || object.name() != rootName) {
                return false;
            }
            const Transform* found = object.transform().find(rest);
            // If the rest of the path is missing or inactive under this root, the search goes on
            // to later roots of the same name.
            if (found != nullptr && found->gameObject().activeInHierarchy()) {
                result = &found->gameObject();
                return true;
            }
            return false;
        });
        return result;
    }
    // Without a slash, an object at any depth can match, not just a root.
    return firstLiveObject(objects, [&](const GameObject& object) {
        return !object.building_ && object.name() == nameOrPath && object.activeInHierarchy();
    });
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    return firstLiveObject(Engine::current().objects_, [&](const GameObject& object) {
        return !object.building_ && object.tag_ == tag && object.activeInHierarchy();
    });
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> result;
    firstLiveObject(Engine::current().objects_, [&](GameObject& object) {
        if (!object.building_ && object.tag_ == tag && object.activeInHierarchy()) {
            result.push_back(&object);
        }
        // Refusing every object keeps the scan going to the end, so all matches are collected.
        return false;
    });
    return result;
}

void dontDestroyOnLoad(GameObject& object) {
    // Persistence is applied to a whole tree, so a child brings its root and everything under it
    // along; the warning does not stop the move.
    Transform& root = object.transform().root();
    if (&root != &object.transform()) {
        Log::warning("dontDestroyOnLoad: \"", object.name(), "\" is not a root; its root \"", root.name(),
                     "\" persists");
    }
    Engine::current().setSceneRecursive(root.gameObject(), SceneManager::persistentScene);
}

namespace detail {
// Appends matches from every scene object the engine lists, testing activity once per object
// before looking at its components.
void collectComponents(GameObject::Matcher match, bool includeInactive, std::vector<Component*>& out) {
    for (GameObject* object : Engine::current().allObjects()) {
        if (!includeInactive && !object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (Component* found = match(component.get())) {
                out.push_back(found);
            }
        }
    }
}

const std::vector<ComponentIndex::Entry>& componentsOfType(std::size_t slot, ComponentIndex::Cast cast) {
    return Engine::current().componentsOfType(slot, cast);
}

bool findable(const Component& component, bool includeInactive) noexcept {
    const GameObject& owner = component.gameObject();
    // includeInactive lifts only the activity test; an owner being built or no longer alive is
    // refused either way. The climb through the ancestors comes last, so it runs only when the
    // cheaper tests leave the answer open.
    return !owner.building_ && owner.isAlive() && (includeInactive || owner.activeInHierarchy());
}
} // namespace detail

} // namespace engine
