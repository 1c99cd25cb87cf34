#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentDescriptor;
class MeshRenderer;
} // namespace engine

namespace game {

class ArcadeGameController;

// The arcade hero's face: one cell of the face atlas by the selected face, blinking now and then; no face drawn
// for -1.
class ArcadeHeroFaceController final : public engine::Component {
public:
    void Start() override;
    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    glm::vec2 _face_1{0.0f, 0.75f};
    glm::vec2 _face_2{0.75f, 0.75f};
    glm::vec2 _face_3{0.25f, 0.25f};
    glm::vec2 _face_4{0.25f, 0.75f};
    glm::vec2 _face_5{0.5f, 0.25f};
    glm::vec2 _face_6{0.5f, 0.75f};
    float _offsettMorganie = 0.25f;

private:
    void applyFace();
    engine::Routine blink();

    engine::Ref<engine::MeshRenderer> _face;
    engine::Ref<ArcadeGameController> _gc;
    int _currFaceId = -1;
    bool _stopAll = false;
    engine::RoutineHandle blink_;
};

} // namespace game
