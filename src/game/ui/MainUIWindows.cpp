// The level screen's start-up, the counting money label, the win window with its claim and multipliers, and the
// lose, continue, skip and restart windows.
#include "game/ui/MainUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeSaveBridge.h"
#include "game/level/BiomSetting.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/LevelNumber.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/MaxAds.h"
#include "game/ui/CoinUi.h"
#include "game/ui/TweenAlpha.h"
#include "game/ui/UpdateUI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace game {
namespace {

using Types = GameController::GameTypes;

// The claim counts the money up over this many seconds of game time while the coins fly.
constexpr float kClaimSeconds = 2.0f;
// The label steps per frame, not per second: 60 steps are the two seconds of a 30 fps device.
constexpr int kLabelFrames = 60;
// A full bar stands for 15 levels; winUI wraps higher numbers back into 1 to 15.
constexpr int kLevelsInBar = 15;
// The icon jumps to 1.5 times its size and shrinks back to 1 over the pulse time.
constexpr float kMoneyIconPulse = 1.5f;
constexpr float kMoneyIconPulseSeconds = 0.3f;

// Folds an empty root and an unknown path into one null result, so callers need a single test.
engine::Transform* childAt(const engine::Ref<engine::GameObject>& root, const char* path) {
    const engine::GameObject* object = root.get();
    return object != nullptr ? object->transform().find(path) : nullptr;
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* live = object.get()) {
        live->setActive(active);
    }
}

// Whole-number money as the label shows it ("0" format: halves away from zero).
std::string wholeNumber(float value) {
    return std::to_string(static_cast<long long>(std::lround(value)));
}

MaxAds* levelAds() {
    return EntitiesLocator::Instance().maxAds.get();
}

// A level without an ad manager counts as not ready, which leaves the ad buttons disabled.
bool rewardedReady() {
    const MaxAds* ads = levelAds();
    return ads != nullptr && ads->getIsLoadRevard();
}

} // namespace

// --- Start-up ----------------------------------------------------------------------------------------------------

void MainUI::awakeWindows() {
    if (engine::Transform* label = transform().find("WANTED_window/Contract_text")) {
        _contractText = engine::Ref<engine::Text>(label->getComponent<engine::Text>());
    }
    if (engine::Transform* label = transform().find("MONEY_count/Money_count_Text")) {
        _moneyText = engine::Ref<engine::Text>(label->getComponent<engine::Text>());
    }
    if (engine::Transform* bar = childAt(winWindows, "Levels_bar/Bullets_yellow")) {
        _levelBar = engine::Ref<engine::GameObject>(bar->gameObject());
    }
    // Passing true also schedules one repeat of the scaling a second later.
    setMathScale(true);
    const GameController* controller = _gc.get();
    const bool slowBullet = controller != nullptr && controller->gameType == Types::SlowBullet;
    // Outside SlowBullet levels the arcade button loses its click listeners as well as its
    // visibility, so nothing that reactivates it brings the old action back.
    if (!slowBullet) {
        if (engine::Transform* arcade = transform().find("Button_arcade")) {
            if (engine::Button* button = arcade->getComponent<engine::Button>()) {
                button->onClick().removeAllListeners();
            }
            arcade->gameObject().setActive(false);
        }
    }
}

void MainUI::Start() {
    // The lookups come before the calls at the end of Start: checkAttapmtShop needs
    // _attention_shop and checkButtonAds needs _claimAds. The two text labels must already have
    // been found by awakeWindows.
    if (engine::Transform* plain = childAt(winWindows, "CLAIM_NO_AD_Button")) {
        _claimNoAds = engine::Ref<engine::Button>(plain->getComponent<engine::Button>());
    }
    if (engine::Transform* ad = childAt(winWindows, "CLAIM_AD_Button")) {
        _claimAds = engine::Ref<engine::Button>(ad->getComponent<engine::Button>());
    }
    if (engine::Transform* attention = transform().find("Button_shop/Attention_shop")) {
        _attention_shop = engine::Ref<engine::GameObject>(attention->gameObject());
    }
    if (engine::Transform* icon = transform().find("MONEY_count/Image_end")) {
        _moneyImg = engine::Ref<engine::GameObject>(icon->gameObject());
    }
    const GameController* controller = _gc.get();
    // The shop button is hidden up to and including level 3.
    if (controller != nullptr && controller->CurrLevel() <= 3) {
        HideObject("Button_shop");
    }
    setLevelUI();
    setMoneyUI();
    takeHitCorners();
    checkAttapmtShop();
    startRoutine(checkButtonAds());
}

void MainUI::setMathScale(bool rep) {
    if (engine::CanvasScaler* scaler = getComponent<engine::CanvasScaler>()) {
        const engine::Platform& platform = engine::Platform::current();
        // A height of zero gives a ratio of 0 instead of a division by zero, and so falls into the
        // narrow case below.
        const float ratio = platform.screenHeight() > 0 ? static_cast<float>(platform.screenWidth()) /
                                                              static_cast<float>(platform.screenHeight())
                                                        : 0.0f;
        // 0.5625 is 9:16. A 1080x1920 screen is exactly at the limit and matches width (0); a
        // 1536x2048 screen gives 0.75 and matches height (1).
        scaler->setMatchWidthOrHeight(ratio > 0.5625f ? 1.0f : 0.0f);
    }
    // The repeat calls back with rep false, which ends the chain after one extra pass.
    if (rep && gameObject().activeInHierarchy()) {
        startRoutine(mathScaleAgain());
    }
}

engine::Routine MainUI::mathScaleAgain() {
    // A screen size that settles late is picked up.
    co_await engine::Wait{1.0f};
    setMathScale(false);
}

void MainUI::setLevelUI() {
    engine::Text* label = _contractText.get();
    GameController* controller = _gc.get();
    if (label == nullptr || controller == nullptr) {
        return;
    }
    int number = controller->CurrLevel();
    if (controller->gameType == Types::SlowBullet) {
        const auto& queue = controller->GetSave().SlowBulletSaveData;
        // SlowBullet levels take their number from the front of their own saved queue; an absent
        // or empty queue shows 0.
        number = queue && !queue->empty() ? queue->front().CurrLevel : 0;
    }
    label->setText("<color=#A68463>" + contractWord + " </color><color=#FF7062>" + std::to_string(number) + "</color>");
}

int MainUI::moneyNow() const noexcept {
    const GameController* controller = _gc.get();
    return controller != nullptr ? controller->Money() : 0;
}

void MainUI::setMoneyUI() {
    if (engine::Text* label = _moneyText.get()) {
        label->setText(std::to_string(moneyNow()));
    }
}

// --- Counting money label ----------------------------------------------------------------------------------------

void MainUI::spendMoneyUI(int amount) {
    // An inactive screen skips the count, and the label keeps its text until the next setMoneyUI.
    if (gameObject().activeInHierarchy()) {
        startRoutine(countMoneyLabel(amount, false));
    }
}

void MainUI::setMoneyGiftAds(int amount) {
    if (gameObject().activeInHierarchy()) {
        startRoutine(countMoneyLabel(amount, true));
    }
}

// Serves both directions: rising adds after a gift, falling subtracts after a purchase. It must
// start after the balance has changed, because the old balance is worked out backwards from the
// new one.
engine::Routine MainUI::countMoneyLabel(int count, bool rising) {
    if (engine::GameObject* icon = _moneyImg.get()) {
        icon->transform().setLocalScale(glm::vec3(kMoneyIconPulse));
        engine::Tweens::scale(icon->transform(), glm::vec3(1.0f), kMoneyIconPulseSeconds).setTarget(*icon);
    }
    // The money has already changed; the label walks from the old balance to the new one.
    const float step = static_cast<float>(count) / static_cast<float>(kLabelFrames);
    // Spending 300 with 700 left starts the label at 1000 and takes off 5 a frame, reaching 700
    // after 60 frames. A gift of 300 that brings the balance to 700 starts at 400 and climbs.
    float shown = static_cast<float>(moneyNow()) + (rising ? -static_cast<float>(count) : static_cast<float>(count));
    for (int frame = 0; frame < kLabelFrames; ++frame) {
        co_await engine::NextFrame{};
        shown += rising ? step : -step;
        // The balance is read again on each frame, so the limits follow a change made during the
        // count. The label cannot go below zero.
        shown = std::clamp(shown, 0.0f, std::max(0.0f, static_cast<float>(moneyNow()) + static_cast<float>(count)));
        if (engine::Text* label = _moneyText.get()) {
            label->setText(wholeNumber(shown));
        }
    }
    co_await engine::NextFrame{};
    // Writes the real balance over the counted figure, which removes rounding drift and takes in
    // other changes made meanwhile. The shop mark is refreshed last because it may depend on the
    // balance.
    setMoneyUI();
    checkAttapmtShop();
}

// --- Win window --------------------------------------------------------------------------------------------------

void MainUI::winUI(int levelMoney, int headShotMoney) {
    // The amounts are kept for later steps: openWinWindow prints them, claimOn adds them up, and a
    // multiplied reward may replace them in between.
    _moneyLeevl = levelMoney;
    _moneyHeadShot = headShotMoney;
    disableBar();
    const GameController* controller = _gc.get();
    if (const engine::GameObject* bar = _levelBar.get(); bar != nullptr && controller != nullptr) {
        // CurrLevel is already past the level just won, so the bar is worked out from the previous
        // number.
        int lit = LevelNumber::previous(controller->CurrLevel());
        // Level 32 becomes 17 and then 2, lighting two segments. Level 15 stays 15 and shows a
        // full bar, where a plain remainder would give 0.
        while (lit > kLevelsInBar) {
            lit -= kLevelsInBar;
        }
        const engine::Transform& segments = bar->transform();
        // The child count is a second limit, so a bar with fewer than 15 segments is not read past
        // its end.
        for (int i = 0; i < lit && i < static_cast<int>(segments.childCount()); ++i) {
            segments.child(static_cast<std::size_t>(i))->gameObject().setActive(true);
        }
    }
    // The camera reports the win once; a second report must not open a second window or claim twice.
    if (_winWindowRequested || !gameObject().activeInHierarchy()) {
        return;
    }
    // Set before the delay starts, so a report that comes during the wait is stopped too.
    _winWindowRequested = true;
    startRoutine(winWindowAfterDelay());
}

engine::Routine MainUI::winWindowAfterDelay() {
    const GameController* controller = _gc.get();
    // The delay is read before the wait. openWinWindow fetches the controller again, since it may
    // be gone by then.
    co_await engine::Wait{controller != nullptr ? controller->waitToWin : 0.0f};
    openWinWindow();
}

// Paths are relative to winWindows. A path that is not in the layout is skipped silently, so
// renaming an object there leaves its old text showing.
void MainUI::setWindowText(const char* path, const std::string& text) const {
    if (engine::Transform* child = childAt(winWindows, path)) {
        if (engine::Text* label = child->getComponent<engine::Text>()) {
            label->setText(text);
        }
    }
}

void MainUI::openWinWindow() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // SlowBullet levels take their level number from the saved queue and show the second amount as
    // a bullet bonus. They return early, so they skip the world picture and the gift box and
    // upgrade check.
    if (controller->gameType == Types::SlowBullet) {
        setActive(winWindows, true);
        const auto& queue = controller->GetSave().SlowBulletSaveData;
        const int number = queue && !queue->empty() ? LevelNumber::previous(queue->front().CurrLevel) : 0;
        setWindowText("Header/Level_num_Text", std::to_string(number));
        setWindowText("Rewards/reward/Reward_Text", "+" + std::to_string(_moneyLeevl));
        setWindowText("Levels_bar/bulletBonus/Bullet_Text", "+" + std::to_string(_moneyHeadShot));
        TryShowAdsBtn();
        return;
    }
    const int world = controller->getWorldId();
    // The world id is used as an index into worldCont; an id outside the list shows no world
    // picture.
    if (world >= 0 && world < static_cast<int>(worldCont.size())) {
        setActive(worldCont[static_cast<std::size_t>(world)], true);
    }
    setActive(winWindows, true);
    setWindowText("Header/Level_num_Text", std::to_string(LevelNumber::previous(controller->CurrLevel())));
    setWindowText("Rewards/reward/Reward_Text", "+" + std::to_string(_moneyLeevl));
    setWindowText("Rewards/headShot/Headshot_Text", "+" + std::to_string(_moneyHeadShot));
    checkCanShowAdsButton();
}

void MainUI::checkCanShowAdsButton() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const int won = LevelNumber::previous(controller->CurrLevel());
    // Either condition is enough to drop the ad offer: the box reaching exactly 100 for the level
    // won, or an upgrade window due after it.
    const bool boxFull = StaticSetting::getCurrLevelFilBoxProcent(won, "end") == 100;
    const BiomSetting* bioms = BiomSetting::Instanse.get();
    const bool upgradeFollows = bioms != nullptr && bioms->NeedToShotUpgradeWindows(won);
    if (!boxFull && !upgradeFollows) {
        TryShowAdsBtn();
        return;
    }
    // The gift box or the upgrade window follows: the ad button becomes a second plain claim.
    if (engine::Button* plain = _claimNoAds.get()) {
        // The ad button takes over the plain claim below, so the original plain button is hidden
        // to avoid showing two that do the same.
        plain->gameObject().setActive(false);
    }
    if (engine::Button* ad = _claimAds.get()) {
        for (const char* name : {"Image", "X_Text"}) {
            if (engine::Transform* child = ad->transform().find(name)) {
                engine::destroy(child->gameObject());
            }
        }
        // The old listeners go first; otherwise one tap could start an ad as well as the claim.
        ad->onClick().removeAllListeners();
        ad->onClick().addListener([this] { claimOn(); });
        ad->setInteractable(true);
    }
    // Tells checkButtonAds to leave this button alone. Without it, the next pass would disable the
    // plain claim whenever no ad is loaded.
    _plainClaimOnly = true;
    controller->saveShowAds(true);
}

void MainUI::TryShowAdsBtn() {
    if (engine::Button* plain = _claimNoAds.get()) {
        plain->setInteractable(true);
    }
    const GameController* controller = _gc.get();
    const std::string offer =
        BiomSetting::ItsX3_Or_X5_revard(controller != nullptr ? LevelNumber::previous(controller->CurrLevel()) : 0);
    // Only the exact text "x5" gives 5; other answers count as 3. The caption shows the text
    // itself, so the two must agree.
    const int count = offer == "x5" ? 5 : 3;
    engine::Button* ad = _claimAds.get();
    if (ad == nullptr) {
        return;
    }
    // Clearing first keeps a single listener however often this runs, so one tap asks for one ad
    // with the current multiplier.
    ad->onClick().removeAllListeners();
    ad->onClick().addListener([this, count] { showAdsXX(count); });
    if (engine::Transform* caption = ad->transform().find("X_Text")) {
        if (engine::Text* text = caption->getComponent<engine::Text>()) {
            text->setText(offer);
        }
    }
    ad->setInteractable(rewardedReady());
}

// Started once from Start and has no exit of its own. Every two seconds it matches the ad button
// to whether an ad is loaded, unless the buttons are blocked or the button has become a plain
// claim.
engine::Routine MainUI::checkButtonAds() {
    for (;;) {
        if (!_blokedAdsButton && !_plainClaimOnly) {
            if (engine::Button* ad = _claimAds.get()) {
                ad->setInteractable(rewardedReady());
            }
        }
        co_await engine::Wait{2.0f};
    }
}

void MainUI::showAdsXX(int count) {
    // Once a claim has begun the amounts are fixed, so an ad watched now could no longer raise
    // them.
    if (_claimStarted) {
        return;
    }
    if (MaxAds* ads = levelAds()) {
        const engine::Ref<GameController> controller = _gc;
        MaxAds::RewardedRequest request;
        // The multiplier becomes part of the placement name, giving "bonus_x3" or "bonus_x5" for
        // the two offers set up in TryShowAdsBtn.
        request.placement = "bonus_x" + std::to_string(count);
        // The controller multiplies once per level and only before the claim; it then calls claimOnX3Ads.
        request.onReward = [controller, count] {
            if (GameController* live = controller.get()) {
                live->setXXMoney(count);
            }
        };
        ads->showRewarded(std::move(request));
    }
    if (engine::Button* ad = _claimAds.get()) {
        ad->setInteractable(rewardedReady());
    }
    // Stops the recheck left by an earlier tap, so repeated taps do not pile up routines on the
    // same button.
    stopRoutine(_adsRecheck);
    _adsRecheck = startRoutine(recheckAdsButton());
}

// Waits before its first look, because showAdsXX has just set the button. It ends when an ad is
// ready or the button is gone; checkButtonAds goes on with its own passes.
engine::Routine MainUI::recheckAdsButton() {
    for (;;) {
        co_await engine::Wait{3.0f};
        engine::Button* ad = _claimAds.get();
        if (ad == nullptr) {
            co_return;
        }
        ad->setInteractable(rewardedReady());
        if (ad->interactable()) {
            co_return;
        }
    }
}

void MainUI::claimOnX3Ads(int levelMoney, int headShotMoney) {
    // A reward that arrives after the claim, or a second one, must not change what was claimed.
    if (_claimStarted || _x3_or_x5_wached) {
        MyDebug::Log("Multiplied reward ignored: the reward was already claimed or multiplied");
        return;
    }
    // Set before claimOn, which reads it to choose the reported result. It also turns away a
    // second reward.
    _x3_or_x5_wached = true;
    // The arguments are already multiplied and replace the stored amounts, so claimOn pays their
    // sum without multiplying again.
    _moneyLeevl = levelMoney;
    _moneyHeadShot = headShotMoney;
    setWindowText("Rewards/reward/Reward_Text", "+" + std::to_string(levelMoney));
    const GameController* controller = _gc.get();
    const bool slowBullet = controller != nullptr && controller->gameType == Types::SlowBullet;
    setWindowText(slowBullet ? "Levels_bar/bulletBonus/Bullet_Text" : "Rewards/headShot/Headshot_Text",
                  "+" + std::to_string(headShotMoney));
    claimOn();
}

void MainUI::claimOn() {
    // The buttons are destroyed only at the end of the frame: a second tap in the same frame must find this set.
    if (_claimStarted) {
        return;
    }
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // Set only after the controller is found, so a tap that could not be carried out leaves the
    // claim open for another.
    _claimStarted = true;
    for (const engine::Ref<engine::Button>& button : {_claimNoAds, _claimAds}) {
        if (engine::Button* live = button.get()) {
            engine::destroy(live->gameObject());
        }
    }
    // The recheck works on the ad button destroyed just above, so it has no more to do.
    stopRoutine(_adsRecheck);
    // Both routines run side by side and are laid out over kClaimSeconds, so the coins fly while
    // the label counts.
    startRoutine(coinsFly());
    // The sum is passed by value, so the routine pays what was claimed even if the stored amounts
    // change later.
    startRoutine(countClaimedMoney(_moneyLeevl + _moneyHeadShot));

    std::string result = "normal";
    if (_x3_or_x5_wached) {
        result = controller->gameType == Types::Bonus ? "claim_x5" : "claim_x3";
    }
    const std::int64_t levelNumber = LevelNumber::previous(controller->CurrLevel());
    const GameController::EventParams params{{"level_number", levelNumber},
                                             {"level_name", controller->levelName()},
                                             {"level_type", controller->levelType()},
                                             {"result", result},
                                             {"level_count", static_cast<std::int64_t>(controller->LevelCountForAds())},
                                             {"level_loop", static_cast<std::int64_t>(StaticSetting::getLoopCount())},
                                             {"level_reward", static_cast<std::int64_t>(_moneyLeevl)},
                                             {"headshot_bonus", static_cast<std::int64_t>(_moneyHeadShot)}};
    controller->SendEvent("result_window", params);
}

// The coins are kept as Refs because the loop waits between them and one may be destroyed
// meanwhile; its turn then passes without a flight.
engine::Routine MainUI::coinsFly() {
    std::vector<engine::Ref<CoinUi>> coins;
    if (const engine::GameObject* container = moneyContainer.get()) {
        for (CoinUi* coin : container->getComponentsInChildren<CoinUi>()) {
            coins.emplace_back(coin);
        }
    }
    // Without coins there is nothing to animate, and the gap below would divide by zero.
    if (coins.empty()) {
        co_return;
    }
    // Spreads the starts evenly over the claim time: 8 coins in 2 seconds leave one every 0.25
    // seconds.
    const float gap = kClaimSeconds / static_cast<float>(coins.size());
    for (const engine::Ref<CoinUi>& coin : coins) {
        if (CoinUi* live = coin.get()) {
            live->setPoint();
        }
        co_await engine::Wait{gap};
    }
}

// The counting is for show and the payment comes after it. The money is not yet in the balance
// while the label runs, so the count starts from the current balance and climbs.
engine::Routine MainUI::countClaimedMoney(int total) {
    // The step is fixed per frame while the length is measured in time: a total of 240 adds 2 a
    // frame, whatever the frame rate.
    const float step = static_cast<float>(total) / (kClaimSeconds * static_cast<float>(kLabelFrames));
    float shown = static_cast<float>(moneyNow());
    float left = kClaimSeconds;
    while (left > 0.0f) {
        // The ceiling is the balance plus the reward, so at a high frame rate the label stops
        // there instead of running past it.
        shown =
            std::clamp(shown + step, 0.0f, std::max(0.0f, static_cast<float>(moneyNow()) + static_cast<float>(total)));
        if (engine::Text* label = _moneyText.get()) {
            label->setText(wholeNumber(shown));
        }
        // Uses scaled time, so the count and the payment after it are held back while the game's
        // time stands still.
        left -= engine::Time::scaledDelta();
        co_await engine::NextFrame{};
    }
    co_await engine::Wait{0.3f};
    // Fetched after the waits, because a pointer taken at the start might no longer be valid here.
    GameController* controller = _gc.get();
    // Adds and writes once per level: nothing else is paid or parked if the reward was already taken.
    if (controller == nullptr || !controller->claimLevelReward(total)) {
        co_return;
    }
    // Comes after the successful claim, so a reward that was refused as already taken does not
    // write the arcade result either.
    ArcadeSaveBridge::SetArcadeCointWin(engine::Platform::current().dataFolder(), controller->CurrLevel(),
                                        controller->HeadShotCount());
    const BiomSetting* bioms = BiomSetting::Instanse.get();
    if (bioms != nullptr && bioms->NeedToShotUpgradeWindows(LevelNumber::previous(controller->CurrLevel()))) {
        // The next level is not started yet on this path: closeUpdateWindows calls winBtn once the
        // player leaves the upgrade window.
        openUpdateWindows();
    } else {
        controller->winBtn();
    }
}

void MainUI::blockButtonFilledConteyner() {
    // The flag holds off checkButtonAds, which would otherwise enable the ad button again on its
    // next pass.
    _blokedAdsButton = true;
    for (const engine::Ref<engine::Button>& button : {_claimNoAds, _claimAds}) {
        if (engine::Button* live = button.get()) {
            live->setInteractable(false);
        }
    }
}

void MainUI::UnblockButtonFilledConteyner() {
    _blokedAdsButton = false;
    if (engine::Button* plain = _claimNoAds.get()) {
        plain->setInteractable(true);
    }
    if (engine::Button* ad = _claimAds.get()) {
        // A button turned into a plain claim needs no ad and is always enabled; otherwise it
        // depends on whether an ad is loaded.
        ad->setInteractable(_plainClaimOnly || rewardedReady());
    }
}

void MainUI::openUpdateWindows() {
    // The upgrade window is switched on before the win window begins to fade, so the screen is not
    // left empty between the two.
    setActive(updateWindows, true);
    engine::GameObject* window = winWindows.get();
    TweenAlpha* fade = window != nullptr ? window->getComponent<TweenAlpha>() : nullptr;
    // Without a tween there is no end to wait for, so the win window is switched off at once.
    if (fade == nullptr) {
        setActive(winWindows, false);
        return;
    }
    const engine::Ref<engine::GameObject> target = winWindows;
    // The shared holder lets the handler remove itself when it fires, so a later fade of this
    // window does not switch it off again.
    auto connection = std::make_shared<engine::Connection>();
    *connection = fade->onFinished().connect([target, connection, fade] {
        fade->onFinished().disconnect(*connection);
        setActive(target, false);
    });
    fade->PlayForward();
}

void MainUI::closeUpdateWindows() {
    // A second tap before the next level loads must neither report the window again nor start the level twice.
    if (_updateWindowClosed) {
        return;
    }
    _updateWindowClosed = true;
    const engine::GameObject* window = updateWindows.get();
    // The upgrade window gets its close event before the step that moves on to the next level.
    if (UpdateUI* upgrades = window != nullptr ? window->getComponent<UpdateUI>() : nullptr) {
        upgrades->eventClose();
    }
    const engine::Ref<GameController> controller = _gc;
    afterClick([controller] {
        if (GameController* live = controller.get()) {
            live->winBtn();
        }
    });
}

// --- Lose windows ------------------------------------------------------------------------------------------------

void MainUI::LoseUI() {
    // With false, the choice of window is left to the controller's LoseEscape, which
    // loseWindowAfterDelay checks.
    LoseUI(false);
}

void MainUI::LoseUI(bool escape) {
    disableBar();
    const GameController* controller = _gc.get();
    if (controller != nullptr && controller->gameType == Types::Bonus) {
        HideObject("Pistol_Bullets_cont");
    }
    // The settings and the restart confirmation can both be open when the level is lost. They are
    // closed first so that neither stays up, with its pause, under the lose window.
    closePausingWindow(settingWindows.get());
    if (engine::Transform* confirm = transform().find("Restart_window")) {
        closePausingWindow(&confirm->gameObject());
    }
    if (gameObject().activeInHierarchy()) {
        startRoutine(loseWindowAfterDelay(escape));
    }
}

void MainUI::closePausingWindow(engine::GameObject* window) {
    // A window that is already closed leaves the pause flag alone, since something else, such as
    // the shop, may have set it.
    if (window == nullptr || !window->activeSelf()) {
        return;
    }
    window->setActive(false);
    // The window paused the level while it was open; a continue must resume a live level.
    if (GameController* controller = _gc.get()) {
        controller->pause = false;
    }
}

engine::Routine MainUI::loseWindowAfterDelay(bool escape) {
    const GameController* controller = _gc.get();
    const bool byEscape = escape || (controller != nullptr && controller->LoseEscape());
    // An escape waits a fixed 0.2 seconds; other losses use the controller's waitToLose, or no
    // wait without a controller.
    co_await engine::Wait{byEscape ? 0.2f : (controller != nullptr ? controller->waitToLose : 0.0f)};
    // Read again after the wait: the controller may be gone, or LoseEscape may have changed. The
    // window follows the later answer, even if the delay was chosen by the earlier one.
    controller = _gc.get();
    const bool escapeNow = escape || (controller != nullptr && controller->LoseEscape());
    engine::GameObject* window = (escapeNow ? loseWindowsEscape : loseWindows).get();
    // A window already open means another LoseUI call got here first, so the fade and the button
    // routine are not started twice.
    if (window == nullptr || window->activeSelf()) {
        co_return;
    }
    // Made transparent before it is switched on, so it does not show at full strength ahead of its
    // fade.
    if (engine::CanvasGroup* group = window->getComponent<engine::CanvasGroup>()) {
        group->setAlpha(0.0f);
    }
    window->setActive(true);
    // The routine recognises "escape" and treats other text as the standard window, so the two
    // spellings have to stay in step.
    startRoutine(ckeckAdsLoseBtn(escapeNow ? "escape" : "standart"));
    if (TweenAlpha* fade = window->getComponent<TweenAlpha>()) {
        fade->PlayForward();
    }
}

// The type is taken by value because the routine outlives the call that starts it and needs its
// own copy.
engine::Routine MainUI::ckeckAdsLoseBtn(std::string type) {
    engine::Ref<engine::Button> button;
    if (engine::Transform* found = childAt(type == "escape" ? loseWindowsEscape : loseWindows, "CONTINUE_AD_Button")) {
        button = engine::Ref<engine::Button>(found->getComponent<engine::Button>());
    }
    // Runs once a second until the button is gone. It keeps going while the button is merely
    // hidden, so the state is current if requestContinue shows it again.
    while (engine::Button* live = button.get()) {
        live->setInteractable(rewardedReady());
        co_await engine::Wait{1.0f};
    }
}

void MainUI::continueWithAdsUi() {
    requestContinue("standart");
}
void MainUI::continueWithAdsEscapeUi() {
    requestContinue("escape");
}

void MainUI::requestContinue(const char* window) {
    // Compares the characters through std::string; comparing the two pointers would test addresses
    // instead of text.
    const bool escape = std::string(window) == "escape";
    engine::GameObject* continueButton = nullptr;
    if (engine::Transform* found = childAt(escape ? loseWindowsEscape : loseWindows, "CONTINUE_AD_Button")) {
        continueButton = &found->gameObject();
        // Hidden before the ad is requested, so a second tap cannot send another request. Only a
        // Busy answer brings it back.
        continueButton->setActive(false);
    }
    const engine::Ref<GameController> controller = _gc;
    MaxAds* ads = levelAds();
    if (ads == nullptr) {
        // No ad manager on the level is no ad ready: the level restarts.
        afterClick([controller] {
            if (GameController* live = controller.get()) {
                live->restart(false);
            }
        });
        return;
    }
    MaxAds::RewardedRequest request;
    request.placement = "continue_btn";
    request.continueLevel = true;
    // The callbacks outlive this call, so they hold a Ref and do nothing if the controller has
    // gone by the time the ad ends.
    request.onReward = [controller] {
        if (GameController* live = controller.get()) {
            live->continueWithAds();
        }
    };
    // No ad ready, closed early or failed to display: the try is over.
    request.onCancel = [controller] {
        if (GameController* live = controller.get()) {
            live->restart(false);
        }
    };
    // Other answers need no handling here, because their outcome reaches the level through
    // onReward or onCancel.
    if (ads->showRewarded(std::move(request)) == MaxAds::RewardedShow::Busy && continueButton != nullptr) {
        // Another ad is on screen and this tap did nothing: keep the offer.
        continueButton->setActive(true);
    }
}

// --- Skip offer and restart --------------------------------------------------------------------------------------

namespace {

// Switches the image, the button and the caption one by one; a part the layout lacks is passed
// over.
void switchSkipOffer(const engine::Transform& canvas, bool on) {
    engine::Transform* skip = canvas.find("SkipLevel");
    if (skip == nullptr) {
        return;
    }
    // The object stays active so the layout does not move; only what shows and takes taps is switched.
    if (engine::Image* image = skip->getComponent<engine::Image>()) {
        image->setEnabled(on);
    }
    if (engine::Button* button = skip->getComponent<engine::Button>()) {
        button->setEnabled(on);
    }
    if (engine::Transform* caption = skip->find("Text")) {
        if (engine::Text* text = caption->getComponent<engine::Text>()) {
            text->setEnabled(on);
        }
    }
}

} // namespace

void MainUI::showSkipBtn() {
    switchSkipOffer(transform(), true);
}

void MainUI::hideSkipBtn() {
    switchSkipOffer(transform(), false);
}

void MainUI::btnSkipLevelStart() {
    if (engine::GameObject* shopButton = engine::GameObject::find("Button_shop")) {
        shopButton->setActive(false);
    }
    MaxAds* ads = levelAds();
    if (ads == nullptr) {
        return;
    }
    const engine::Ref<GameController> controller = _gc;
    const engine::Ref<MainUI> self(this);
    // The manager answers "not ready" through the cancel, inside the call: only a shown ad's cancel hides the offer.
    auto shown = std::make_shared<bool>(false);
    MaxAds::RewardedRequest request;
    request.placement = "skip_level_btn";
    // The offer is hidden before the controller grants the skip, so it cannot be tapped again
    // while the skip is carried out.
    request.onReward = [controller, self] {
        if (MainUI* screen = self.get()) {
            screen->hideSkipBtn();
        }
        if (GameController* live = controller.get()) {
            live->skipLevelRewards();
        }
    };
    // A cancel made inside showRewarded still reads false, because the flag is written only when
    // that call returns. The offer then stays; a cancel after a shown ad reads true and hides it.
    request.onCancel = [self, shown] {
        if (MainUI* screen = self.get(); screen != nullptr && *shown) {
            screen->hideSkipBtn();
        }
    };
    *shown = ads->showRewarded(std::move(request)) == MaxAds::RewardedShow::Shown;
}

void MainUI::showRestartWindows() {
    // Handles the pause alone; the window object is not switched here. LoseUI clears the same flag
    // if Restart_window is still open when the level is lost.
    if (GameController* controller = _gc.get()) {
        controller->pause = true;
    }
}

void MainUI::hideRestartWindows() {
    if (GameController* controller = _gc.get()) {
        controller->pause = false;
    }
}

void MainUI::RestartWindowsBtn() {
    // The restart goes through afterClick because it may replace the scene that holds the button
    // being pressed.
    const engine::Ref<GameController> controller = _gc;
    afterClick([controller] {
        if (GameController* live = controller.get()) {
            live->restart(false);
        }
    });
}

void MainUI::afterClick(std::function<void()> step) {
    // Inside a frame the engine applies a scene load at the frame's end. A press between frames (the autopilot,
    // tests) would load at once, destroying the pressed button while its click list still runs.
    if (engine::Engine::current().inFrame() || !gameObject().activeInHierarchy()) {
        // Also taken when the screen is inactive: the other path needs a routine, which this file
        // starts only on an active object.
        step();
        return;
    }
    startRoutine(nextFrameCall(std::move(step)));
}

// The step is taken by value, so the routine owns it, with the Refs it captured, until the next
// frame.
engine::Routine MainUI::nextFrameCall(std::function<void()> step) {
    co_await engine::NextFrame{};
    step();
}

void MainUI::blockRestart() {
    if (engine::Transform* button = transform().find("RELOAD_Button")) {
        // The button is destroyed, not disabled, so there is no call here that undoes it.
        engine::destroy(button->gameObject());
    }
}

void MainUI::describeWindows(engine::ComponentDescriptor& descriptor) {
    // Each name is a separate string, so renaming a C++ member leaves the registered name as it
    // was, and changing the string breaks whatever looks it up by that name.
    descriptor.field("moneyContainer", &MainUI::moneyContainer)
        .field("worldCont", &MainUI::worldCont)
        .field("contractWord", &MainUI::contractWord)
        .method("claimOn", &MainUI::claimOn)
        .method("showAdsXX", &MainUI::showAdsXX)
        .method("openUpdateWindows", &MainUI::openUpdateWindows)
        .method("closeUpdateWindows", &MainUI::closeUpdateWindows)
        .method("blockButtonFilledConteyner", &MainUI::blockButtonFilledConteyner)
        .method("UnblockButtonFilledConteyner", &MainUI::UnblockButtonFilledConteyner)
        .method("continueWithAdsUi", &MainUI::continueWithAdsUi)
        .method("continueWithAdsEscapeUi", &MainUI::continueWithAdsEscapeUi)
        .method("btnSkipLevelStart", &MainUI::btnSkipLevelStart)
        .method("showRestartWindows", &MainUI::showRestartWindows)
        .method("hideRestartWindows", &MainUI::hideRestartWindows)
        .method("RestartWindowsBtn", &MainUI::RestartWindowsBtn)
        .method("setLevelUI", &MainUI::setLevelUI)
        .method("setMoneyUI", &MainUI::setMoneyUI);
}

} // namespace game
