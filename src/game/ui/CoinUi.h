#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

// One reward coin of the win window. Claimed, it jumps to the reward icon and flies back home to its parent's
// "Image_end", 15 % of the remaining way per frame (per frame, not per second), and removes itself there.
class CoinUi final : public engine::Component {
public:
    void Start() override;
    void Update() override;

    void setPoint();
    [[nodiscard]] bool isFlying() const noexcept { return _isStart; }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    glm::vec3 _endPoint{0.0f};
    bool _isStart = false;
    engine::Ref<engine::GameObject> _endTrans; // the coin's first parent
};

} // namespace game
