/*
 * Finds the graphics under a screen point by walking the canvas trees in the order they are drawn.
 * Both public calls start with collect, which refills the member lists: it ranks the tree roots,
 * sorts the top canvases and walks each one, numbering the objects it visits and recording a hit
 * for each graphic that takes the touch. The hits are then ordered by above, either sorted in full
 * for the whole list or scanned once for the topmost. The lists and the draw counter are members
 * shared by these steps, so one instance can serve only one query at a time.
 */
#include "engine/ui/UiHitTest.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Climbs to the root collecting sibling indices, then reverses them so the end nearest the root
// comes first. The root's own index is left out: a root gives an empty path, and the second child
// of a root's first child gives {0, 1}.
std::vector<int> hierarchyPath(const Transform& transform) {
    std::vector<int> path;
    for (const Transform* at = &transform; at->parent() != nullptr; at = at->parent()) {
        path.push_back(at->siblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

const Transform* rootOf(const Transform& transform) {
    const Transform* at = &transform;
    while (at->parent() != nullptr) {
        at = at->parent();
    }
    return at;
}

int depthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* at = &transform; at->parent() != nullptr; at = at->parent()) {
        ++depth;
    }
    return depth;
}

// Whether a's path of sibling indices from its root sorts after b's: a parent before its children and earlier
// siblings before later ones, which is drawing order. Within one tree the first difference is where the two
// chains meet, so no path is built.
bool drawnAfter(const Transform& a, const Transform& b) {
    // Objects in different trees share no ancestor, so their whole paths are compared index by
    // index; a path that is the beginning of the other counts as the smaller.
    if (rootOf(a) != rootOf(b)) {
        return hierarchyPath(a) > hierarchyPath(b);
    }
    const Transform* upA = &a;
    const Transform* upB = &b;
    int depthA = depthOf(a);
    int depthB = depthOf(b);
    // The deeper of the two is lifted to the other's depth, so both chains can then climb in step.
    // At most one of these two loops does anything.
    for (; depthA > depthB; --depthA) {
        upA = upA->parent();
    }
    for (; depthB > depthA; --depthB) {
        upB = upB->parent();
    }
    if (upA == upB) {
        // One is the other or below it: the longer path sorts after.
        return depthOf(a) > depthOf(b);
    }
    // For the paths {0, 2, 1} and {0, 1, 5} this climbs one level, to where both sit under {0};
    // there the sibling indices 2 and 1 decide, and a is drawn after b.
    while (upA->parent() != upB->parent()) {
        upA = upA->parent();
        upB = upB->parent();
    }
    return upA->siblingIndex() > upB->siblingIndex();
}

// The search starts at the parent, so a canvas on the object itself does not count.
bool hasCanvasAbove(const Transform& transform) {
    for (const Transform* up = transform.parent(); up != nullptr; up = up->parent()) {
        if (up->gameObject().getComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

// Appends to out without clearing it, so results the caller already holds stay in front of the new
// ones.
void UiHitTest::all(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    collect(screenPoint);
    std::sort(hits_.begin(), hits_.end(), &UiHitTest::above);
    out.reserve(out.size() + hits_.size());
    for (const Hit& hit : hits_) {
        out.push_back(resultOf(hit, screenPoint));
    }
}

RaycastResult UiHitTest::top(glm::vec2 screenPoint) {
    collect(screenPoint);
    if (hits_.empty()) {
        return {};
    }
    // above puts the topmost hit first, so the topmost is the minimum element; one linear pass
    // gives the same hit the full sort would put in front.
    return resultOf(*std::min_element(hits_.begin(), hits_.end(), &UiHitTest::above), screenPoint);
}

RaycastResult UiHitTest::resultOf(const Hit& hit, glm::vec2 screenPoint) {
    RaycastResult result;
    result.gameObject = Ref<GameObject>(hit.graphic->gameObject());
    result.graphic = Ref<Graphic>(hit.graphic);
    result.sortingOrder = hit.sortingOrder;
    result.screenPosition = screenPoint;
    return result;
}

// The last drawn is on top: higher canvas order first, then later in drawing order; graphics of one object keep
// their component order.
bool UiHitTest::above(const Hit& a, const Hit& b) noexcept {
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder > b.sortingOrder;
    }
    if (a.drawIndex != b.drawIndex) {
        return a.drawIndex > b.drawIndex;
    }
    return a.componentIndex < b.componentIndex;
}

void UiHitTest::collect(glm::vec2 screenPoint) {
    // clear keeps the capacity, so repeated tests reuse the storage. The draw index restarts here
    // only and runs on from one canvas to the next, which makes indices from different trees
    // comparable.
    roots_.clear();
    tops_.clear();
    hits_.clear();
    drawCount_ = 0;
    // Canvas trees in search order; the first canvas of a root object gives that root its rank.
    for (const ComponentIndex::Entry& entry :
         detail::componentsOfType(ComponentIndex::slot<Canvas>(), &ComponentIndex::castTo<Canvas>)) {
        if (!detail::findable(*entry.component, false)) {
            continue;
        }
        const auto* canvas = static_cast<const Canvas*>(entry.asType);
        const Transform* root = rootOf(canvas->transform());
        if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) {
            roots_.push_back(root);
        }
        // A nested canvas is met while its top canvas is walked. Starting a walk at it as well
        // would visit its objects twice and record their graphics twice.
        if (canvas->gameObject().getComponent<Canvas>() == canvas && !hasCanvasAbove(canvas->transform())) {
            tops_.push_back(canvas);
        }
    }
    // Walked in drawing order: by the rank of their root, then where they sit in it.
    const auto rank = [this](const Canvas* canvas) {
        return std::find(roots_.begin(), roots_.end(), rootOf(canvas->transform())) - roots_.begin();
    };
    std::sort(tops_.begin(), tops_.end(), [&rank](const Canvas* a, const Canvas* b) {
        const auto rankA = rank(a);
        const auto rankB = rank(b);
        // The arguments are swapped on purpose: a comes first when b is drawn after it.
        return rankA != rankB ? rankA < rankB : drawnAfter(b->transform(), a->transform());
    });
    for (const Canvas* top : tops_) {
        walk(*top, screenPoint);
    }
}

void UiHitTest::walk(const Canvas& topCanvas, glm::vec2 screenPoint) {
    // Nothing under a top canvas that is off or placed in the world takes touches.
    if (!topCanvas.isActiveAndEnabled() || topCanvas.renderMode() == RenderMode::WorldSpace) {
        return;
    }
    const Transform& start = topCanvas.transform();
    Node first;
    first.transform = &start;
    first.top = true;
    // A top canvas may still have plain parents carrying canvas groups. Their verdict is asked for
    // once here and then handed down through the nodes.
    first.blocked = start.parent() != nullptr && !CanvasGroup::allowsRaycasts(start.parent()->gameObject());
    stack_.clear();
    stack_.push_back(first);
    while (!stack_.empty()) {
        // Copied out before the pop, because the pushes further down reuse and may reallocate the
        // stack's storage.
        const Node node = stack_.back();
        stack_.pop_back();
        const GameObject& object = node.transform->gameObject();
        // Each visited object takes a number, hit or not, so a higher index means drawn later.
        const std::size_t drawIndex = drawCount_++;

        const Canvas* canvas = nullptr;
        const RectTransform* rect = nullptr;
        bool graphics = false;
        bool groupStops = false;
        bool groupIgnoresParents = false;
        for (const auto& owned : object.components()) {
            Component& component = *owned;
            if (&component == node.transform) {
                continue;
            }
            if (rect == nullptr) {
                if (const auto* found = ComponentClass::cast<RectTransform>(component)) {
                    rect = found;
                    continue;
                }
            }
            // Only the presence of a graphic is noted here; the checks on each one wait until the
            // object's rectangle is known to contain the point.
            if (ComponentClass::cast<Graphic>(component) != nullptr) {
                graphics = true;
                continue;
            }
            if (canvas == nullptr) {
                if (const auto* found = ComponentClass::cast<Canvas>(component)) {
                    canvas = found;
                    continue;
                }
            }
            if (const auto* group = ComponentClass::cast<CanvasGroup>(component);
                group != nullptr && group->enabled()) {
                // Several enabled groups on one object add up: one that does not block raycasts is
                // enough to stop them, and one that ignores its parents is enough to cut off the
                // inherited state.
                groupStops = groupStops || !group->blocksRaycasts();
                groupIgnoresParents = groupIgnoresParents || group->ignoreParentGroups();
            }
        }

        const UiPlacement placement =
            node.top ? topCanvasPlacement(topCanvas) : placementInside(node.parentPlacement, object, rect);
        int sortingOrder = node.sortingOrder;
        bool canvasLive = node.canvasLive;
        if (canvas != nullptr) {
            // The canvas found here replaces the inherited live state instead of combining with
            // it. Its sorting order counts only if it is the top canvas or overrides sorting;
            // otherwise the order from above passes through.
            canvasLive = canvas->isActiveAndEnabled();
            sortingOrder = node.top || canvas->overrideSorting() ? canvas->sortingOrder() : node.sortingOrder;
        }
        // A stop on this object always holds; ignoring parents drops only what was inherited.
        // Under a blocked parent, a group that ignores parents and blocks raycasts itself makes
        // the object touchable again.
        const bool blocked = groupStops || (!groupIgnoresParents && node.blocked);

        if (graphics && canvasLive && !blocked && placement.screen.contains(screenPoint)) {
            const auto& components = object.components();
            for (std::size_t index = 0; index < components.size(); ++index) {
                Graphic* graphic = ComponentClass::cast<Graphic>(*components[index]);
                if (graphic != nullptr && graphic->raycastTarget() && graphic->isActiveAndEnabled() &&
                    detail::findable(*graphic, false)) {
                    hits_.push_back({graphic, sortingOrder, drawIndex, index});
                }
            }
        }

        const std::vector<Transform*>& children = node.transform->children();
        // Children are pushed last first, so the first child is popped next and its whole subtree
        // is numbered before its sibling's. Pushing them forwards would reverse the drawing order.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (!(*child)->gameObject().activeSelf()) {
                continue;
            }
            Node next;
            next.transform = *child;
            next.parentPlacement = placement;
            next.sortingOrder = sortingOrder;
            next.canvasLive = canvasLive;
            next.blocked = blocked;
            stack_.push_back(next);
        }
    }
}

} // namespace engine
