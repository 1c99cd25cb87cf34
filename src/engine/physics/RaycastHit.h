#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

namespace engine {

class Transform;

// One hit of a physics query. The refs read empty once their objects are destroyed.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody; // the collider's attached body, empty for a static collider

    // The hit object's transform, nullptr once it is destroyed.
    [[nodiscard]] Transform* transform() const noexcept {
        GameObject* object = gameObject.get();
        return object != nullptr ? &object->transform() : nullptr;
    }
};

} // namespace engine
