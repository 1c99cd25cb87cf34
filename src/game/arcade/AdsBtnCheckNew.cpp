/*
 * Keeps a rewarded-ad button in step with whether an ad can be shown, and pays the reward when the
 * ad reports completion. Enabling starts a polling routine that refreshes the button, the flash
 * mask and the two state objects; disabling stops it. A tap locks the button, raises
 * _showRewartStart and gives the ad service two callbacks, one that grants and one that only ends
 * the attempt. The flag also drops by itself after GuardSeconds, so it does not depend on a
 * callback arriving.
 */
#include "game/arcade/AdsBtnCheckNew.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/StationLook.h"
#include "game/services/MaxAdsArcade.h"

namespace game {
namespace {

constexpr float PollSeconds = 1.0f;
constexpr float GuardSeconds = 2.0f;

void show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.get()) {
        target->setActive(active);
    }
}

} // namespace

void AdsBtnCheckNew::Awake() {
    _adsBtn = engine::Ref<engine::Button>(getComponent<engine::Button>());
    if (engine::Transform* mask = transform().find("Mask_flash")) {
        _mask = engine::Ref<engine::GameObject>(mask->gameObject());
        StationLook::SetAnimatorEnabled(mask->gameObject().getComponent<engine::Animator>(), true);
        mask->gameObject().setActive(false);
    }
    // Not tappable until poll has found an ad.
    setInteractable(false);
    if (transform().find("Txt") != nullptr) {
        StationLook::SetText(transform(), "Txt", "+" + std::to_string(_rewardAdsBtn.Count));
    }
}

void AdsBtnCheckNew::OnEnable() {
    // A handle left from an earlier enable is stopped first, so two polls do not run side by side.
    stopRoutine(_adsCor);
    _adsCor = startRoutine(poll());
}

void AdsBtnCheckNew::OnDisable() {
    stopRoutine(_adsCor);
    _adsCor = {};
}

void AdsBtnCheckNew::setInteractable(bool value) {
    if (engine::Button* button = _adsBtn.get()) {
        button->setInteractable(value);
    }
}

engine::Routine AdsBtnCheckNew::poll() {
    while (true) {
        const MaxAdsArcade* ads = MaxAdsArcade::Instance.get();
        // A missing ad service is treated like a missing ad.
        const bool available = ads != nullptr && ads->CanShowReward();
        setInteractable(available);
        show(_mask, available);
        show(_adsYes, available);
        show(_adsNo, !available);
        co_await engine::Wait{PollSeconds};
    }
}

void AdsBtnCheckNew::TryShowAdsMoney() {
    MaxAdsArcade* ads = MaxAdsArcade::Instance.get();
    if (_showRewartStart || ads == nullptr) {
        return;
    }
    setInteractable(false);
    SetStateShowReward();
    // The callbacks may arrive after this component is gone, so they hold a Ref and look it up
    // each time; a captured this could dangle.
    const engine::Ref<AdsBtnCheckNew> self(this);
    ads->ShowRewards(
        _enentName,
        [self] {
            if (AdsBtnCheckNew* button = self.get()) {
                button->completed();
            }
        },
        [self] {
            if (AdsBtnCheckNew* button = self.get()) {
                button->_showRewartStart = false;
                button->setInteractable(false);
            }
        });
}

void AdsBtnCheckNew::SetStateShowReward() {
    _showRewartStart = true;
    startRoutine(releaseGuard());
}

engine::Routine AdsBtnCheckNew::releaseGuard() {
    co_await engine::Wait{GuardSeconds};
    _showRewartStart = false;
}

// The one path that grants. SetResurse adds to the stock, so the default reward raises mainMoney
// by 1000. The button stays locked until a later poll finds an ad again.
void AdsBtnCheckNew::completed() {
    _showRewartStart = false;
    setInteractable(false);
    if (ArcadeGameController* gc = ArcadeGameController::Instance.get()) {
        gc->SetResurse(_rewardAdsBtn.ResursType, _rewardAdsBtn.Count, true);
    }
    _compliteAds.invoke();
}

void AdsBtnCheckNew::describe(engine::ComponentDescriptor& d) {
    d.field("_enentName", &AdsBtnCheckNew::_enentName)
        .field("_rewardAdsBtn", &AdsBtnCheckNew::_rewardAdsBtn)
        .field("_adsYes", &AdsBtnCheckNew::_adsYes)
        .field("_adsNo", &AdsBtnCheckNew::_adsNo)
        .field("_compliteAds", &AdsBtnCheckNew::_compliteAds)
        .method("TryShowAdsMoney", &AdsBtnCheckNew::TryShowAdsMoney)
        .method("SetStateShowReward", &AdsBtnCheckNew::SetStateShowReward);
}

REGISTER_COMPONENT(AdsBtnCheckNew);

} // namespace game
