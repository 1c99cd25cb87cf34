#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/save/ResursTypeEnum.h"

namespace engine {
class Animator;
class ComponentDescriptor;
} // namespace engine

namespace game {

class FreeResurs;
class HeroControllerArcade;

// The pack a free cart turns into: it hands its units to the hero one per physics step while he stands in it,
// may trade and has room, and tells the cart when the last one is gone.
class AdsResursViever final : public engine::Component {
public:
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void SetData(ResursTypeEnum type, int count);
    void GetOutResursToHero(HeroControllerArcade& hero);
    [[nodiscard]] int Count() const noexcept { return _count; }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Routine stopAnimLater();
    void refreshLabel();

    ResursTypeEnum _resType = ResursTypeEnum::none;
    int _count = 0;
    engine::Ref<FreeResurs> _main;
    engine::Ref<engine::Animator> _animBuild;
    engine::Ref<HeroControllerArcade> _hero;
    engine::RoutineHandle _stopAnim;
};

} // namespace game
