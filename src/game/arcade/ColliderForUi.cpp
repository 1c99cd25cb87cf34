/*
 * Drives the shared HUD pop-up from a station's trigger. Start searches upwards from the trigger's
 * parent for the upgrade and free-resource interfaces, either of which may be missing. Entering
 * places the pop-up and fills its buttons, Update keeps it on the station while _showing is set,
 * and leaving hides it.
 */
#include "game/arcade/ColliderForUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/IFreeResursBtn.h"
#include "game/arcade/IUpgradeBuild.h"

namespace game {
namespace {

// The first component implementing T on the object or above it.
template <class T> engine::Component* inParents(const engine::Transform* from) {
    // The walk goes from the nearest object upwards, so a match on the station itself wins over
    // one higher in the tree.
    for (const engine::Transform* node = from; node != nullptr; node = node->parent()) {
        for (const auto& component : node->gameObject().components()) {
            if (dynamic_cast<T*>(component.get()) != nullptr) {
                return component.get();
            }
        }
    }
    return nullptr;
}

} // namespace

void ColliderForUi::Start() {
    const engine::Transform* station = transform().parent();
    // The component is stored, not the interface, so upgradeBuild and freeAdsBuild cast back on
    // each use and give null when nothing was found.
    _upgradeBuild = engine::Ref<engine::Component>(inParents<IUpgradeBuild>(station));
    _freeAdsBuild = engine::Ref<engine::Component>(inParents<IFreeResursBtn>(station));
}

IUpgradeBuild* ColliderForUi::upgradeBuild() const {
    return dynamic_cast<IUpgradeBuild*>(_upgradeBuild.get());
}

IFreeResursBtn* ColliderForUi::freeAdsBuild() const {
    return dynamic_cast<IFreeResursBtn*>(_freeAdsBuild.get());
}

void ColliderForUi::OnTriggerEnter(engine::Collider& other) {
    ArcadeMainUi* hud = ArcadeMainUi::Instanse.get();
    const engine::Transform* station = transform().parent();
    if (!other.compareTag("Hero") || hud == nullptr || station == nullptr) {
        return;
    }
    hud->SetPositionUpdateUi(*station);
    if (IFreeResursBtn* offer = freeAdsBuild(); offer != nullptr && offer->CanShowAds()) {
        hud->ShowAdsBtnUniversal(*offer);
    } else {
        // The HUD is shared, so a button another trigger has put up must be hidden when this
        // station has no offer.
        hud->HideAdsBtnUniversal(true);
    }
    if (IUpgradeBuild* build = upgradeBuild()) {
        hud->ShowUpdateUi(*build);
    }
    _showing = true;
}

void ColliderForUi::Update() {
    ArcadeMainUi* hud = ArcadeMainUi::Instanse.get();
    if (const engine::Transform* station = transform().parent(); _showing && hud != nullptr && station != nullptr) {
        hud->SetPositionUpdateUi(*station);
    }
}

void ColliderForUi::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    _showing = false;
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->HideUpdateUi();
    }
}

REGISTER_COMPONENT(ColliderForUi);

} // namespace game
