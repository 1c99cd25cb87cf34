#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentDescriptor;

enum class LayoutKind { Horizontal = 0, Vertical = 1, Grid = 2 };

// Places the active children that have a RectTransform, in child order, from the top-left corner inside the
// padding: in a row, a column, or a grid of cellSize cells (constraintCount columns; 0 fits as many as the width
// allows). Children get top-left anchors and keep their size (grid cells get cellSize). Runs after LateUpdate and
// before every hit test, so code that adds rows can click them at once.
class LayoutGroup final : public Component {
public:
    LayoutGroup() = default;

    [[nodiscard]] LayoutKind kind() const noexcept { return kind_; }
    void setKind(LayoutKind kind) noexcept { kind_ = kind; }
    // left, right, top, bottom
    [[nodiscard]] glm::vec4 padding() const noexcept { return padding_; }
    void setPadding(glm::vec4 padding) noexcept { padding_ = padding; }
    // Between columns (x) and rows (y).
    [[nodiscard]] glm::vec2 spacing() const noexcept { return spacing_; }
    void setSpacing(glm::vec2 spacing) noexcept { spacing_ = spacing; }
    [[nodiscard]] glm::vec2 cellSize() const noexcept { return cellSize_; }
    void setCellSize(glm::vec2 size) noexcept { cellSize_ = size; }
    [[nodiscard]] int constraintCount() const noexcept { return constraintCount_; }
    void setConstraintCount(int count) noexcept { constraintCount_ = count; }

    void rebuild();
    // Every active layout group in the loaded scenes, parents before children.
    static void rebuildAll();

    void LateUpdate() override { rebuild(); }
    static void describe(ComponentDescriptor& descriptor);

private:
    LayoutKind kind_ = LayoutKind::Vertical;
    glm::vec4 padding_{0.0f};
    glm::vec2 spacing_{0.0f};
    glm::vec2 cellSize_{100.0f};
    int constraintCount_ = 0;
};

} // namespace engine
