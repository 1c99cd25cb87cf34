#include "engine/physics/PhysicsWorld.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kGroundFriction = 0.6f;    // horizontal speed lost per second is this times gravity
constexpr float kGroundSpinDamping = 5.0f; // a body on the ground stops turning within a fraction of a second
// Beyond this many colliders enabled since the last trigger pass, sorting the sweep order whole beats inserting.
constexpr std::size_t kSweepNewcomersSortedByInsertion = 16;

glm::vec3 inverseDirection(const glm::vec3& dir) noexcept {
    glm::vec3 inv;
    for (int i = 0; i < 3; ++i)
        inv[i] = dir[i] == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / dir[i];
    return inv;
}

int depthOf(const Transform& t) noexcept {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent())
        ++depth;
    return depth;
}

template <class T> T* resolveAs(ObjectId id) noexcept {
    Object* object = ObjectRegistry::resolve(id);
    if (object == nullptr || !object->isAlive())
        return nullptr;
    return dynamic_cast<T*>(object);
}

RaycastHit makeHit(const ShapeHit& hit, Collider& collider, Rigidbody* body) {
    return RaycastHit{
        hit.point,           hit.normal, hit.distance, Ref<Collider>(collider), Ref<GameObject>(collider.gameObject()),
        Ref<Rigidbody>(body)};
}

bool boxesTouch(const glm::vec3& loA, const glm::vec3& hiA, const glm::vec3& loB, const glm::vec3& hiB) noexcept {
    return loA.x <= hiB.x && loB.x <= hiA.x && loA.y <= hiB.y && loB.y <= hiA.y && loA.z <= hiB.z && loB.z <= hiA.z;
}

void sortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

} // namespace

PhysicsWorld* PhysicsWorld::active_ = nullptr;

PhysicsWorld::PhysicsWorld() {
    assert(active_ == nullptr && "one physics world per engine, one engine at a time");
    active_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (const Entry& entry : entries_)
        entry.collider->slot_ = -1;
    for (Rigidbody* body : bodies_)
        if (body != nullptr)
            body->slot_ = -1;
    if (active_ == this)
        active_ = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    if (active_ != nullptr)
        return *active_;
    return install(Engine::current());
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    if (active_ != nullptr)
        return *active_;
    if (!engine.inFrame())
        return engine.addSystem(std::make_unique<PhysicsWorld>());
    // Mid-frame the engine may be walking its systems, so the world joins them at the start of the next frame
    // (it works for registration and queries straight away). Should the engine end first, the queued work,
    // and the world with it, go with the engine's dispatcher.
    auto holder = std::make_shared<std::unique_ptr<PhysicsWorld>>(std::make_unique<PhysicsWorld>());
    PhysicsWorld& world = **holder;
    engine.dispatcher().post([holder, &engine] {
        if (*holder)
            engine.addSystem(std::move(*holder));
    });
    return world;
}

void PhysicsWorld::registerComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<SphereCollider>("SphereCollider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<Rigidbody>("Rigidbody");
}

bool PhysicsWorld::keyBefore(const PairKey& a, const PairKey& b) noexcept {
    const auto wide = [](ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; };
    const std::uint64_t ta = wide(a.trigger);
    const std::uint64_t tb = wide(b.trigger);
    return ta != tb ? ta < tb : wide(a.other) < wide(b.other);
}

// The entries stay in the order the colliders were enabled (queries and trigger events go by it), so a collider
// joins at the end and one leaving closes its gap; the shape and the body of a new entry are found by the next
// query, when the object has been set up.
void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.slot_ >= 0)
        return;
    const auto index = static_cast<std::uint32_t>(entries_.size());
    Entry entry;
    entry.collider = &collider;
    entry.transform = &collider.transform();
    entry.id = collider.id();
    entries_.push_back(entry);
    broad_.push_back(Broad{glm::vec3{0.0f}, 0u, glm::vec3{0.0f}, 0u});
    sweepOrder_.push_back(index);
    ++sweepJoined_;
    collider.slot_ = static_cast<int>(index);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& collider) noexcept {
    if (collider.slot_ < 0)
        return;
    const auto index = static_cast<std::uint32_t>(collider.slot_);
    entries_.erase(entries_.begin() + index);
    broad_.erase(broad_.begin() + index);
    for (std::size_t i = index; i < entries_.size(); ++i)
        entries_[i].collider->slot_ = static_cast<int>(i);
    std::erase(sweepOrder_, index);
    for (std::uint32_t& at : sweepOrder_)
        if (at > index)
            --at;
    collider.slot_ = -1;
    dirty_ = true;
    // Leaving silently: no exit now, a fresh enter if it comes back inside.
    std::erase_if(contacts_, [&collider](const Contact& c) { return c.trigger == &collider || c.other == &collider; });
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.slot_ >= 0)
        return;
    body.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    dirty_ = true;
    // The colliders on the body's object and below it may ride on it now.
    const Transform& top = body.transform();
    for (Entry& entry : entries_)
        for (const Transform* at = entry.transform; at != nullptr; at = at->parent())
            if (at == &top) {
                entry.bodyKnown = false;
                break;
            }
}

void PhysicsWorld::removeBody(Rigidbody& body) noexcept {
    if (body.slot_ < 0)
        return;
    bodies_[static_cast<std::size_t>(body.slot_)] = nullptr;
    body.slot_ = -1;
    bodiesHaveHoles_ = true;
    dirty_ = true;
    // Its colliders become static, or ride on a body further up: never on this one, which may be on its way out.
    for (Entry& entry : entries_)
        if (entry.body == &body) {
            entry.body = nullptr;
            entry.bodyKnown = false;
        }
}

void PhysicsWorld::setGround(bool enabled, float height) noexcept {
    groundEnabled_ = enabled;
    groundHeight_ = std::isfinite(height) ? height : 0.0f;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) noexcept {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return;
    const auto set = [ignore](std::uint32_t& row, int bit) {
        if (ignore)
            row |= 1u << bit;
        else
            row &= ~(1u << bit);
    };
    set(ignoredLayers_[static_cast<std::size_t>(a)], b);
    set(ignoredLayers_[static_cast<std::size_t>(b)], a);
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const noexcept {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return false;
    return (ignoredLayers_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::sceneUnloading(int scene) {
    (void)scene;
    setGround(true, 0.0f);
}

void PhysicsWorld::ensureCache() {
    if (!dirty_)
        return;
    // A new parent stales the world values of the whole subtree it moves, so after one only the entries whose
    // transform changed can have come under another body.
    const bool reparented = hierarchySeen_ != Transform::hierarchyVersion();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        const bool outdated = shapeOutdated(entry);
        if (!entry.bodyKnown || (reparented && outdated))
            findBody(entry);
        if (outdated)
            refreshShape(entry, i);
    }
    hierarchySeen_ = Transform::hierarchyVersion();
    dirty_ = false;
}

void PhysicsWorld::findBody(Entry& entry) {
    entry.body = entry.collider->attachedRigidbody();
    if (entry.body != nullptr && entry.body->slot_ < 0)
        entry.body = nullptr; // a body that is not simulated makes the collider static
    entry.bodyKnown = true;
}

void PhysicsWorld::refreshShape(Entry& entry, std::size_t index) {
    Collider& collider = *entry.collider;
    entry.shape = collider.worldShape();
    entry.stamp = entry.transform->worldStamp();
    entry.layer = collider.gameObject().layer();
    entry.trigger = collider.isTrigger();
    collider.shapeStale_ = false;
    broad_[index] = broadOf(entry);
}

bool PhysicsWorld::shapeOutdated(const Entry& entry) noexcept {
    const std::uint64_t stamp = entry.transform->worldStamp();
    return stamp == 0 || stamp != entry.stamp || entry.collider->shapeStale_ ||
           entry.layer != entry.collider->gameObject().layer();
}

PhysicsWorld::Broad PhysicsWorld::broadOf(const Entry& entry) noexcept {
    const Bounds b = shapes::bounds(entry.shape);
    return Broad{b.min(), static_cast<std::uint32_t>(LayerMask::of(entry.layer)), b.max(), entry.trigger ? 1u : 0u};
}

bool PhysicsWorld::hitsTriggers(QueryTriggers triggers) const noexcept {
    return triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers_);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::int32_t layerMask, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f))
        return std::nullopt;
    const glm::vec3 dir = direction / len;
    const glm::vec3 inv = inverseDirection(dir);
    ensureCache();
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    const std::uint32_t skipTriggers = hitsTriggers(triggers) ? 0u : 1u;
    float reach = maxDistance;
    std::size_t best = entries_.size();
    ShapeHit bestHit;
    for (std::size_t i = 0; i < broad_.size(); ++i) {
        const Broad& b = broad_[i];
        if ((b.layerBit & mask) == 0 || (b.trigger & skipTriggers) != 0 ||
            !shapes::rayHitsBox(origin, inv, reach, b.lo, b.hi))
            continue;
        const auto hit = shapes::raycast(origin, dir, reach, entries_[i].shape);
        if (hit && (best == entries_.size() || hit->distance < reach)) {
            best = i;
            bestHit = *hit;
            reach = hit->distance;
        }
    }
    if (best == entries_.size())
        return std::nullopt;
    return makeHit(bestHit, *entries_[best].collider, entries_[best].body);
}

void PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              std::int32_t layerMask, QueryTriggers triggers, std::vector<RaycastHit>& out) {
    out.clear();
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f))
        return;
    const glm::vec3 dir = direction / len;
    const glm::vec3 inv = inverseDirection(dir);
    ensureCache();
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    const std::uint32_t skipTriggers = hitsTriggers(triggers) ? 0u : 1u;
    for (std::size_t i = 0; i < broad_.size(); ++i) {
        const Broad& b = broad_[i];
        if ((b.layerBit & mask) == 0 || (b.trigger & skipTriggers) != 0 ||
            !shapes::rayHitsBox(origin, inv, maxDistance, b.lo, b.hi))
            continue;
        const Entry& entry = entries_[i];
        if (const auto hit = shapes::raycast(origin, dir, maxDistance, entry.shape))
            out.push_back(makeHit(*hit, *entry.collider, entry.body));
    }
    sortByDistance(out);
}

void PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                                 std::int32_t layerMask, QueryTriggers triggers, std::vector<RaycastHit>& out) {
    out.clear();
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f) || !std::isfinite(radius))
        return;
    radius = std::max(0.0f, radius);
    const glm::vec3 dir = direction / len;
    const glm::vec3 inv = inverseDirection(dir);
    ensureCache();
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    const std::uint32_t skipTriggers = hitsTriggers(triggers) ? 0u : 1u;
    const glm::vec3 grow{radius};
    for (std::size_t i = 0; i < broad_.size(); ++i) {
        const Broad& b = broad_[i];
        if ((b.layerBit & mask) == 0 || (b.trigger & skipTriggers) != 0 ||
            !shapes::rayHitsBox(origin, inv, maxDistance, b.lo - grow, b.hi + grow))
            continue;
        const Entry& entry = entries_[i];
        if (const auto hit = shapes::sphereCast(origin, radius, dir, maxDistance, entry.shape))
            out.push_back(makeHit(*hit, *entry.collider, entry.body));
    }
    sortByDistance(out);
}

void PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::int32_t layerMask, QueryTriggers triggers,
                                 std::vector<Ref<Collider>>& out) {
    out.clear();
    if (!std::isfinite(radius))
        return;
    radius = std::max(0.0f, radius);
    ensureCache();
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    const std::uint32_t skipTriggers = hitsTriggers(triggers) ? 0u : 1u;
    const glm::vec3 lo = center - glm::vec3{radius};
    const glm::vec3 hi = center + glm::vec3{radius};
    for (std::size_t i = 0; i < broad_.size(); ++i) {
        const Broad& b = broad_[i];
        if ((b.layerBit & mask) != 0 && (b.trigger & skipTriggers) == 0 && boxesTouch(lo, hi, b.lo, b.hi) &&
            shapes::overlapsSphere(entries_[i].shape, center, radius))
            out.emplace_back(*entries_[i].collider);
    }
}

void PhysicsWorld::simulate(float dt) {
    dirty_ = true; // the step's FixedUpdates may have moved anything
    if (dt > 0.0f && std::isfinite(dt)) {
        integrate(dt);
        // Only bodies moved since the cache was brought up to date: refresh what rides on them and has moved (a
        // new parent since then leaves it all to the next full look, which also finds the bodies again).
        if (hierarchySeen_ == Transform::hierarchyVersion())
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                Entry& entry = entries_[i];
                if (entry.body != nullptr && shapeOutdated(entry))
                    refreshShape(entry, i);
            }
    }
    updateTriggers();
    dirty_ = true; // callbacks may move things
}

void PhysicsWorld::compactBodies() {
    if (!bodiesHaveHoles_)
        return;
    std::erase(bodies_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->slot_ = static_cast<int>(i);
    bodiesHaveHoles_ = false;
}

void PhysicsWorld::integrate(float dt) {
    compactBodies();
    ensureCache();
    // Which solid colliders ride on which body, for the ground test after the body moves.
    bodyColliders_.resize(bodies_.size());
    for (auto& list : bodyColliders_)
        list.clear();
    for (const Entry& entry : entries_)
        if (entry.body != nullptr && !entry.trigger)
            bodyColliders_[static_cast<std::size_t>(entry.body->slot_)].push_back(entry.collider);

    // Every new pose comes from the poses before the step; they are written parents first, since writing a
    // parent's world pose carries its children along and theirs must then be put back where they belong.
    // A kinematic body nobody moved rides on its transform: nothing to integrate or write back.
    stepOrder_.clear();
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic_ && !body->pendingPosition_ && !body->pendingRotation_)
            body->grounded_ = false;
        else
            stepOrder_.push_back(body);
    }
    // Each body's depth is found once, not at every comparison of the sort.
    stepDepths_.clear();
    for (Rigidbody* body : stepOrder_)
        stepDepths_.emplace_back(depthOf(body->transform()), body);
    std::stable_sort(stepDepths_.begin(), stepDepths_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < stepDepths_.size(); ++i)
        stepOrder_[i] = stepDepths_[i].second;
    stepPoses_.clear();
    for (Rigidbody* body : stepOrder_)
        stepPoses_.push_back(advance(*body, dt));
    for (std::size_t i = 0; i < stepOrder_.size(); ++i) {
        Rigidbody& body = *stepOrder_[i];
        const StepPose& pose = stepPoses_[i];
        if (pose.moved) {
            body.transform().setPosition(pose.position);
            body.transform().setRotation(pose.rotation);
        }
        body.grounded_ = false;
        if (!body.isKinematic_)
            landOnGround(body, bodyColliders_[static_cast<std::size_t>(body.slot_)], dt);
    }
}

PhysicsWorld::StepPose PhysicsWorld::advance(Rigidbody& body, float dt) {
    const Transform& t = body.transform();
    StepPose pose{t.position(), t.rotation(), false};
    if (body.pendingPosition_) {
        pose.position = *body.pendingPosition_;
        pose.moved = true;
        body.pendingPosition_.reset();
    }
    if (body.pendingRotation_) {
        pose.rotation = glm::normalize(*body.pendingRotation_);
        pose.moved = true;
        body.pendingRotation_.reset();
    }
    if (body.isKinematic_)
        return pose;   // carried by its parent unless moved
    pose.moved = true; // a dynamic body keeps its own world pose whatever its parent does

    glm::vec3 v = body.velocity_;
    const glm::vec3 gravity = body.useGravity_ ? gravity_ : glm::vec3{0.0f};
    v += (gravity + body.force_ / body.mass_ + body.acceleration_) * dt;
    v *= 1.0f / (1.0f + body.drag_ * dt);

    glm::vec3 w = body.angularVelocity_;
    if (body.torque_ != glm::vec3{0.0f})
        w += body.torque_ * body.inverseInertia() * dt;
    w += body.angularAcceleration_ * dt;
    w *= 1.0f / (1.0f + body.angularDrag_ * dt);

    body.force_ = body.acceleration_ = body.torque_ = body.angularAcceleration_ = glm::vec3{0.0f};
    body.velocity_ = v;
    body.angularVelocity_ = w;

    pose.position += v * dt;
    const float spin = glm::length(w);
    if (spin > 0.0f)
        pose.rotation = glm::normalize(glm::angleAxis(spin * dt, w / spin) * pose.rotation);
    return pose;
}

void PhysicsWorld::landOnGround(Rigidbody& body, const std::vector<const Collider*>& solids, float dt) {
    body.grounded_ = false;
    if (!groundEnabled_)
        return;
    Transform& t = body.transform();
    float lowest = std::numeric_limits<float>::infinity();
    for (const Collider* collider : solids)
        lowest = std::min(lowest, shapes::bounds(collider->worldShape()).min().y);
    if (solids.empty())
        lowest = t.position().y;
    if (!(lowest < groundHeight_))
        return;
    t.setPosition(t.position() + glm::vec3{0.0f, groundHeight_ - lowest, 0.0f});
    body.grounded_ = true;
    glm::vec3& v = body.velocity_;
    if (v.y < 0.0f)
        v.y = 0.0f;
    // Friction: the ground takes away horizontal speed in proportion to the weight.
    const float drop = kGroundFriction * glm::length(gravity_) * dt;
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    const float keep = speed > drop ? (speed - drop) / speed : 0.0f;
    v.x *= keep;
    v.z *= keep;
    body.angularVelocity_ *= 1.0f / (1.0f + kGroundSpinDamping * dt);
}

void PhysicsWorld::updateTriggers() {
    ensureCache();
    previous_.clear();
    for (std::size_t i = 0; i < contacts_.size(); ++i)
        previous_.emplace_back(contacts_[i].key, i);
    std::sort(previous_.begin(), previous_.end(), [](const auto& a, const auto& b) {
        return keyBefore(a.first, b.first) || (!keyBefore(b.first, a.first) && a.second < b.second);
    });
    stillTouching_.assign(contacts_.size(), 0);
    nextContacts_.clear();
    events_.clear();
    stays_.clear();

    // Broad phase: sweep along x over the colliders sorted by their left edge. Between two steps of the same
    // colliders few move far, so the last step's order is sorted again by insertion (newcomers wait at the end;
    // many at once, as when a scene loads, are sorted afresh); which pairs the sweep finds does not depend on how
    // equal edges are ordered.
    const auto leftOf = [this](std::uint32_t a, std::uint32_t b) { return broad_[a].lo.x < broad_[b].lo.x; };
    if (sweepJoined_ > kSweepNewcomersSortedByInsertion) {
        std::sort(sweepOrder_.begin(), sweepOrder_.end(), leftOf);
    } else {
        for (std::size_t a = 1; a < sweepOrder_.size(); ++a) {
            const std::uint32_t moving = sweepOrder_[a];
            std::size_t at = a;
            for (; at > 0 && leftOf(moving, sweepOrder_[at - 1]); --at)
                sweepOrder_[at] = sweepOrder_[at - 1];
            sweepOrder_[at] = moving;
        }
    }
    sweepJoined_ = 0;
    candidates_.clear();
    for (std::size_t a = 0; a < sweepOrder_.size(); ++a) {
        // The sweep reads the small broad boxes only (their trigger flag too), never the entries.
        const std::uint32_t i = sweepOrder_[a];
        const Broad left = broad_[i];
        const bool ti = left.trigger != 0;
        for (std::size_t b = a + 1; b < sweepOrder_.size(); ++b) {
            const std::uint32_t j = sweepOrder_[b];
            const Broad& next = broad_[j];
            if (next.lo.x > left.hi.x)
                break;
            const bool tj = next.trigger != 0;
            if ((!ti && !tj) || !boxesTouch(left.lo, left.hi, next.lo, next.hi))
                continue;
            // Two triggers make one pair, taken from the one enabled first.
            if (ti && (!tj || i < j))
                candidates_.push_back({i, j});
            else
                candidates_.push_back({j, i});
        }
    }
    // Events go out in the order the triggers were enabled, whatever the sweep order.
    std::sort(candidates_.begin(), candidates_.end());

    std::vector<PendingEvent>& enters = enters_; // rare; the common step has only stays
    enters.clear();
    for (const auto& [ti, oi] : candidates_) {
        const Entry& trigger = entries_[ti];
        const Entry& other = entries_[oi];
        if (trigger.body == other.body) // both static, or parts of one body
            continue;
        if (layerCollisionIgnored(trigger.layer, other.layer) || !shapes::overlaps(trigger.shape, other.shape))
            continue;
        const PairKey key{trigger.id, other.id};
        nextContacts_.push_back(Contact{key, trigger.collider, other.collider});
        const auto found =
            std::lower_bound(previous_.begin(), previous_.end(), key,
                             [](const auto& entry, const PairKey& k) { return keyBefore(entry.first, k); });
        if (found != previous_.end() && found->first == key) {
            stillTouching_[found->second] = 1;
            stays_.push_back(PendingEvent{ContactEvent::Stay, key.trigger, key.other});
        } else {
            enters.push_back(PendingEvent{ContactEvent::Enter, key.trigger, key.other});
        }
    }
    for (std::size_t i = 0; i < contacts_.size(); ++i)
        if (!stillTouching_[i])
            events_.push_back(PendingEvent{ContactEvent::Exit, contacts_[i].key.trigger, contacts_[i].key.other});
    events_.insert(events_.end(), enters.begin(), enters.end());
    events_.insert(events_.end(), stays_.begin(), stays_.end());

    // The new contacts are in place before any callback runs, so a collider a callback disables drops out of them.
    contacts_.swap(nextContacts_);
    for (const PendingEvent& event : events_)
        deliver(event);
}

namespace {

void notify(GameObject& object, Collider& other, int kind) {
    const auto& components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!object.activeInHierarchy())
            return;
        Component* component = components[i].get();
        if (!component->isAlive() || component->isDestroyPending())
            continue;
        switch (kind) {
        case 0:
            component->OnTriggerEnter(other);
            break;
        case 1:
            component->OnTriggerStay(other);
            break;
        default:
            component->OnTriggerExit(other);
            break;
        }
    }
}

// The collider's own object hears it, and the object of its body when that is a parent.
void notifySide(Collider& self, Collider& other, int kind) {
    GameObject& own = self.gameObject();
    Rigidbody* body = self.attachedRigidbody();
    GameObject* bodyObject = body != nullptr ? &body->gameObject() : nullptr;
    const Ref<Collider> selfRef(self);
    const Ref<Collider> otherRef(other);
    if (own.activeInHierarchy())
        notify(own, other, kind);
    if (bodyObject != nullptr && bodyObject != &own && selfRef && otherRef && bodyObject->activeInHierarchy())
        notify(*bodyObject, other, kind);
}

} // namespace

void PhysicsWorld::deliver(const PendingEvent& event) {
    Collider* trigger = resolveAs<Collider>(event.trigger);
    Collider* other = resolveAs<Collider>(event.other);
    // A collider that a callback of this step disabled, deactivated or destroyed hears nothing more.
    if (trigger == nullptr || other == nullptr || trigger->slot_ < 0 || other->slot_ < 0)
        return;
    const int kind = event.kind == ContactEvent::Enter ? 0 : event.kind == ContactEvent::Stay ? 1 : 2;
    notifySide(*trigger, *other, kind);
    trigger = resolveAs<Collider>(event.trigger);
    other = resolveAs<Collider>(event.other);
    if (trigger == nullptr || other == nullptr || trigger->slot_ < 0 || other->slot_ < 0)
        return;
    notifySide(*other, *trigger, kind);
}

} // namespace engine
