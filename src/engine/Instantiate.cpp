/*
 * Copies prefabs and live objects into a scene and passes destroy requests to the engine. Every
 * instantiate keeps one order: pick the scene, build or clone the tree, join the parent, let the
 * engine finish the build, then activate the tree. Parent and pose are thus settled before
 * activation. A destroy is handed over either at once or as an entry with a due time.
 */
#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void destroy(GameObject& object, float delaySeconds) {
    Engine& engine = Engine::current();
    // Zero or a negative delay goes straight to requestDestroy. A delayed entry holds the id, not
    // a reference, so it cannot dangle if the object goes first; at time 12 with a delay of 2.5 it
    // is due at 14.5.
    if (delaySeconds > 0.0f) {
        engine.delayedDestroys_.push_back({object.id(), detail::timeState().time + delaySeconds});
        return;
    }
    engine.requestDestroy(object);
}

void destroy(Component& component, float delaySeconds) {
    // Tested before the delay, so a delayed request for a Transform is refused too.
    if (&component == &component.gameObject().transform()) {
        Log::error("destroy: the Transform of \"", component.name(), "\" cannot be removed; destroy the object");
        return;
    }
    Engine& engine = Engine::current();
    if (delaySeconds > 0.0f) {
        engine.delayedDestroys_.push_back({component.id(), detail::timeState().time + delaySeconds});
        return;
    }
    engine.requestDestroy(component);
}

namespace {
// A child goes into its parent's scene, which need not be the active one.
int sceneFor(Transform* parent) {
    return parent != nullptr ? parent->gameObject().scene() : SceneManager::activeScene().handle;
}

void place(GameObject& root, Transform* parent) {
    if (parent != nullptr) {
        root.transform().setParent(parent, false);
    }
}
} // namespace

GameObject& instantiate(const Prefab& prefab, Transform* parent) {
    Engine& engine = Engine::current();
    const int scene = sceneFor(parent);
    GameObject* root = nullptr;
    try {
        root = &ContentLoader::buildPrefab(prefab, scene);
    } catch (const ContentError& error) {
        // Checked when loaded, so only a registry change since could land here.
        Log::error("instantiate \"", prefab.path(), "\": ", error.what());
        // The caller gets a reference, so a failed build still has to yield an object; this one is
        // named after the prefab's path.
        root = &engine.newObject(prefab.path(), scene, true);
    }
    place(*root, parent);
    engine.finishBuilt(*root, scene);
    engine.activateTree(*root);
    return *root;
}

GameObject& instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    Engine& engine = Engine::current();
    const int scene = sceneFor(parent);
    GameObject* root = nullptr;
    try {
        root = &ContentLoader::buildPrefab(prefab, scene);
    } catch (const ContentError& error) {
        Log::error("instantiate \"", prefab.path(), "\": ", error.what());
        root = &engine.newObject(prefab.path(), scene, true);
    }
    place(*root, parent);
    // Set after the parent is joined, since joining later would let the parent's own pose move the
    // root.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    engine.finishBuilt(*root, scene);
    engine.activateTree(*root);
    return *root;
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::current();
    const int scene = sceneFor(parent);
    GameObject& root = ContentLoader::cloneTree(original, scene);
    root.setName(original.name() + "(Clone)");
    // The root has no parent yet, so local values are world values: an original at local x 1 under
    // an unrotated, unscaled parent at x 10 gives a copy at x 11.
    if (parent == nullptr) {
        // Like the engine the game was made for: a copy without a parent keeps the original's world pose.
        root.transform().setLocalPosition(original.transform().position());
        root.transform().setLocalRotation(original.transform().rotation());
    }
    place(root, parent);
    engine.finishBuilt(root, scene);
    engine.activateTree(root);
    return root;
}

GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Engine& engine = Engine::current();
    const int scene = sceneFor(parent);
    GameObject& root = ContentLoader::cloneTree(original, scene);
    root.setName(original.name() + "(Clone)");
    place(root, parent);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    engine.finishBuilt(root, scene);
    engine.activateTree(root);
    return root;
}

} // namespace engine
