/*
 * Takes a dropped item from its landing jump to the hero's backpack. SetPos keeps the pick-up
 * collider off until the item has landed, after which trigger events reach touched, which starts
 * the flight if there is room. The flight ends by crediting the resource, reporting quest progress
 * and returning the object to its pool without this component. Meanwhile a separate routine keeps
 * the tint in step with the backpack.
 */
#include "game/arcade/ResursPart.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/ResursPartPools.h"
#include "game/arcade/SoundControllerArcade.h"

#include <algorithm>

namespace game {

void ResursPart::Awake() {
    _gc = ArcadeGameController::Instance;
    _setting = ArcadeSetting::Instanse;
    if (const ArcadeSetting* setting = _setting.get()) {
        _speedToHero = setting->SpeedToHeroResursPart;
    }
    _mesh = engine::Ref<engine::MeshRenderer>(gameObject().getComponentInChildren<engine::MeshRenderer>(true));
}

void ResursPart::Start() {
    startRoutine(checkBackPack());
}

engine::SphereCollider* ResursPart::pickCollider() const {
    return getComponent<engine::SphereCollider>();
}

void ResursPart::SetPos(float x, float y, float z, ResursTypeEnum type) {
    _endPos = glm::vec3(x, y, z);
    _resursType = type;
    _startToHero = false;
    // With the collider off, the hero cannot trigger a pick-up while the item is still in its
    // jump.
    if (engine::SphereCollider* collider = pickCollider()) {
        collider->setEnabled(false);
    }
    ArcadeSetting* setting = _setting.get();
    // Without settings there is no jump to run, so the item is placed at its landing point and can
    // be picked up at once.
    if (setting == nullptr) {
        transform().setPosition(_endPos);
        if (engine::SphereCollider* collider = pickCollider()) {
            collider->setEnabled(true);
        }
        return;
    }
    // The callback holds a Ref instead of a bare pointer, so if this component is gone when the
    // jump ends, it does nothing.
    engine::Ref<ResursPart> self(this);
    setting->MyDoJump(gameObject(), _endPos, [self] {
        if (ResursPart* part = self.get()) {
            if (engine::SphereCollider* collider = part->pickCollider()) {
                collider->setEnabled(true);
            }
        }
    });
}

void ResursPart::setTint(float y) {
    if (engine::MeshRenderer* renderer = _mesh.get()) {
        if (const std::shared_ptr<engine::Material> material = renderer->material()) {
            // The offset is written only when it differs, as checkBackPack calls this over and
            // over with mostly the same value.
            if (material->mainTextureOffset().y != y) {
                material->setMainTextureOffset({0.0f, y});
            }
        }
    }
}

engine::Routine ResursPart::checkBackPack() {
    while (true) {
        const ArcadeGameController* controller = _gc.get();
        // An offset of 0.5 shows the full-backpack look and 0 the normal one, which also applies
        // when there is no controller.
        setTint(controller != nullptr && controller->BackPackIsFull() ? 0.5f : 0.0f);
        const ArcadeSetting* setting = _setting.get();
        co_await engine::Wait{setting != nullptr ? setting->TimeToCheckFullBackPack : 1.0f};
    }
}

// Only the hero picks items up; the scene's layers keep everything else out of the trigger, and the tag keeps
// it so when a scene forgets.
void ResursPart::OnTriggerEnter(engine::Collider& other) {
    if (other.compareTag("Hero")) {
        touched();
    }
}

// Entering alone is not enough: an item refused because the backpack was full is tried again while
// the hero stands on it, so it is taken once room appears.
void ResursPart::OnTriggerStay(engine::Collider& other) {
    if (other.compareTag("Hero")) {
        touched();
    }
}

void ResursPart::touched() {
    // Trigger events can repeat during the flight, and this lets a single flight run, so the item
    // is credited once.
    if (_startToHero || isDestroyPending()) {
        return;
    }
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    const HeroControllerArcade* hero = _hero.get();
    if (hero == nullptr) {
        return;
    }
    // mainMoney is picked up even when the backpack is full.
    if (hero->BackPackIsFull(_resursType) && _resursType != ResursTypeEnum::mainMoney) {
        return;
    }
    _startToHero = true;
    startRoutine(flyToHero());
}

engine::Routine ResursPart::flyToHero() {
    while (true) {
        const HeroControllerArcade* hero = _hero.get();
        if (hero == nullptr) {
            // Clearing the flag lets a later touch start a new flight once there is a hero again.
            _startToHero = false;
            co_return;
        }
        // t is the share of the remaining gap covered this frame: speed 8 at 1/60 s closes about
        // 13 percent. The upper clamp stops a long frame from throwing the item past the hero.
        const float t = std::clamp(engine::Time::scaledDelta() * _speedToHero, 0.0f, 1.0f);
        const glm::vec3 here = transform().position();
        const glm::vec3 heroAt = hero->transform().position();
        transform().setPosition(here + (heroAt - here) * t);
        // The pull grows with every frame of flight, from 8.0 to 8.3 after ten, which helps the
        // item catch a running hero.
        _speedToHero += 0.03f;
        const float pickDistance = _setting ? _setting->DistancToPickResursPart : 1.5f;
        if (glm::distance(transform().position(), heroAt) < pickDistance) {
            break;
        }
        co_await engine::NextFrame{};
    }
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound("sound/Arcade_sounds/Collect", 1.0f, 0.0f, nullptr);
    }
    // The object goes back to the pool with its collider off, and the next SetPos turns it on
    // after landing.
    if (engine::SphereCollider* collider = pickCollider()) {
        collider->setEnabled(false);
    }
    if (ArcadeGameController* controller = _gc.get()) {
        controller->SetResurse(_resursType, 1, true);
    }
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::EXTRACT_RESURS, "", 1, ResursTypeEnum::none);
    }
    engine::GameObject& item = gameObject();
    // The type is kept in a local so that the pool call does not read the component after its
    // destruction was requested.
    const ResursTypeEnum type = _resursType;
    // Only the component is destroyed; the object itself lives on for its next drop.
    engine::destroy(*this);
    // Deactivating ends this routine: nothing of it runs after the item is back in its pool.
    if (ResursPartPools* pools = ResursPartPools::Instance.get()) {
        pools->SetToPool(type, item);
    } else {
        item.setActive(false);
    }
}

void ResursPart::OnDestroy() {
    // Puts the normal look back, so a pooled object does not carry the full-backpack tint into its
    // next use.
    setTint(0.0f);
}

REGISTER_COMPONENT(ResursPart);

} // namespace game
