// The shooting mode's rewarded placements. The manager's showRewarded keeps the one request that may be on screen
// and decides watched or not; this file only says, per placement, what a watched ad grants and what a lost one
// costs. Every grant goes through the level controller, resolved when the reward arrives: the controller of the
// scene that asked may be gone by then.
#include "game/services/MaxAds.h"

#include "engine/Ref.h"
#include "game/level/GameController.h"
#include "game/ui/MainUI.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace game {
namespace {

using Setter = void (GameController::*)();

std::function<void()> grant(engine::Ref<GameController> gc, Setter setter) {
    return [gc, setter] {
        if (GameController* live = gc.get()) {
            (live->*setter)();
        }
    };
}

MaxAds::RewardedRequest placement(std::string name, std::function<void()> onReward) {
    MaxAds::RewardedRequest request;
    request.placement = std::move(name);
    request.onReward = std::move(onReward);
    return request;
}

} // namespace

MaxAds::RewardedShow MaxAds::showAdsContinue() {
    const engine::Ref<GameController> gc = _gc;
    RewardedRequest request = placement("continue_btn", grant(gc, &GameController::continueWithAds));
    request.continueLevel = true;
    // No ad ready, closed early or failed to display: the try is over and the level starts again, so the lose
    // window is never left waiting for an answer that will not come.
    request.onCancel = [gc] {
        if (GameController* live = gc.get()) {
            live->restart(false);
        }
    };
    return showRewarded(std::move(request));
}

MaxAds::RewardedShow MaxAds::showAdsBundle() {
    return showRewarded(placement("bundle", grant(_gc, &GameController::setBandleRevart)));
}

MaxAds::RewardedShow MaxAds::showAdsAim() {
    return showRewarded(placement("aimUpdate", grant(_gc, &GameController::setAimAdsComplite)));
}

MaxAds::RewardedShow MaxAds::showAdsHealOrDamge(const std::string& healOrDamage) {
    return showRewarded(placement(healOrDamage + "Update", grant(_gc, &GameController::setHealOrDamageAdsComplite)));
}

MaxAds::RewardedShow MaxAds::showAdsReload() {
    return showRewarded(placement("reloadUpdate", grant(_gc, &GameController::setReloadAdsComplite)));
}

MaxAds::RewardedShow MaxAds::showAdsBullet() {
    return showRewarded(placement("bulletUpdate", grant(_gc, &GameController::setBulletComplite)));
}

MaxAds::RewardedShow MaxAds::showAdsXXMoney(int x3_or_x5) {
    const engine::Ref<GameController> gc = _gc;
    // The controller refuses any other multiplier and pays it once per level, before the claim.
    return showRewarded(placement("bonus_x" + std::to_string(x3_or_x5), [gc, x3_or_x5] {
        if (GameController* live = gc.get()) {
            live->setXXMoney(x3_or_x5);
        }
    }));
}

MaxAds::RewardedShow MaxAds::showAdsFreeMoney() {
    return showRewarded(placement("free_money_btn", grant(_gc, &GameController::setAdsMoney)));
}

MaxAds::RewardedShow MaxAds::showAdsSkipLevel() {
    const engine::Ref<GameController> gc = _gc;
    auto hideOffer = [gc] {
        if (GameController* live = gc.get()) {
            if (game::MainUI* ui = live->MainUI().get()) {
                ui->hideSkipBtn();
            }
        }
    };
    RewardedRequest request = placement("skip_level_btn", [gc, hideOffer] {
        hideOffer();
        if (GameController* live = gc.get()) {
            live->skipLevelRewards();
        }
    });
    // The offer goes once an ad was on screen and closed; with no ad ready the button stays for another tap.
    // No answer of the SDK comes inside showRewarded, so the flag is set before any cancel of a shown ad runs.
    auto shown = std::make_shared<bool>(false);
    request.onCancel = [hideOffer, shown] {
        if (*shown) {
            hideOffer();
        }
    };
    const RewardedShow answer = showRewarded(std::move(request));
    *shown = answer == RewardedShow::Shown;
    return answer;
}

} // namespace game
