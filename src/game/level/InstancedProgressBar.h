#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
class MeshRenderer;
} // namespace engine

namespace game {

// A mesh bar filled by sliding its texture: the texture shows the full and the empty half stacked, and the value
// picks how much of the full half is in view. A property block keeps the shared material untouched.
class InstancedProgressBar final : public engine::Component {
public:
    // Values above 1 are full, below 0 empty.
    void SetValue(float v);
    [[nodiscard]] float GetValue() const noexcept { return value; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::MeshRenderer> renderer;

private:
    float value = 0.0f;
};

} // namespace game
