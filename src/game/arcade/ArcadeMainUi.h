#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class ComponentDescriptor;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;
class IFreeResursBtn;
class IUpgradeBuild;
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

    // The pop-up over the station the hero stands at: its upgrade button opens the info window.
    void ShowUpdateUi(IUpgradeBuild& build);
    // Plays the pop-up out; it goes 0.2 s later unless something shows it again meanwhile.
    void HideUpdateUi();
    // The pop-up's rewarded-ad button for an offer; its tap asks for the offer's ad.
    void ShowAdsBtnUniversal(IFreeResursBtn& res);
    // Closes the whole pop-up.
    void HideAdsBtnUniversal();
    // Only the ad button when onlyAds is set, else the whole pop-up.
    void HideAdsBtnUniversal(bool onlyAds);
    // Over the parent's "Pivot_canvas" on the screen (the parent itself when it has none).
    void SetPositionUpdateUi(const engine::Transform& parent);
    // The station's info window with its upgrade button; showAnim plays it in.
    void ShowUpdateUiBtnOpen(IUpgradeBuild& build, bool showAnim);
    void HideUpdateUiBtn();
    // Reopens the info window of the last station shown.
    void UpgradeBuildAdsComplited();
    // The wagon's sell window and the cosmetic shop (ArcadeMainUiTrade.cpp).
    void ShowSellBackPack();
    [[nodiscard]] bool SellWindowIsOpen() const;
    void openShop();
    void closeShop();
    // The shop button's mark: a face can be bought.
    void CheckAtemptShop();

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
    engine::Ref<engine::GameObject> _updataBuildUi;
    engine::Ref<engine::GameObject> _updataBuildInfoUi;
    engine::Ref<engine::GameObject> _sellResursWindows;
    engine::Ref<engine::GameObject> _shop;

private:
    engine::Routine hideBanner();
    engine::Routine deactivateLater(engine::Ref<engine::GameObject> window);
    [[nodiscard]] bool locked() const;
    [[nodiscard]] bool fingerOnRockUpgrade(bool onlyOpen) const;
    void showPopup();
    static void describeStationWindows(engine::ComponentDescriptor& descriptor);
    void findShopControls();

    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<MoneySpawn> _moneySpawn;
    engine::Ref<QuestController> _questContr;
    engine::Ref<engine::Button> _backPackBtn;
    engine::Ref<engine::CanvasGroup> _canvasGroupBuildInfo;
    engine::Ref<engine::Component> _lastBuild; // the last station shown, an IUpgradeBuild
    engine::RoutineHandle _hidePopup;
    engine::RoutineHandle _hideInfo;
    engine::Ref<engine::GameObject> _shopBtn;
    engine::Ref<engine::GameObject> _attempShot;
    engine::Ref<engine::Button> _closeBtn;
    engine::Connection _shopCloseHandler; // the pending switch-off at the end of the close fade
    bool _helperDisable = false;
};

} // namespace game
