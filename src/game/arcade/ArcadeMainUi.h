#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Button;
class ComponentDescriptor;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;
class HeroUpgradeWindowsUI;
class MoneySpawn;
class QuestController;

// The arcade scene's screen overlay: resource counters and the backpack load, the contract and fight buttons, the
// backpack-full banner and the one-time tutorial hint. The entry points a tap opens ignore taps while the arcade's
// UI-click lock is on.
class ArcadeMainUi final : public engine::Component {
public:
    static inline engine::Ref<ArcadeMainUi> Instanse;

    void Awake() override;
    void Start() override;

    void SetResursCountUi(bool needShowMoneyUi);
    void SetOnlyMainMoney();
    // Stops the hero and opens the hero upgrade window (false when the UI-click lock refused it); closing it
    // tries the arcade interstitial.
    bool ShowBtnUpgradeHero();
    void HideUpgradeHeroUi();
    // Coins fly from start to the money counter, carrying cost between them; the counter ends on the ledger.
    void ShowMoneyEffect(engine::Transform& start, int count, int cost);
    // The fight button shows once the sheriff's office is built.
    void CheckOpenFight();
    void ShowBtnContract();
    void HideBtnContract();
    void ShowOrHideInfoIsFullBack(bool show);
    void HideHelperArcade();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Text> _woodText;
    engine::Ref<engine::Text> _rockText;
    engine::Ref<engine::Text> _woodBoardText;
    engine::Ref<engine::Text> _arcadeMoneyText;
    engine::Ref<engine::Text> _moneyCoinText;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Text> _backPackCapacityText;
    engine::Ref<HeroUpgradeWindowsUI> _heroUpdateWindows;
    engine::Ref<engine::GameObject> _toContractBtn;
    engine::Ref<engine::GameObject> _infoIsFullBack;
    engine::Ref<engine::GameObject> _fightBtn;
    engine::Ref<engine::GameObject> _arcadeHelper;
    std::string _contractCaption = "CONTRACT";

private:
    engine::Routine hideBanner();
    [[nodiscard]] bool locked() const;

    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<MoneySpawn> _moneySpawn;
    engine::Ref<QuestController> _questContr;
    engine::Ref<engine::Button> _backPackBtn;
    bool _helperDisable = false;
};

} // namespace game
