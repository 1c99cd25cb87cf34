/*
 * Converts between where the content lies on the screen and a 0..1 scroll position per axis, and
 * moves the content to match a wanted position. Drags go through scrollBy, which turns pixels into
 * a position, and then through setNormalizedPosition, which clamps it, shifts the content's
 * anchored position and fires the event. The position isn't stored: it is worked out from the two
 * screen rectangles at each call.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The share of the hidden length that lies before the view's low edge. A view at 100 of size 200
// over content at 50 of size 300 hides 100, giving 50 / 100 = 0.5. Content that fits has no such
// share, so the result is just 0 or 1.
float axisPosition(float viewMin, float viewSize, float contentMin, float contentSize) {
    const float hidden = contentSize - viewSize;
    if (hidden <= 0.0f) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    return std::clamp((viewMin - contentMin) / hidden, 0.0f, 1.0f);
}

} // namespace

glm::vec2 ScrollRect::normalizedPosition() const noexcept {
    const RectTransform* content = content_.get();
    if (content == nullptr) {
        return glm::vec2(0.0f);
    }
    const RectTransform* view = viewport_.get();
    const Rect viewRect = view != nullptr ? view->screenRect() : uiPlacement(gameObject()).screen;
    const Rect contentRect = content->screenRect();
    return {axisPosition(viewRect.min.x, viewRect.width(), contentRect.min.x, contentRect.width()),
            axisPosition(viewRect.min.y, viewRect.height(), contentRect.min.y, contentRect.height())};
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    RectTransform* content = content_.get();
    // NaN would pass through the clamp below and end up in the anchored position.
    if (content == nullptr || std::isnan(position.x) || std::isnan(position.y)) {
        return;
    }
    position = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
    const RectTransform* view = viewport_.get();
    const Rect viewRect = view != nullptr ? view->screenRect() : uiPlacement(gameObject()).screen;
    const Rect contentRect = content->screenRect();
    const glm::vec2 hidden = glm::max(contentRect.size() - viewRect.size(), glm::vec2(0.0f));
    // The inverse of axisPosition: position 0.5 with 100 hidden puts the content's low edge 50
    // pixels before the view's.
    const glm::vec2 wantedMin = viewRect.min - position * hidden;
    glm::vec2 move = wantedMin - contentRect.min;
    // An axis whose content fits isn't moved, whatever position was asked for.
    move.x = hidden.x > 0.0f ? move.x : 0.0f;
    move.y = hidden.y > 0.0f ? move.y : 0.0f;
    if (move == glm::vec2(0.0f)) {
        return;
    }
    // The move is in pixels but the anchored position in canvas units; the lower limit prevents
    // division by a zero scale.
    const glm::vec2 unit = glm::max(uiPlacement(content->gameObject()).pixelsPerUnit, glm::vec2(1e-6f));
    content->setAnchoredPosition(content->anchoredPosition() + move / unit);
    onValueChanged_.invoke(normalizedPosition());
}

void ScrollRect::setHorizontalNormalizedPosition(float value) {
    setNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    setNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::scrollBy(glm::vec2 pixels) {
    RectTransform* content = content_.get();
    if (content == nullptr) {
        return;
    }
    const RectTransform* view = viewport_.get();
    const Rect viewRect = view != nullptr ? view->screenRect() : uiPlacement(gameObject()).screen;
    const Rect contentRect = content->screenRect();
    const glm::vec2 hidden = glm::max(contentRect.size() - viewRect.size(), glm::vec2(0.0f));
    const glm::vec2 current = normalizedPosition();
    glm::vec2 wanted = current;
    if (horizontal_ && hidden.x > 0.0f) {
        // Dragging right moves the content right, which reveals its left part, hence the minus:
        // with 200 hidden, a drag of 50 takes 0.5 to 0.25.
        wanted.x = current.x - pixels.x / hidden.x;
    }
    if (vertical_ && hidden.y > 0.0f) {
        wanted.y = current.y - pixels.y / hidden.y;
    }
    setNormalizedPosition(wanted);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    stopMovement();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled()) {
        scrollBy(eventData.delta);
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    stopMovement();
}

void ScrollRect::describe(ComponentDescriptor& descriptor) {
    descriptor.field("content", &ScrollRect::content_)
        .field("viewport", &ScrollRect::viewport_)
        .field("horizontal", &ScrollRect::horizontal_)
        .field("vertical", &ScrollRect::vertical_)
        .field("onValueChanged", &ScrollRect::onValueChanged_);
}

} // namespace engine
