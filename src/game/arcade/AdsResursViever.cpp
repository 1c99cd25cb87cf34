/*
 * Hands a pack of one resource to the hero unit by unit while he stands in its trigger. SetData
 * fills the pack and its label; each OnTriggerStay with a hero who can take something moves one
 * unit into the game's ledger and runs the pack's animator. When he leaves or can take no more, a
 * delayed routine switches the animator off. The last unit is reported to the FreeResurs on the
 * parent object, found in Awake.
 */
#include "game/arcade/AdsResursViever.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/FreeResurs.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/StationLook.h"

namespace game {

void AdsResursViever::Awake() {
    if (engine::Transform* parent = transform().parent()) {
        _main = engine::Ref<FreeResurs>(parent->gameObject().getComponent<FreeResurs>());
    }
    if (engine::Transform* canvas = transform().find("Canvas_pack")) {
        _animBuild = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
    }
}

void AdsResursViever::SetData(ResursTypeEnum type, int count) {
    _resType = type;
    _stopAnim = {};
    // A negative count becomes an empty pack.
    _count = std::max(count, 0);
    if (const engine::Transform* canvas = transform().find("Canvas_pack")) {
        StationLook::SetIcon(*canvas, "ikon", type);
    }
    refreshLabel();
}

void AdsResursViever::refreshLabel() {
    if (const engine::Transform* canvas = transform().find("Canvas_pack")) {
        StationLook::SetText(*canvas, "Text_count", std::to_string(_count));
    }
}

void AdsResursViever::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // Fetched on contact rather than in Awake, and again whenever the kept reference is empty.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    if (hero != nullptr && hero->CanSpendResurs() && !hero->BackPackIsFull(ResursTypeEnum::none) && _count > 0) {
        GetOutResursToHero(*hero);
    } else if (!_stopAnim.valid()) {
        // One stop routine at a time: without the handle check, each physics step with a full hero
        // would start another.
        _stopAnim = startRoutine(stopAnimLater());
    }
}

void AdsResursViever::OnTriggerExit(engine::Collider& other) {
    if (other.compareTag("Hero") && !_stopAnim.valid()) {
        _stopAnim = startRoutine(stopAnimLater());
    }
}

engine::Routine AdsResursViever::stopAnimLater() {
    co_await engine::Wait{1.0f};
    StationLook::SetAnimatorEnabled(_animBuild.get(), false);
    // Clearing the handle lets the next pause in the handover schedule its own stop.
    _stopAnim = {};
}

void AdsResursViever::GetOutResursToHero(HeroControllerArcade& /*hero*/) {
    if (_count <= 0) {
        StationLook::SetAnimatorEnabled(_animBuild.get(), false);
        return;
    }
    --_count;
    if (ArcadeGameController* gc = ArcadeGameController::Instance.get()) {
        gc->SetResurse(_resType, 1, true);
    }
    refreshLabel();
    StationLook::SetAnimatorEnabled(_animBuild.get(), true);
    const glm::vec3 from = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // The guard at the top keeps the count from passing below 0, so the cart hears of the empty
    // pack once per filling.
    if (_count == 0) {
        if (FreeResurs* cart = _main.get()) {
            cart->IsResursEmpty();
        }
    }
    // The flying part is only for show. The unit is already in the ledger, so leaving the part out
    // loses nothing.
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (setting != nullptr && setting->CanRespawnNewPart()) {
        StationLook::FlyPartToHero(_resType, from);
    }
}

void AdsResursViever::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(AdsResursViever);

} // namespace game
