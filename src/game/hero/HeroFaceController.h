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

class GameController;
class HeroController;

// The shooting hero's face: the atlas cell of the face chosen in the face shop, a blink now and then (the cell one
// row below), eyes closed while the hero lies dead and open again when a continue brings him back.
class HeroFaceController final : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    glm::vec2 _face_1{0.0f, 0.75f};
    glm::vec2 _face_2{0.75f, 0.75f};
    glm::vec2 _face_3{0.25f, 0.25f};
    glm::vec2 _face_4{0.25f, 0.75f};
    glm::vec2 _face_5{0.5f, 0.25f};
    glm::vec2 _face_6{0.5f, 0.75f};
    float _offsettMorganie = 0.25f;

private:
    void switchFace();
    void closeEyes();
    void setOffset(const glm::vec2& offset);
    engine::Routine blink();
    [[nodiscard]] int wantedFace() const;
    [[nodiscard]] bool heroDead() const;

    engine::Ref<engine::MeshRenderer> _face;
    engine::Ref<GameController> _gc;
    engine::Ref<HeroController> _hc;
    int _currFaceId = -1;
    bool _stopAll = false;
    // The open-eyes cell shown now; blinks and death go one row below it, never below twice.
    glm::vec2 openCell_{0.0f};
    engine::RoutineHandle blink_;
};

} // namespace game
