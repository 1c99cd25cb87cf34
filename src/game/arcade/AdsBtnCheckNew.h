#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/UiEvent.h"
#include "game/arcade/ResursData.h"

#include <string>

namespace engine {
class Button;
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

class ArcadeGameController;
class MaxAdsArcade;

// A button that grants a fixed amount of one resource for a watched rewarded ad. While enabled it checks once a
// second whether an ad is loaded and shows so; a tap asks for the ad, and only its completion grants.
class AdsBtnCheckNew final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Bound in the scene to the button's click.
    void TryShowAdsMoney();
    void SetStateShowReward();

    static void describe(engine::ComponentDescriptor& descriptor);

    std::string _enentName = "arcade_money_build";
    ResursData _rewardAdsBtn{1000, ResursTypeEnum::mainMoney};
    engine::Ref<engine::GameObject> _adsYes;
    engine::Ref<engine::GameObject> _adsNo;
    engine::UiEvent<> _compliteAds;

private:
    engine::Routine poll();
    engine::Routine releaseGuard();
    void setInteractable(bool value);
    void completed();

    engine::Ref<engine::Button> _adsBtn;
    engine::Ref<engine::GameObject> _mask;
    bool _showRewartStart = false;
    engine::RoutineHandle _adsCor;
};

} // namespace game
