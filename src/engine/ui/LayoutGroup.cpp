/*
 * Places children by turning a distance from the top-left corner into an anchored position for
 * each child's pivot. A pass reads the group's own size, settles the column count for a grid, then
 * walks the children once in order. A grid resizes its cells, so a group nested in one must be
 * rebuilt after the outer group to see its new width.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LayoutGroup::rebuild() {
    RectTransform* own = getComponent<RectTransform>();
    const glm::vec2 area = own != nullptr ? own->size() : glm::vec2(0.0f);
    const float left = padding_.x;
    const float top = padding_.z;
    int columns = constraintCount_;
    // One spacing is added because the last column needs none after it: width 320, no padding,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns. The minimum of 1 keeps the division
    // by columns valid.
    if (kind_ == LayoutKind::Grid && columns <= 0) {
        const float usable = area.x - padding_.x - padding_.y + spacing_.x;
        const float step = cellSize_.x + spacing_.x;
        columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor(usable / step))) : 1;
    }
    glm::vec2 cursor{left, top}; // distance from the top-left corner
    int index = 0;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) {
            continue;
        }
        RectTransform* item = child->gameObject().getComponent<RectTransform>();
        if (item == nullptr) {
            continue;
        }
        // Size must be read before the anchors change, as it depends on them. With both anchors on
        // one point, sizeDelta alone is the size.
        glm::vec2 size = kind_ == LayoutKind::Grid ? cellSize_ : item->size();
        item->setAnchorMin({0.0f, 1.0f});
        item->setAnchorMax({0.0f, 1.0f});
        item->setSizeDelta(size);
        size *= glm::vec2(child->localScale());
        glm::vec2 corner = cursor;
        if (kind_ == LayoutKind::Grid) {
            const int column = index % columns;
            const int row = index / columns;
            corner = {left + static_cast<float>(column) * (cellSize_.x + spacing_.x),
                      top + static_cast<float>(row) * (cellSize_.y + spacing_.y)};
        } else if (kind_ == LayoutKind::Horizontal) {
            cursor.x += size.x + spacing_.x;
        } else {
            cursor.y += size.y + spacing_.y;
        }
        const glm::vec2 pivot = item->pivot();
        // Anchored y grows upward while corner.y is measured downward: a 100 by 40 child with a
        // centred pivot at corner (10, 20) goes to (60, -40).
        const glm::vec2 place{corner.x + pivot.x * size.x, -corner.y - (1.0f - pivot.y) * size.y};
        // A layout runs every frame and before every hit test; moving a child stales the world values of its whole
        // subtree, so a child already in its place is left alone.
        if (item->anchoredPosition() != place) {
            item->setAnchoredPosition(place);
        }
        // Skipped children do not advance the index, so they leave no hole in a grid.
        ++index;
    }
}

void LayoutGroup::rebuildAll() {
    for (LayoutGroup* group : findObjectsOfType<LayoutGroup>()) {
        if (group->isActiveAndEnabled()) {
            group->rebuild();
        }
    }
}

void LayoutGroup::describe(ComponentDescriptor& descriptor) {
    descriptor.field("kind", &LayoutGroup::kind_)
        .field("padding", &LayoutGroup::padding_)
        .field("spacing", &LayoutGroup::spacing_)
        .field("cellSize", &LayoutGroup::cellSize_)
        .field("constraintCount", &LayoutGroup::constraintCount_);
}

} // namespace engine
