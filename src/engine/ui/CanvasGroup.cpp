/*
 * Works out the alpha, interaction and raycast blocking an object gets from the groups on it and
 * above it. The three static queries share one upward walk, forEachGroup, and differ in their
 * visitor: alpha multiplies through the whole walk, while the two flags stop at the first refusal.
 * With no enabled group on the way the answers are 1, true and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Visits the enabled groups from the object up; the visitor returns false to stop.
template <class Visit> void forEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->gameObject().getComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // Acted on after the inner loop, so the remaining groups on the same object still
            // count.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

void CanvasGroup::setAlpha(float alpha) noexcept {
    // NaN is tested first because std::clamp would hand it back unchanged.
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

// Authored values arrive unclamped.
float CanvasGroup::alpha() const noexcept {
    return std::isnan(alpha_) ? 0.0f : std::clamp(alpha_, 0.0f, 1.0f);
}

float CanvasGroup::effectiveAlpha(const GameObject& object) noexcept {
    float alpha = 1.0f;
    forEachGroup(object, [&alpha](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) noexcept {
    bool allowed = true;
    forEachGroup(object, [&allowed](const CanvasGroup& group) {
        // Ending the walk at the first false keeps a group higher up from overwriting it with
        // true.
        allowed = group.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) noexcept {
    bool allowed = true;
    forEachGroup(object, [&allowed](const CanvasGroup& group) {
        allowed = group.blocksRaycasts();
        return allowed;
    });
    return allowed;
}

void CanvasGroup::describe(ComponentDescriptor& descriptor) {
    descriptor.field("alpha", &CanvasGroup::alpha_)
        .field("interactable", &CanvasGroup::interactable_)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

} // namespace engine
