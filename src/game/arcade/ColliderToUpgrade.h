#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class HeroControllerArcade;

// The hero upgrade zone: the hero standing still inside opens the hero upgrade window, once per stay; walking
// through never does, and a stay during the UI-click lock opens it when the lock ends. Leaving closes it.
class ColliderToUpgrade final : public engine::Component {
public:
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool _showing = false;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
