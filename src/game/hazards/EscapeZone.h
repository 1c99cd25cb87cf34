#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Collider;
class ComponentDescriptor;
} // namespace engine

namespace game {

class GameController;
class Human;

// The way out of the level: the target that reaches it escapes, and unless it is shot in time the level is lost
// and the camera rig glides after it.
class EscapeZone : public engine::Component {
public:
    static constexpr float kGlideStop = 2.0f;
    static constexpr float kGlideShare = 0.04f;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Developer key: the target escapes at once.
    void DevEscapeLose();

    [[nodiscard]] bool EscapeUnderWay() const noexcept { return _end; }

    static void describe(engine::ComponentDescriptor& descriptor);

    float waitToLose = 2.0f;

private:
    void contact(engine::Collider& other);
    engine::Routine escape();

    engine::Ref<Human> _target;
    bool _end = false;
    engine::Ref<engine::GameObject> _tar;
    engine::Ref<GameController> _gc;
};

} // namespace game
