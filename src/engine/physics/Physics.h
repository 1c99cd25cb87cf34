#pragma once

#include "engine/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers() (true by default).
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// The physics queries and settings of the current engine.
//
// Queries see only enabled colliders on active objects whose layer is in the mask. A ray that starts inside a
// collider does not hit it. Directions need not be unit length (zero ones find nothing); distances are in world
// units along them. Queries use the colliders as they stood at the start of the current frame phase (a physics
// step, the Updates, the LateUpdates, ...): moves made since are seen from the next phase on, or at once after
// syncTransforms().
class Physics {
public:
    static constexpr std::int32_t DefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
    static constexpr std::int32_t AllLayers = LayerMask::kEverything;
    static constexpr std::int32_t IgnoreRaycastLayer = LayerMask::kIgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit. Does not allocate.
    [[nodiscard]] static std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                           float maxDistance = Infinity,
                                                           std::int32_t layerMask = DefaultRaycastLayers,
                                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray enters, one hit each, sorted by distance, nearest first (ties in registration
    // order). The engine the game was first made for returned them in no particular order; sorting only makes
    // callers that took "the order the query returns" deterministic.
    [[nodiscard]] static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                            float maxDistance = Infinity,
                                                            std::int32_t layerMask = DefaultRaycastLayers,
                                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    // A sphere of the radius swept from origin along direction. Colliders it already overlaps at the start are
    // hit at distance 0, with the normal facing back along the sweep and the point the collider's closest
    // point to the start centre (the centre itself when it is inside).
    [[nodiscard]] static std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius,
                                                              const glm::vec3& direction, float maxDistance = Infinity,
                                                              std::int32_t layerMask = DefaultRaycastLayers,
                                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the sweep touches, sorted by distance like raycastAll (start overlaps first, at 0).
    [[nodiscard]] static std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius,
                                                               const glm::vec3& direction, float maxDistance = Infinity,
                                                               std::int32_t layerMask = DefaultRaycastLayers,
                                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider touching or inside the sphere, in registration order (the order they were enabled).
    [[nodiscard]] static std::vector<Ref<Collider>> overlapSphere(const glm::vec3& center, float radius,
                                                                  std::int32_t layerMask = AllLayers,
                                                                  QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Default (0, -9.81, 0).
    [[nodiscard]] static glm::vec3 gravity();
    static void setGravity(const glm::vec3& gravity);
    [[nodiscard]] static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    // A plane that bodies land on (no collider of its own, queries do not see it). On at y = 0 in every
    // freshly loaded scene; a scene that has no ground turns it off.
    [[nodiscard]] static bool groundPlaneEnabled();
    [[nodiscard]] static float groundHeight();
    static void setGroundPlane(bool enabled, float height = 0.0f);
    // The layer collision matrix (every pair interacts by default): ignored pairs raise no trigger contacts.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] static bool getIgnoreLayerCollision(int layerA, int layerB);
    // Makes the next query see every transform change made so far.
    static void syncTransforms();
};

} // namespace engine
