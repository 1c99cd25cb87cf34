#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Camera;
class ComponentDescriptor;
} // namespace engine

namespace game {

class AimUI;
class GameController;
class Human;
class VictoryUI;

// The level canvas controller ("Canvas"). It finds its widgets by child name when it is created and offers the
// HUD operations the controller, the hero, the aim rig and the opponents call, and the level's windows: win and
// claim, lose and continue, skip, restart, rate, and the hand-over to and from the upgrade window.
class MainUI final : public engine::Component {
public:
    void Awake() override;

    // --- HUD -----------------------------------------------------------------------------------------------------
    // Enemy counter: "kills/count", the kills clamped to 0..count; the done mark lights at exactly count.
    void setEnemyTextUI(int count, int kills);
    void setTargetDeadUI();
    void setBossUi();
    // Ammunition strip: num rounds of 60 units.
    void setAmoUI(int num);
    // Ammunition strip full again (the hero's magazine size).
    void reloadAmoUi();
    // The reload bar runs at the hero's reload speed.
    void enableReloadBar();
    // The twin revolvers' reload: the bar at speed 1.
    void enableReloadBarPistols();
    void disableBar();
    // No-internet window; the level pauses until the network is back.
    void showInternetOff();
    void chechInternetAgeen();
    [[nodiscard]] bool getSettingEnable() const;
    // A canvas child by "a/b" path; missing ones are skipped.
    void ShowObject(const std::string& objName);
    void HideObject(const std::string& objName);
    // A counted hit from startOfTheShot lights the screen corner on its side (left or right, top or bottom of the
    // view's middle) and fades it out.
    void setDamageHeroUI(const glm::vec3& startOfTheShot);
    // Off-screen arrows of the curved-bullet levels.
    void AddEnemyArrow(Human& enemy);
    void RemoveEnemyArrow(Human& enemy);
    // The camera the arrows refer to, and the test of whether the curved bullet flies.
    void SetCameraForArrows(engine::Camera& camera, std::function<bool()> flightStarted);

    // --- Curved bullet (MainUISlowBullet.cpp) -----------------------------------------------------------------------
    // The bullets left under "HELPER"/"Helper"/"Bullets_cont": 3 lights b2..b4, 2 b3 and b4, 1 b4; any other count
    // (the four of a fresh level included) leaves all off.
    void SetSlowBulletUi(int count);
    // The health block of the in-play HUD, hidden while a bullet is steered.
    void SlowBulletHideOrShowUi(bool show);
    // The challenge button comes in (once per level: a second call leaves it where it is).
    void ShowSlowBulletBtn();
    // The big offer, over the canvas (one at a time).
    void OpenPopupSlowBullet();
    [[nodiscard]] bool SlowBulletPopupOpen() const noexcept { return static_cast<bool>(slowBulletPopup_); }

    // --- Windows -------------------------------------------------------------------------------------------------
    void showSkipBtn();
    void hideSkipBtn();
    void blockRestart();
    // Win window with the level part and the head-shot part of the reward.
    void winUI(int levelMoney, int headShotMoney);
    // Lose window; escape selects the escape variant.
    void LoseUI(bool escape);
    void LoseUI();
    // Rate window in place of the win window; its answer calls the controller's rate or rateClose. False when
    // the level has no rate window: the caller goes on to the next level rather than leave the player stuck.
    [[nodiscard]] bool showStartWindows();
    // Money label and reward notices the controller's setters send.
    void spendMoneyUI(int amount);
    void claimOnX3Ads(int levelMoney, int headShotMoney);
    void setMoneyGiftAds(int amount);
    // The extra-bullet ad paid (the controller has raised the magazine): the upgrade window shows it.
    void bulletAdsComplite();
    // The gift box's bundle: the take button asks for the ad; the paid ad grants the bundle and frees the claim;
    // the decline (once per level) frees the claim and moves the prize to the end of the queue.
    void showFillAds();
    void FillAdsComplited();
    void fillCancel();

    // --- Settings, rate window, shop frame, free money (MainUIShop.cpp) ---------------------------------------------
    void showSettingUI();
    void hideSettingUI();
    // The switches flip their flag, save it and redraw their look.
    void setMusic();
    void setVibro();
    void goToGDPR();
    void goToGDPTerm();
    // Lights stars 1..star of the rate window.
    void clickStarRate(int star);
    // The rate window's answers, once per window: the lit stars, or the close.
    void rateClick();
    void rateClose();
    // The shop window fades in and pauses the level; the close fades it out and switches it off at the end.
    void openShop();
    void closeShop();
    [[nodiscard]] bool ShopOpen() const;
    void showAdsFreeMoney();

    // --- Level screen start-up, money label, win and lose windows (MainUIWindows.cpp) ------------------------------
    void Start() override;
    // Contract label: the contract word and the level number in their colours.
    void setLevelUI();
    void setMoneyUI();
    void checkAttapmtShop();
    // Canvas scaler match: height on screens wider than 9:16, else width; rep looks again after 1 s.
    void setMathScale(bool rep);
    // The plain claim; later calls (a second tap, a late multiplied reward) change nothing.
    void claimOn();
    // The multiplier ad of the claim button (3 or 5).
    void showAdsXX(int count);
    void checkCanShowAdsButton();
    void TryShowAdsBtn();
    // The gift box holds the claim buttons while it runs.
    void blockButtonFilledConteyner();
    void UnblockButtonFilledConteyner();
    void openUpdateWindows();
    // The upgrade window's close: its report first, then the controller's next-level step; once per showing.
    void closeUpdateWindows();
    void continueWithAdsUi();
    void continueWithAdsEscapeUi();
    void btnSkipLevelStart();
    void showRestartWindows();
    void hideRestartWindows();
    void RestartWindowsBtn();
    [[nodiscard]] bool RewardClaimStarted() const noexcept { return _claimStarted; }
    [[nodiscard]] bool MultiplierWatched() const noexcept { return _x3_or_x5_wached; }
    [[nodiscard]] bool PlainClaimOnly() const noexcept { return _plainClaimOnly; }
    [[nodiscard]] int MoneyLevelPart() const noexcept { return _moneyLeevl; }
    [[nodiscard]] int MoneyHeadShotPart() const noexcept { return _moneyHeadShot; }
    [[nodiscard]] engine::Text* MoneyText() const noexcept { return _moneyText.get(); }

    [[nodiscard]] engine::GameObject* NoInternetWindow() const noexcept { return _noInternetWindows.get(); }
    [[nodiscard]] engine::RectTransform* AmmoStrip() const noexcept { return _reloadTrans.get(); }
    [[nodiscard]] engine::Text* BanditCountText() const noexcept { return _banditCountText.get(); }
    // First-person levels: the revolver bullet row (its children are the magazine).
    [[nodiscard]] engine::GameObject* PistolBullCount() const noexcept { return _pistolBullCount.get(); }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored widgets ---
    engine::Ref<engine::GameObject> scope;       // scope overlay: "EXIT_btn", "Bullets_cont_2"/"b1", "Hit_bars"
    engine::Ref<engine::GameObject> shotWindows; // in-play HUD: "Targets_icons", "Health"
    engine::Ref<engine::GameObject> leftArrow;
    engine::Ref<engine::GameObject> RightArrow;
    engine::Ref<engine::GameObject> settingWindows;
    engine::Ref<engine::GameObject> winWindows;
    engine::Ref<engine::GameObject> loseWindows;
    engine::Ref<engine::GameObject> loseWindowsEscape;
    engine::Ref<engine::GameObject> reloadBar;
    engine::Ref<engine::GameObject> shop;
    engine::Ref<engine::GameObject> rate_window;
    engine::Ref<engine::GameObject> lastChance;
    engine::Ref<AimUI> mainAim;
    engine::Ref<engine::GameObject> hitBar;
    engine::Ref<engine::GameObject> hitBarsGun; // first-person levels: the hit-direction corners "1".."4"
    engine::Ref<engine::GameObject> arrows;
    engine::Ref<engine::GameObject> updateWindows;               // the upgrade window (its UpdateUI)
    engine::Ref<engine::GameObject> moneyContainer;              // the win window's reward coins (CoinUi)
    std::vector<engine::Ref<engine::GameObject>> worldCont;      // win window decoration per world 0..4
    engine::PrefabRef SlowBulletPopapPrefab;                     // the curved-bullet offer
    engine::Ref<engine::GameObject> SlowBulletBtn;               // the challenge button, brought in by the offer
    std::string contractWord = "CONTRACT";                       // the contract label's word, in the scene's language
    std::string policyPage = "https://sagebrush.example/policy"; // the maker's policy page

private:
    void enableImage(const char* pathUnderShotWindows);
    [[nodiscard]] engine::GameObject* canvasChild(const std::string& path) const;
    [[nodiscard]] VictoryUI* giftBox() const;

    engine::Ref<GameController> _gc;
    engine::Ref<engine::GameObject> _noInternetWindows;
    engine::Ref<engine::RectTransform> _reloadTrans;
    engine::Ref<engine::Text> _banditCountText;
    engine::Ref<engine::Animator> _reloadAnim;
    engine::Ref<engine::GameObject> _pistolBullCount;
    std::vector<engine::Ref<engine::GameObject>> _bulletCont;

    // Hit-direction corners (MainUIHitCorners.cpp): left top, right top, left bottom, right bottom.
    void takeHitCorners();
    engine::Ref<engine::GameObject> _leftTop;
    engine::Ref<engine::GameObject> _rightTop;
    engine::Ref<engine::GameObject> _leftDown;
    engine::Ref<engine::GameObject> _rightDown;

    // Level screen and windows (MainUIWindows.cpp).
    void awakeWindows();
    static void describeWindows(engine::ComponentDescriptor& descriptor);
    static void describeShop(engine::ComponentDescriptor& descriptor);
    static void describeSlowBullet(engine::ComponentDescriptor& descriptor);
    engine::Ref<engine::GameObject> slowBulletPopup_;
    bool slowBulletBtnShown_ = false;
    void refreshSettingSwitches() const;
    void openWinWindow();
    void setWindowText(const char* path, const std::string& text) const;
    void requestContinue(const char* window);
    void closePausingWindow(engine::GameObject* window);
    engine::Routine winWindowAfterDelay();
    engine::Routine loseWindowAfterDelay(bool escape);
    engine::Routine checkButtonAds();
    engine::Routine recheckAdsButton();
    engine::Routine ckeckAdsLoseBtn(std::string type);
    engine::Routine coinsFly();
    engine::Routine countClaimedMoney(int total);
    engine::Routine countMoneyLabel(int count, bool rising);
    engine::Routine mathScaleAgain();
    [[nodiscard]] int moneyNow() const noexcept;
    // Runs a step that may load a scene once the pressing button is done with its click list.
    void afterClick(std::function<void()> step);
    engine::Routine nextFrameCall(std::function<void()> step);

    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Text> _contractText;
    engine::Ref<engine::GameObject> _levelBar;
    engine::Ref<engine::GameObject> _moneyImg;
    engine::Ref<engine::GameObject> _attention_shop;
    engine::Ref<engine::Button> _claimNoAds;
    engine::Ref<engine::Button> _claimAds;
    engine::RoutineHandle _adsRecheck;
    int _moneyLeevl = 0;
    int _moneyHeadShot = 0;
    bool _blokedAdsButton = false;
    bool _x3_or_x5_wached = false;
    bool _plainClaimOnly = false;
    bool _winWindowRequested = false;
    bool _claimStarted = false; // the claim ran: buttons go, the money counts, nothing claims again
    bool _updateWindowClosed = false;
    bool _fillCanceled = false;
    bool _rateAnswered = false;
    std::shared_ptr<engine::Connection> _shopCloseHandler; // the pending close's completion handler
};

} // namespace game
