#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Button;
class ComponentDescriptor;
class Text;
} // namespace engine

namespace game {

class ArcadeGameController;
class MaxAdsArcade;

// The window that pays out what won shooting levels parked for the arcade: as it is, or three times over after
// the rewarded ad "arcade_extra_reward". It is authored inactive; the quest chain shows it when something is
// parked, and a claim pays, saves both files and hands back to the chain. Whatever the order of taps and ad
// outcomes, the parked rewards are paid once.
class LootStartWindowsUi final : public engine::Component {
public:
    static inline engine::Ref<LootStartWindowsUi> Instance;
    static constexpr const char* AdPlacement = "arcade_extra_reward";
    static constexpr int AdMultiplier = 3;

    void Awake() override;

    void FreeClime();
    void AdsClime();
    // Starts the 2 s guard against a second ad tap without asking for an ad.
    void SetStateShowReward();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Text> _win_text;
    engine::Ref<engine::Text> _reward_1_text;
    engine::Ref<engine::Text> _reward_2_text;
    engine::Ref<engine::Text> _reward_3_text;
    engine::Ref<engine::Button> _freeBtn;
    engine::Ref<engine::Button> _adsBtn;
    // The words before the count of levels in the title.
    std::string _rewardCaption = "REWARD FOR ";

private:
    void writeTexts();
    void removeClickHandlers();
    void adCompleted();
    engine::Routine releaseGuard();

    engine::Ref<MaxAdsArcade> _ads;
    engine::Ref<ArcadeGameController> _arcadeCont;
    engine::RoutineHandle _guard;
    bool _showRewartStart = false;
    bool _claimed = false; // the parked rewards were paid by this window
};

} // namespace game
