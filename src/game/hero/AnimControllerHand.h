#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

class CameraControllFps;
class HandControllerBonus;
class HeroController;

// On each revolver hand of the bonus levels: receives the hand clips' events. The right hand's clip fires and
// hands over to the left; the left one's fires and asks whether to go on.
class AnimControllerHand final : public engine::Component {
public:
    void Start() override;

    void shoot();
    void startLeftShot();
    void endShot();
    void reloadEnd();

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    bool mainHeand = false; // the right hand
    engine::Ref<engine::Transform> pointStartEffectShot;

private:
    [[nodiscard]] HandControllerBonus* hands() const;
    [[nodiscard]] CameraControllFps* camera() const;

    engine::Ref<HandControllerBonus> _handContr;
    engine::Ref<CameraControllFps> _cam;
    engine::Ref<HeroController> _hero;
};

} // namespace game
