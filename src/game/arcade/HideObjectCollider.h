#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Collider;
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

// A hint zone: the hero inside shows a world hint that fades in; leaving fades it out and hides it 0.6 s later.
// While the hint is still up (also while it fades out) the hero's presence changes nothing, so a pending hide
// always completes before the hint can show again.
class HideObjectCollider final : public engine::Component {
public:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> _object;

private:
    engine::Routine hideLater();

    engine::Ref<engine::Animator> _anim;
    engine::RoutineHandle _corHide;
};

} // namespace game
