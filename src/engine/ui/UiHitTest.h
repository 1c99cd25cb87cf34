#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Transform;

// The event system's hit test: which graphics under screen-space canvases take a touch at a point, topmost first
// (see EventSystem for the rule). It walks each canvas tree once from its top, placing every object from its
// parent and carrying down what the canvases and canvas groups above it say, so nothing is searched for twice;
// the lists it works in are kept between calls, so a hit test allocates nothing but its answer.
class UiHitTest {
public:
    // Everything under the point, topmost first.
    void all(glm::vec2 screenPoint, std::vector<RaycastResult>& out);
    // The topmost graphic under the point, or an empty result.
    [[nodiscard]] RaycastResult top(glm::vec2 screenPoint);

private:
    struct Hit {
        Graphic* graphic = nullptr;
        int sortingOrder = 0;
        std::size_t drawIndex = 0; // objects in drawing order, the graphics of one object in component order
        std::size_t componentIndex = 0;
    };
    struct Node {
        const Transform* transform = nullptr;
        UiPlacement parentPlacement;
        int sortingOrder = 0;   // of the nearest canvas at or above the parent
        bool canvasLive = true; // the nearest canvas at or above the parent is active and enabled
        bool blocked = false;   // a canvas group at or above the parent stops raycasts
        bool top = false;       // the top canvas of its tree
    };

    void collect(glm::vec2 screenPoint);
    void walk(const Canvas& topCanvas, glm::vec2 screenPoint);
    static RaycastResult resultOf(const Hit& hit, glm::vec2 screenPoint);
    static bool above(const Hit& a, const Hit& b) noexcept;

    std::vector<const Transform*> roots_;
    std::vector<const Canvas*> tops_;
    std::vector<Node> stack_;
    std::vector<Hit> hits_;
    std::size_t drawCount_ = 0;
};

} // namespace engine
