#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class Button;
class ComponentDescriptor;
} // namespace engine

namespace game {

class GameController;

// The big curved-bullet offer: later (its out clip, then the small button) or try now (the level loads). Only the
// first tap on either button acts.
class PopupSlowBulletUi final : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    void LaterClick();
    void TryNowClick();
    // The last frame of "Popup_out".
    void AnimationOutEnd();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Button> _laterBtn;
    engine::Ref<engine::Button> _tryNow;

private:
    void removeListeners();

    engine::Ref<GameController> _gc;
    engine::Ref<engine::Animator> _anim;
    bool answered_ = false;
};

} // namespace game
