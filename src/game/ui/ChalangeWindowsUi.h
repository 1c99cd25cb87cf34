#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

class GameController;
class TweenAlpha;

// The challenge window: the next queued curved-bullet level, open (its start button plays it) or locked (the
// contract to finish first). Made on the first click of the challenge button and reused; every showing reloads it.
class ChalangeWindowsUi final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void Init();
    void LoadData();
    // The start button: plays the head of the queue; once per showing.
    void PlaySlowMod();
    // The close: the level goes on.
    void Exit();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Button> _exitBtn;
    // Interface captions in the scene's language; colours and numbers are fixed.
    std::string titleCaption = "CHALLENGE ";
    std::string lockedCaption = "FINISH CONTRACT ";
    std::string availableCaption = "AVAILABLE ";
    std::string taskCaption = " TASKS";

private:
    engine::Routine playButtonState(engine::Ref<engine::Animator> animator, const char* state);

    engine::Ref<GameController> _gc;
    engine::Ref<TweenAlpha> _tween;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _init = false;
    bool started_ = false; // the start button was pressed in this showing
    engine::Ref<engine::Transform> _slotSlowBullet;
};

} // namespace game
