#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

class TweenAlpha;

// The logo splash of the loader scene: fades in, holds, fades out, then hands over to the loader object.
class StydioLogo final : public engine::Component {
public:
    static constexpr float HoldSeconds = 2.0f;

    static void describe(engine::ComponentDescriptor& descriptor);

    void Start() override;

    engine::Ref<engine::GameObject> loadObj;
    engine::Ref<TweenAlpha> _tween;

private:
    void fadedIn();
    void fadedOut();
    engine::Routine holdThenFadeOut();

    engine::Connection connection_;
};

} // namespace game
