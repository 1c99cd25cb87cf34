#pragma once

#include "engine/EngineSystem.h"
#include "engine/ObjectRegistry.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class Transform;

// The physics of one engine: registered colliders and bodies, the per-phase cache of world shapes, the body
// integration and the trigger contacts. Game code uses the Physics facade; colliders and bodies register
// themselves while they are enabled and active.
//
// Each physics step (after the step's FixedUpdates): pending moves and integration of every dynamic body
// (parents before children), landing on the ground plane, then the trigger pass.
//
// Triggers: a pair is a trigger collider and any other collider (trigger or not) where at least one of the two
// has an attached rigid body (kinematic counts) and they are not parts of the same body; the layer collision
// matrix applies. A pair raises enter on the first step it overlaps, stay on every later step while it does,
// and exit on the first step it no longer does. Each step delivers its exits, then its enters, then its stays,
// each in the order the trigger colliders were enabled. Both sides hear it: the components of the trigger's
// object get OnTriggerX(other) and those of the other's object OnTriggerX(trigger); when a collider's body sits
// on a parent object, that object's components hear it too. Disabled components are called as well; objects
// that are inactive by the time of the call are not.
//
// A collider that is disabled, deactivated or destroyed while inside a trigger leaves the pair silently: no exit
// is raised, and when it is enabled or active again while still inside, the next step raises a fresh enter.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the current engine, added to it on first use.
    [[nodiscard]] static PhysicsWorld& current();
    // The world of the current engine, or nullptr when none has been made (no engine, or nothing used physics).
    [[nodiscard]] static PhysicsWorld* find() noexcept { return active_; }
    // Adds the world to an engine up front (so it is not added while the engine walks its systems).
    static PhysicsWorld& install(Engine& engine);
    // Registers the collider and body types with the component registry (each .cpp also does so when linked).
    static void registerComponents();

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider) noexcept;
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body) noexcept;
    // Something may have moved or changed shape: the next query refreshes the cache entries whose transform or
    // shape changed since they were made. Colliders coming and going add or drop only their own entries; a body
    // coming or going, or a new parent, makes only the colliders it may carry look for their body again.
    void markDirty() noexcept { dirty_ = true; }

    [[nodiscard]] std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, std::int32_t layerMask, QueryTriggers triggers);
    void raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::int32_t layerMask,
                    QueryTriggers triggers, std::vector<RaycastHit>& out);
    void sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                       std::int32_t layerMask, QueryTriggers triggers, std::vector<RaycastHit>& out);
    void overlapSphere(const glm::vec3& center, float radius, std::int32_t layerMask, QueryTriggers triggers,
                       std::vector<Ref<Collider>>& out);

    // One physics step of the given length: integration, then triggers.
    void simulate(float dt);

    [[nodiscard]] glm::vec3 gravity() const noexcept { return gravity_; }
    void setGravity(const glm::vec3& gravity) noexcept { gravity_ = gravity; }
    [[nodiscard]] bool queriesHitTriggers() const noexcept { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) noexcept { queriesHitTriggers_ = hit; }
    [[nodiscard]] bool groundEnabled() const noexcept { return groundEnabled_; }
    [[nodiscard]] float groundHeight() const noexcept { return groundHeight_; }
    void setGround(bool enabled, float height) noexcept;
    // The layer collision matrix: ignored layer pairs raise no trigger contacts.
    void ignoreLayerCollision(int a, int b, bool ignore) noexcept;
    [[nodiscard]] bool layerCollisionIgnored(int a, int b) const noexcept;

    void frameBegin() override { markDirty(); }
    void physicsStep(float dt) override { simulate(dt); }
    void input() override { markDirty(); }
    void tweens() override { markDirty(); }
    void endOfFrame() override { markDirty(); }
    void sceneUnloading(int scene) override;

private:
    struct Entry {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr; // kept until a body comes or goes above the collider or its transform is reparented
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0; // the transform's world stamp the shape was computed at
        WorldShape shape;
        ObjectId id;
        int layer = 0;
        bool trigger = false;
        bool bodyKnown = false; // false: body is looked up by the next query
    };
    // What the broad phase reads, beside entries_ and small, so a query walks one dense array.
    struct Broad {
        glm::vec3 lo;
        std::uint32_t layerBit;
        glm::vec3 hi;
        std::uint32_t trigger;
    };
    struct PairKey {
        ObjectId trigger;
        ObjectId other;
        friend bool operator==(const PairKey&, const PairKey&) noexcept = default;
    };
    [[nodiscard]] static bool keyBefore(const PairKey& a, const PairKey& b) noexcept;
    struct Contact {
        PairKey key;
        Collider* trigger = nullptr; // valid while both stay registered: removal drops the contact
        Collider* other = nullptr;
    };
    enum class ContactEvent { Enter, Stay, Exit };
    struct PendingEvent {
        ContactEvent kind;
        ObjectId trigger;
        ObjectId other;
    };

    void ensureCache();
    static void findBody(Entry& entry);
    void refreshShape(Entry& entry, std::size_t index);
    // Whether the collider moved, changed its size, trigger flag or layer since its shape was copied.
    [[nodiscard]] static bool shapeOutdated(const Entry& entry) noexcept;
    void integrate(float dt);
    struct StepPose {
        glm::vec3 position;
        glm::quat rotation;
        bool moved = false;
    };
    [[nodiscard]] StepPose advance(Rigidbody& body, float dt);
    void compactBodies();
    void landOnGround(Rigidbody& body, const std::vector<const Collider*>& solids, float dt);
    void updateTriggers();
    void deliver(const PendingEvent& event);
    [[nodiscard]] bool hitsTriggers(QueryTriggers triggers) const noexcept;
    static Broad broadOf(const Entry& entry) noexcept;

    static PhysicsWorld* active_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Entry> entries_; // by collider slot, in the order the colliders were enabled
    std::vector<Broad> broad_;   // beside entries_, small, so a query walks one dense array
    bool dirty_ = true;
    std::uint64_t hierarchySeen_ = 0;
    bool bodiesHaveHoles_ = false;

    std::vector<Contact> contacts_; // the contacts of the last trigger pass
    std::vector<Contact> nextContacts_;
    // The last pass's contacts by key (and then by their place in contacts_), looked up by halving: a step keeps
    // few contacts, and a table of nodes cost an allocation for each of them every step.
    std::vector<std::pair<PairKey, std::size_t>> previous_;
    std::vector<std::uint8_t> stillTouching_;
    std::vector<std::uint32_t> sweepOrder_; // entry indices, by left edge as of the last trigger pass
    std::size_t sweepJoined_ = 0;           // entries added to the end of sweepOrder_ since then
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates_; // (trigger, other) entry indices
    std::vector<PendingEvent> events_;
    std::vector<PendingEvent> stays_;
    std::vector<PendingEvent> enters_;
    std::vector<Rigidbody*> stepOrder_;
    std::vector<std::pair<int, Rigidbody*>> stepDepths_;
    std::vector<StepPose> stepPoses_;
    std::vector<std::vector<const Collider*>> bodyColliders_; // by body slot: its solid colliders

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    bool groundEnabled_ = true;
    float groundHeight_ = 0.0f;
    std::array<std::uint32_t, 32> ignoredLayers_{}; // bit b of [a]: layers a and b do not interact
};

} // namespace engine
