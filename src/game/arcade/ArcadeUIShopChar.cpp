/*
 * Answers the questions and carries out the actions that the base tab leaves open, using the
 * arcade controller as the single source of state. Money, ownership and the worn hat are read from
 * it on each call, and paying, granting and selecting are passed straight back to it, so the tab
 * keeps no copy that could go stale. Awake must run first, since it takes the controller reference
 * the other calls depend on; without a controller the reads give neutral answers and the actions
 * do nothing.
 */
#include "game/arcade/ArcadeUIShopChar.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeShopPreview.h"
#include "game/arcade/ArcadeUIShopFace.h"

namespace game {
namespace {

// An index past the end counts as not owned, so a shorter list is valid: with three entries, index
// 3 gives false. The negative test must come before the cast to an unsigned type.
bool ownedIn(const std::vector<bool>& owned, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < owned.size() && owned[static_cast<std::size_t>(index)];
}

} // namespace

void ArcadeUIShopChar::Awake() {
    _gc = ArcadeGameController::Instance;
}

int ArcadeUIShopChar::money() const {
    const ArcadeGameController* controller = _gc.get();
    return controller != nullptr ? controller->GetResurse(ResursTypeEnum::mainMoney) : 0;
}

bool ArcadeUIShopChar::owns(int id) const {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return false;
    }
    // Ids are continuous across pages but ownership lies in two lists. The id equal to
    // kFirstThirdPageId becomes index 0 of the second list, and the one below it is still looked
    // up unshifted in the first.
    return id < kFirstThirdPageId ? ownedIn(controller->OpenSkinPers(), id)
                                  : ownedIn(controller->OpenSkinPersThreeSlot(), id - kFirstThirdPageId);
}

int ArcadeUIShopChar::selected() const {
    const ArcadeGameController* controller = _gc.get();
    return controller != nullptr ? controller->CurrSkinPers() : -1;
}

void ArcadeUIShopChar::pay(int price) {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->SpendResurse(ResursTypeEnum::mainMoney, price, true, false);
    }
}

void ArcadeUIShopChar::grant(int id) {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->setSkinPers(id);
    }
}

void ArcadeUIShopChar::select(int id) {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->SwichSkinPers(id);
    }
}

bool ArcadeUIShopChar::faceAffordable() const {
    // Asks the face tab's static check, which needs no face tab object to exist.
    return ArcadeUIShopFace::CanBay();
}

void ArcadeUIShopChar::redrawPreview() {
    const ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    arcade_shop_preview::dressHero(*controller, hatConteyner.get(), clothMesh.get(), riffleConteyner.get());
}

void ArcadeUIShopChar::describe(engine::ComponentDescriptor& descriptor) {
    describeTab(descriptor);
    descriptor.field("hatConteyner", &ArcadeUIShopChar::hatConteyner).field("clothMesh", &ArcadeUIShopChar::clothMesh);
}

REGISTER_COMPONENT(ArcadeUIShopChar);

} // namespace game
