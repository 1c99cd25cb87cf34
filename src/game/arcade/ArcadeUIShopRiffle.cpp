/*
 * Connects the shared random-unlock tab to the arcade controller for rifle skins. The base class
 * asks for money, ownership and the current skin, and hands back payments, grants and selections;
 * each of these goes to the controller reference taken in Awake, so no purchase state is held
 * here. The preview differs from the hat tab's: it swaps only the rifle model and leaves the rest
 * of the hero as it is.
 */
#include "game/arcade/ArcadeUIShopRiffle.h"

#include "engine/ComponentRegistry.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeUIShopFace.h"
#include "game/ui/ShopPreview.h"

namespace game {
namespace {

bool ownedIn(const std::vector<bool>& owned, int index) {
    // Both bounds are checked before the read, so an id the saved list does not reach yet simply
    // reads as not owned.
    return index >= 0 && static_cast<std::size_t>(index) < owned.size() && owned[static_cast<std::size_t>(index)];
}

} // namespace

void ArcadeUIShopRiffle::Awake() {
    _gc = ArcadeGameController::Instance;
}

int ArcadeUIShopRiffle::money() const {
    const ArcadeGameController* controller = _gc.get();
    return controller != nullptr ? controller->GetResurse(ResursTypeEnum::mainMoney) : 0;
}

bool ArcadeUIShopRiffle::owns(int id) const {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return false;
    }
    // Skins from kFirstThirdPageId on are stored in their own list counted from 0, hence the
    // subtraction: kFirstThirdPageId + 2 reads index 2 there. A negative id takes the first branch
    // and is turned down by ownedIn.
    return id < kFirstThirdPageId ? ownedIn(controller->OpenSkinRiffle(), id)
                                  : ownedIn(controller->OpenSkinRiffleThreeSlot(), id - kFirstThirdPageId);
}

int ArcadeUIShopRiffle::selected() const {
    const ArcadeGameController* controller = _gc.get();
    // Without a controller the answer is -1, which redrawPreview and ownedIn both treat as no
    // skin.
    return controller != nullptr ? controller->CurrSkinRiffle() : -1;
}

void ArcadeUIShopRiffle::pay(int price) {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->SpendResurse(ResursTypeEnum::mainMoney, price, true, false);
    }
}

void ArcadeUIShopRiffle::grant(int id) {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->setSkinRiffle(id);
    }
}

void ArcadeUIShopRiffle::select(int id) {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->swichSkinRiffle(id);
    }
}

bool ArcadeUIShopRiffle::faceAffordable() const {
    return ArcadeUIShopFace::CanBay();
}

void ArcadeUIShopRiffle::redrawPreview() {
    const ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const int rifle = controller->CurrSkinRiffle();
    // The current skin may be -1 or beyond the model table. In either case the model already in
    // the preview stays.
    if (rifle >= 0 && static_cast<std::size_t>(rifle) < controller->allHeroRiffle.size()) {
        const engine::PrefabRef& model = controller->allHeroRiffle[static_cast<std::size_t>(rifle)];
        // An entry with no prefab assigned is passed on as a null model, so get() is not called on
        // an empty reference.
        shop_preview::replaceFirstChild(riffleConteyner.get(), model.empty() ? nullptr : model.get(), true);
    }
}

void ArcadeUIShopRiffle::describe(engine::ComponentDescriptor& descriptor) {
    describeTab(descriptor);
}

REGISTER_COMPONENT(ArcadeUIShopRiffle);

} // namespace game
