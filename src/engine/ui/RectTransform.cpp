/*
 * Works out where UI objects land on the screen. uiPlacement climbs to the top canvas, or to a
 * root without one, and placementInside then applies anchors, size, pivot and scale one level at a
 * time on the way back down. No placement is stored, so each query repeats the climb and sees
 * current values. The anchored position lives in the Transform's local x and y, so moving either
 * one moves both.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Starts at the parent, so a canvas on the object itself does not count.
bool hasCanvasAbove(const Transform& transform) {
    for (const Transform* up = transform.parent(); up != nullptr; up = up->parent()) {
        if (up->gameObject().getComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

glm::vec2 scaleXY(const Transform& transform) {
    const glm::vec3 scale = transform.localScale();
    return {scale.x, scale.y};
}

} // namespace

// A top canvas fills the screen whatever its own RectTransform says, and its scale factor sets the
// pixels per unit.
UiPlacement topCanvasPlacement(const Canvas& canvas) noexcept {
    UiPlacement root;
    root.screen = Rect{{0.0f, 0.0f}, Canvas::screenSize()};
    root.pixelsPerUnit = glm::vec2(canvas.scaleFactor());
    root.childPixelsPerUnit = root.pixelsPerUnit;
    return root;
}

UiPlacement placementInside(const UiPlacement& outer, const GameObject& object, const RectTransform* rect) noexcept {
    const Transform& transform = object.transform();
    const glm::vec2 unit = outer.childPixelsPerUnit;
    if (rect == nullptr) {
        // Without a RectTransform the object takes the parent's rectangle unchanged, and its scale
        // affects only what lies below it.
        UiPlacement fill = outer;
        fill.pixelsPerUnit = unit;
        fill.childPixelsPerUnit = unit * scaleXY(transform);
        return fill;
    }
    const glm::vec2 parentSize = outer.screen.size();
    // On one axis, with a parent from 0 to 800, 2 pixels per unit, anchors and pivot at 0.5,
    // sizeDelta 100, position 10 and scale 1, the width is 200 and the pivot lands at 420, so the
    // result runs from 320 to 520.
    const glm::vec2 anchorLow = outer.screen.min + parentSize * rect->anchorMin();
    const glm::vec2 anchorHigh = outer.screen.min + parentSize * rect->anchorMax();
    const glm::vec2 scale = scaleXY(transform);
    const glm::vec2 size = ((anchorHigh - anchorLow) + rect->sizeDelta() * unit) * scale;
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * rect->pivot() + rect->anchoredPosition() * unit;
    UiPlacement placement;
    placement.screen.min = pivotAt - size * rect->pivot();
    placement.screen.max = placement.screen.min + size;
    placement.pixelsPerUnit = unit;
    placement.childPixelsPerUnit = unit * scale;
    return placement;
}

UiPlacement uiPlacement(const GameObject& object) noexcept {
    const Transform& transform = object.transform();
    const Canvas* canvas = object.getComponent<Canvas>();
    // A nested canvas is placed like an ordinary element; only the topmost one takes the whole
    // screen.
    if (canvas != nullptr && !hasCanvasAbove(transform)) {
        return topCanvasPlacement(*canvas);
    }
    const Transform* parent = transform.parent();
    if (parent == nullptr) {
        UiPlacement loose;
        loose.screen = Rect{{0.0f, 0.0f}, Canvas::screenSize()};
        return loose;
    }
    return placementInside(uiPlacement(parent->gameObject()), object, object.getComponent<RectTransform>());
}

glm::vec2 RectTransform::anchoredPosition() const noexcept {
    const glm::vec3 local = transform().localPosition();
    return {local.x, local.y};
}

void RectTransform::setAnchoredPosition(glm::vec2 position) noexcept {
    const glm::vec3 local = transform().localPosition();
    // Local z is carried over, as the anchored position covers only x and y.
    transform().setLocalPosition({position.x, position.y, local.z});
}

glm::vec2 RectTransform::size() const noexcept {
    const Transform* parent = transform().parent();
    glm::vec2 parentSize{0.0f};
    if (parent != nullptr) {
        const UiPlacement outer = uiPlacement(parent->gameObject());
        // Converts the parent's pixels into the units its children use. Anchors 0 to 1 in a parent
        // 400 wide with sizeDelta -20 give 380; with no parent, sizeDelta alone counts.
        parentSize = outer.screen.size() / outer.childPixelsPerUnit;
    }
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::setSize(glm::vec2 size) noexcept {
    // The anchors stay put and sizeDelta absorbs the difference: going from 380 to 300 turns -20
    // into -100.
    sizeDelta_ += size - this->size();
}

Rect RectTransform::rect() const noexcept {
    const glm::vec2 extent = size();
    Rect local;
    // The pivot is the origin: a width of 100 with pivot 0.5 runs from -50 to 50.
    local.min = -pivot_ * extent;
    local.max = local.min + extent;
    return local;
}

Rect RectTransform::screenRect() const noexcept {
    return uiPlacement(gameObject()).screen;
}

glm::vec2 RectTransform::screenPivot() const noexcept {
    const Rect screen = screenRect();
    return screen.min + screen.size() * pivot_;
}

void RectTransform::setScreenPosition(glm::vec2 screenPoint) noexcept {
    const UiPlacement placement = uiPlacement(gameObject());
    const glm::vec2 now = placement.screen.min + placement.screen.size() * pivot_;
    // Anchored positions are in the parent's units, so the object's own scale is left out here.
    // The lower bound avoids dividing by zero.
    const glm::vec2 unit = glm::max(placement.pixelsPerUnit, glm::vec2(1e-6f));
    setAnchoredPosition(anchoredPosition() + (screenPoint - now) / unit);
}

glm::vec2 RectTransform::screenToLocal(glm::vec2 screenPoint) const noexcept {
    const UiPlacement placement = uiPlacement(gameObject());
    const glm::vec2 pivotAt = placement.screen.min + placement.screen.size() * pivot_;
    // Unlike setScreenPosition, this includes the object's own scale, so the result can be
    // compared with rect().
    const glm::vec2 unit = glm::max(placement.childPixelsPerUnit, glm::vec2(1e-6f));
    return (screenPoint - pivotAt) / unit;
}

void RectTransform::describe(ComponentDescriptor& descriptor) {
    descriptor.field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("sizeDelta", &RectTransform::sizeDelta_);
}

} // namespace engine
