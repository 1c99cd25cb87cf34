/*
 * Runs a cart that gives a resource pack for a watched ad. Entering the trigger fades the cart's
 * sign out and puts the offer on the HUD; AdsComplited then requests the ad, and its first
 * callback shows the filled pack and hides the sign. IsResursEmpty starts the countdown that swaps
 * the pack for the sign and timer. _isActive blocks new offers from the reward until that
 * countdown ends, while _showRewartStart blocks a repeated request just after the first.
 */
#include "game/arcade/FreeResurs.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/arcade/AdsResursViever.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeRecordFields.h"
#include "game/arcade/StationLook.h"
#include "game/services/MaxAdsArcade.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace game {
namespace {

// The request guard opens after this time even if neither ad callback has come; a callback opens
// it sooner.
constexpr float AdsGuardSeconds = 2.0f;

// Formats without regard to the locale, so 2.5 gives "2.50". The longest finite float needs 43
// characters here, which fits the buffer.
std::string twoDecimals(float value) {
    std::array<char, 48> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

void FreeResurs::Awake() {
    _ads = MaxAdsArcade::Instance;
    if (engine::Transform* canvas = transform().find("Canvas_free")) {
        _canvas = engine::Ref<engine::GameObject>(canvas->gameObject());
        _anim = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
        // The animator stays off until fadeSign enables it, so the sign doesn't animate before
        // Start.
        StationLook::SetAnimatorEnabled(_anim.get(), false);
        if (engine::Transform* timer = canvas->find("respawn")) {
            _spawenTimerObj = engine::Ref<engine::GameObject>(timer->gameObject());
        }
    }
    if (engine::Transform* pack = transform().find("Res_pack")) {
        _packResurse = engine::Ref<engine::GameObject>(pack->gameObject());
    }
}

void FreeResurs::Start() {
    _ads = MaxAdsArcade::Instance;
    fadeSign(true);
    if (const engine::GameObject* canvas = _canvas.get()) {
        StationLook::SetText(canvas->transform(), "Text_count", "+" + std::to_string(_freeAdsData->Count));
        StationLook::SetIcon(canvas->transform(), "ikon", _freeAdsData->TypeResurs);
    }
}

void FreeResurs::fadeSign(bool in) {
    if (engine::Animator* anim = _anim.get()) {
        StationLook::SetAnimatorEnabled(anim, true);
        anim->play(in ? "Resourses_alpha" : "Resourses_alpha_out");
    }
}

// The offer shows over the cart on the HUD while the hero stands by it; here the cart's own sign makes way.
void FreeResurs::OnTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Hero") || _isActive) {
        return;
    }
    fadeSign(false);
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->SetPositionUpdateUi(transform());
        hud->ShowAdsBtnUniversal(*this);
    }
    _showing = true;
}

void FreeResurs::Update() {
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get(); _showing && hud != nullptr) {
        hud->SetPositionUpdateUi(transform());
    }
}

void FreeResurs::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    fadeSign(true);
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->HideAdsBtnUniversal();
    }
    _showing = false;
}

bool FreeResurs::CanShowAds() const {
    return _freeAdsData->CanShow && _freeAdsData->TypeResurs != ResursTypeEnum::none && _freeAdsData->Count > 0;
}

void FreeResurs::AdsComplited() {
    MaxAdsArcade* ads = _ads.get();
    // A pack that is out or counting down is no offer.
    if (_showRewartStart || _isActive || ads == nullptr) {
        return;
    }
    _showRewartStart = true;
    startRoutine(releaseAdsGuard());
    // The ad may outlast the cart, so both callbacks check this reference before touching it.
    const engine::Ref<FreeResurs> self(this);
    ads->ShowRewards(
        "arcade_free_wood",
        [self] {
            if (FreeResurs* cart = self.get()) {
                cart->adsWatched();
            }
        },
        [self] {
            if (FreeResurs* cart = self.get()) {
                cart->_showRewartStart = false;
            }
        });
}

void FreeResurs::adsWatched() {
    _showRewartStart = false;
    if (engine::GameObject* pack = _packResurse.get()) {
        pack->setActive(true);
        if (auto* viewer = pack->getComponent<AdsResursViever>()) {
            viewer->SetData(_freeAdsData->TypeResurs, _freeAdsData->Count);
        }
    }
    if (engine::GameObject* canvas = _canvas.get()) {
        canvas->setActive(false);
    }
    // _showing is read before it is cleared below: the HUD button is hidden only if this cart
    // still has it up, not when the hero has already walked away.
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get(); hud != nullptr && _showing) {
        hud->HideAdsBtnUniversal();
    }
    _showing = false;
    // From here OnTriggerEnter and AdsComplited turn the hero down until countdown clears the
    // flag.
    _isActive = true;
}

void FreeResurs::IsResursEmpty() {
    startRoutine(countdown());
}

// Restores the sign, then counts scaled time down frame by frame. With 0.02 seconds left and a
// frame of 0.03, the value becomes -0.01, is shown as "0.00", and the loop ends. A respawn time of
// zero ends it without waiting a frame.
engine::Routine FreeResurs::countdown() {
    _timeToRespawnInner = _freeAdsData->RespawnTime;
    if (engine::GameObject* canvas = _canvas.get()) {
        canvas->setActive(true);
    }
    if (engine::GameObject* timer = _spawenTimerObj.get()) {
        timer->setActive(true);
    }
    if (engine::GameObject* pack = _packResurse.get()) {
        pack->setActive(false);
    }
    while (true) {
        // The timer is fetched again on each pass because it may be destroyed between frames.
        if (const engine::GameObject* timer = _spawenTimerObj.get()) {
            StationLook::SetText(timer->transform(), "", twoDecimals(std::max(_timeToRespawnInner, 0.0f)));
        }
        if (_timeToRespawnInner <= 0.0f) {
            break;
        }
        co_await engine::NextFrame{};
        _timeToRespawnInner -= engine::Time::scaledDelta();
    }
    _isActive = false;
    if (engine::GameObject* timer = _spawenTimerObj.get()) {
        timer->setActive(false);
    }
    if (engine::Animator* anim = _anim.get()) {
        // The sign was faded out when the hero came in, so it is faded back in once the cart can
        // offer again.
        StationLook::SetAnimatorEnabled(anim, true);
        anim->play("Resourses_alpha");
    }
}

engine::Routine FreeResurs::releaseAdsGuard() {
    co_await engine::Wait{AdsGuardSeconds};
    _showRewartStart = false;
}

void FreeResurs::describe(engine::ComponentDescriptor& d) {
    d.field("_freeAdsData", &FreeResurs::_freeAdsData);
}

REGISTER_COMPONENT(FreeResurs);

} // namespace game
