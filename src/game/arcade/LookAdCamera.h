#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}

namespace game {

// A billboard: keeps the object turned as the main camera is.
class LookAdCamera final : public engine::Component {
public:
    void Update() override;

private:
    engine::Ref<engine::Camera> mainCamera;
};

} // namespace game
