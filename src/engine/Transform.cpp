/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * the parent chain on demand. A changed local value calls invalidate, which stales the subtree;
 * reading a stale matrix, rotation or scale calls refreshWorld, which climbs to the nearest valid
 * ancestor and computes back down. World setters first convert their argument through the parent
 * into a local value. lookAt, rotateAround and translate build on those setters, so they need no
 * cache handling of their own.
 */
#include "engine/Transform.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Brings an angle into [0, 360): 725 gives 5, and -90 gives 270 because fmod keeps the sign of its
// input.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative gives 360 after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Most per-frame writes put back the value already there (a pose held, a turn towards where it already faces):
// those leave the world values, and every cache built on them, as they are. Bit for bit, so that what is kept
// is exactly what a fresh computation would give.
template <class T> bool sameBits(const T& a, const T& b) noexcept {
    // Stricter than ==: 0.0 and -0.0 count as different, while a NaN with the same bits counts as
    // equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
} // namespace

Transform::Transform() = default;

// The rightmost factor acts first. A product of unit quaternions stays a unit up to rounding, so
// setLocalEulerAngles stores it without normalizing.
glm::quat Transform::fromEuler(const glm::vec3& degrees) noexcept {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) noexcept {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This element is -sin(x). The other elements read in the first branch carry a factor cos(x),
    // which atan2 cancels; a pitch of 30 gives -0.5 here and asin(0.5) below.
    const float r12 = m[2][1];
    float x, y, z;
    if (std::abs(r12) < 0.9999995f) {
        x = std::asin(-std::clamp(r12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        x = r12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With cos(x) near 0 only one combined angle is left. At pitch 90, yaw 50 and roll 20 come
        // back as yaw 30 and roll 0, which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // isChildOf climbs from the new parent. If it meets this transform, the link would close a
    // loop and the walks up and down the tree would not end.
    if (parent != nullptr && (parent == this || parent->isChildOf(*this))) {
        Log::error("setParent refused: \"", parent->name(), "\" is inside \"", name(), "\"");
        return;
    }
    // Read the old world pose and active state before the link changes, since both depend on the
    // current chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = gameObject().activeInHierarchy();

    if (parent_ != nullptr) {
        parent_->detachChild(*this);
    }
    parent_ = parent;
    // Stamps count per transform, so the new parent may happen to show the same number as the old
    // one. Clearing the stamp stops position() from returning a value computed under the old
    // parent.
    positionParentStamp_ = 0;
    ++hierarchyVersion_;
    // When worldPositionStays is false, this is the call that stales the subtree for its new
    // chain.
    invalidate();
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        // An object joins its parent's scene (so a persistent parent takes it along).
        Engine::current().setSceneRecursive(gameObject(), parent_->gameObject().scene());
    }
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides per axis: a world scale of 6 under a parent scale of 2 becomes 3. An axis where
        // the parent is 0 takes the world scale as its local one, avoiding the division.
        localScale_ = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        invalidate();
    }
    GameObject& self = gameObject();
    if (!self.building_) {
        const bool isActive = self.activeInHierarchy();
        // The engine is told only when the effective state flips; a move between two active
        // parents calls neither function.
        if (isActive && !wasActive) {
            Engine::current().activateTree(self);
        } else if (!isActive && wasActive) {
            Engine::current().deactivateTree(self);
        }
    }
}

// Removes only the list entry. The child's parent_ still points here until the caller changes it.
void Transform::detachChild(Transform& child) noexcept {
    std::erase(children_, &child);
}

Transform& Transform::root() noexcept {
    Transform* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return *top;
}

Transform* Transform::child(int index) const noexcept {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes the path one part at a time among direct children and skips empty parts, so "/a//b" equals
// "a/b". The first child with a matching name is taken without backtracking: if two are named "a"
// and only the second holds "b", the result is null. An empty path also gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* candidate : at->children_) {
            if (candidate->gameObject().name() == part) {
                next = candidate;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::siblingIndex() const noexcept {
    if (parent_ == nullptr) {
        const auto roots = Engine::current().rootObjects(gameObject().scene());
        const auto found = std::find(roots.begin(), roots.end(), &gameObject());
        // A root missing from the engine's list reports 0, the same as the first root.
        return found == roots.end() ? 0 : static_cast<int>(found - roots.begin());
    }
    const auto found = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(found - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The range is taken after the erase, so the index counts the other siblings. With four
    // children three remain, and an index of 4 or 10 becomes 3, the end of the list.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::setAsLastSibling() {
    if (parent_ != nullptr) {
        setSiblingIndex(static_cast<int>(parent_->children_.size()));
    }
}

void Transform::setLocalRotation(const glm::quat& rotation) noexcept {
    // Normalize before comparing, so the test is against the exact value that would be stored.
    const glm::quat turned = glm::normalize(rotation);
    if (sameBits(turned, localRotation_)) {
        return;
    }
    localRotation_ = turned;
    invalidate();
}

glm::vec3 Transform::localEulerAngles() const noexcept {
    return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) noexcept {
    const glm::quat turned = fromEuler(degrees);
    if (sameBits(turned, localRotation_)) {
        return;
    }
    localRotation_ = turned;
    invalidate();
}

// Descendants keep their positionParentStamp_: their parent's stamp reads 0 while stale and a
// higher number after a refresh, so the old one no longer matches.
void Transform::invalidate() noexcept {
    if (!worldValid_) {
        return;
    }
    worldValid_ = false;
    inverseValid_ = false;
    for (Transform* child : children_) {
        child->invalidate();
    }
}

void Transform::refreshWorld() const noexcept {
    // Applied to a point, this scales first, then rotates, then translates.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_ != nullptr) {
        if (!parent_->worldValid_) {
            parent_->refreshWorld();
        }
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldValid_ = true;
    inverseValid_ = false;
    // The count starts at 0 and grows before a refreshed stamp can be read, so the first valid
    // stamp is 1 and 0 stays free to mean stale.
    ++worldVersion_;
}

glm::mat4 Transform::localToWorldMatrix() const noexcept {
    if (!worldValid_) {
        refreshWorld();
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const noexcept {
    if (!worldValid_) {
        refreshWorld();
    }
    // The inverse is computed only when asked for and then kept until the world matrix changes.
    if (!inverseValid_) {
        inverseWorld_ = glm::inverse(world_);
        inverseValid_ = true;
    }
    return inverseWorld_;
}

glm::vec3 Transform::position() const noexcept {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    // The parent's stamp changes whenever its world values are computed anew (and reads 0 while they are stale),
    // and a new local position or parent drops the kept one, so a kept position is exactly what the product gives.
    const std::uint64_t kept = parent_->worldStamp();
    if (kept != 0 && kept == positionParentStamp_) {
        return worldPosition_;
    }
    worldPosition_ = parent_->transformPoint(localPosition_);
    // Read the stamp again: transformPoint may have refreshed a stale parent, whose stamp was 0
    // above.
    positionParentStamp_ = parent_->worldStamp();
    return worldPosition_;
}

void Transform::setPosition(const glm::vec3& position) noexcept {
    // Under an unrotated parent at x = 10 with scale 2, a world x of 16 becomes a local x of 3.
    const glm::vec3 local = parent_ != nullptr ? parent_->inverseTransformPoint(position) : position;
    if (sameBits(local, localPosition_)) {
        return;
    }
    localPosition_ = local;
    // Moving the child leaves the parent's stamp unchanged, so the kept world position has to be
    // dropped here.
    positionParentStamp_ = 0;
    invalidate();
}

glm::quat Transform::rotation() const noexcept {
    if (!worldValid_) {
        refreshWorld();
    }
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& rotation) noexcept {
    // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
    const glm::quat turned =
        glm::normalize(parent_ != nullptr ? glm::inverse(parent_->rotation()) * rotation : rotation);
    if (sameBits(turned, localRotation_)) {
        return;
    }
    localRotation_ = turned;
    invalidate();
}

glm::vec3 Transform::eulerAngles() const noexcept {
    return toEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) noexcept {
    setRotation(fromEuler(degrees));
}

glm::vec3 Transform::lossyScale() const noexcept {
    if (!worldValid_) {
        refreshWorld();
    }
    return worldScale_;
}

glm::vec3 Transform::forward() const noexcept {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::right() const noexcept {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const noexcept {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::setForward(const glm::vec3& direction) noexcept {
    if (glm::dot(direction, direction) > 0.0f) {
        lookAt(position() + direction);
    }
}

glm::vec3 Transform::transformPoint(const glm::vec3& point) const noexcept {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& point) const noexcept {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& direction) const noexcept {
    return rotation() * direction;
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& direction) const noexcept {
    return glm::inverse(rotation()) * direction;
}

// A w of 0 drops the translation but keeps scale, unlike transformDirection, which only rotates
// and so preserves length.
glm::vec3 Transform::transformVector(const glm::vec3& vector) const noexcept {
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) noexcept {
    const glm::vec3 direction = target - position();
    // Within about a millionth of a unit the direction is mostly rounding noise, and at zero it
    // cannot be normalized.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    const glm::vec3 forwardAxis = glm::normalize(direction);
    glm::vec3 upAxis = worldUp;
    // Looking along the up vector has no defined roll: keep the current one.
    if (std::abs(glm::dot(forwardAxis, glm::normalize(worldUp))) > 0.9999f) {
        upAxis = up();
        // The current up can be parallel too, as when an upright object looks straight up. World Z
        // then gives the cross product below a usable second axis.
        if (std::abs(glm::dot(forwardAxis, upAxis)) > 0.9999f) {
            upAxis = glm::vec3(0.0f, 0.0f, 1.0f);
        }
    }
    // Up cross forward gives right, as Y cross Z gives X. The second cross product replaces
    // upAxis, which need not be perpendicular to forward; the three columns are then the turned X,
    // Y and Z axes.
    const glm::vec3 rightAxis = glm::normalize(glm::cross(upAxis, forwardAxis));
    const glm::vec3 trueUp = glm::cross(forwardAxis, rightAxis);
    setRotation(glm::quat_cast(glm::mat3(rightAxis, trueUp, forwardAxis)));
}

void Transform::lookAt(const Transform& target, const glm::vec3& worldUp) noexcept {
    lookAt(target.position(), worldUp);
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space relativeTo) noexcept {
    const glm::quat delta = fromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A delta on the right turns about the object's own axes, and on the left, as in the other
        // branch, about the world's. Normalizing keeps repeated small turns from drifting off unit
        // length.
        localRotation_ = glm::normalize(localRotation_ * delta);
        invalidate();
    } else {
        setRotation(delta * rotation());
    }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) noexcept {
    if (glm::dot(axis, axis) == 0.0f) {
        return;
    }
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point, then the object by the same delta, so it keeps its facing
    // relative to the point. Around the origin, 90 degrees about Y takes (0, 0, 1) to (1, 0, 0).
    setPosition(point + delta * (position() - point));
    setRotation(delta * rotation());
}

void Transform::translate(const glm::vec3& offset, Space relativeTo) noexcept {
    // A Self offset is rotated but not scaled, so a length of 1 moves one world unit at any scale.
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(offset) : offset));
}

} // namespace engine
