/*
 * Forwards the static physics calls to the PhysicsWorld of the running engine, which holds the
 * colliders, bodies and settings. Most calls go through world(), so the first of them may create
 * that world. With no engine, queries come back empty, setters drop their value and getters answer
 * with the defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Null only when there is neither a world nor an engine. The engine is checked first because
// PhysicsWorld::current() needs one to install a new world into.
PhysicsWorld* world() {
    if (PhysicsWorld* existing = PhysicsWorld::find())
        return existing;
    return Engine::exists() ? &PhysicsWorld::current() : nullptr;
}

} // namespace

std::optional<RaycastHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           std::int32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = world();
    // On equal distances the collider enabled first wins, since a later hit must be strictly
    // nearer to replace it.
    return w != nullptr ? w->raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::int32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = world())
        w->raycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

std::optional<RaycastHit> Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                              float maxDistance, std::int32_t layerMask, QueryTriggers triggers) {
    static std::vector<RaycastHit> scratch; // main thread only; keeps the first-hit query from allocating
    PhysicsWorld* w = world();
    if (w == nullptr)
        return std::nullopt;
    w->sphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, scratch);
    if (scratch.empty())
        return std::nullopt;
    // The world sorts the hits by distance, so the front one is the nearest. It is copied out
    // before the clear, which drops the references but keeps the capacity for the next call.
    RaycastHit first = scratch.front();
    scratch.clear();
    return first;
}

std::vector<RaycastHit> Physics::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, std::int32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = world())
        w->sphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

// A negative radius counts as 0, and one that is not finite finds nothing.
std::vector<Ref<Collider>> Physics::overlapSphere(const glm::vec3& center, float radius, std::int32_t layerMask,
                                                  QueryTriggers triggers) {
    std::vector<Ref<Collider>> found;
    if (PhysicsWorld* w = world())
        w->overlapSphere(center, radius, layerMask, triggers, found);
    return found;
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    return w != nullptr ? w->gravity() : glm::vec3{0.0f, -9.81f, 0.0f};
}

void Physics::setGravity(const glm::vec3& gravity) {
    if (PhysicsWorld* w = world())
        w->setGravity(gravity);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = world();
    return w == nullptr || w->queriesHitTriggers();
}

void Physics::setQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = world())
        w->setQueriesHitTriggers(hit);
}

bool Physics::groundPlaneEnabled() {
    PhysicsWorld* w = world();
    return w == nullptr || w->groundEnabled();
}

float Physics::groundHeight() {
    PhysicsWorld* w = world();
    return w != nullptr ? w->groundHeight() : 0.0f;
}

// A height that is not finite becomes 0. Unloading a scene puts the plane back on at 0, so a
// setting does not outlive its scene.
void Physics::setGroundPlane(bool enabled, float height) {
    if (PhysicsWorld* w = world())
        w->setGround(enabled, height);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = world())
        w->ignoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = world();
    return w != nullptr && w->layerCollisionIgnored(layerA, layerB);
}

void Physics::syncTransforms() {
    // Uses find() because without a world there is no cache to mark stale, hence no reason to
    // create one.
    if (PhysicsWorld* w = PhysicsWorld::find())
        w->markDirty();
}

} // namespace engine
