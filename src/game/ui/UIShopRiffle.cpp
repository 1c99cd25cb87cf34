/*
 * Feeds the random-unlock tab with the rifle side of the level controller's record: money,
 * ownership, the carried skin, payment and the analytics events. The controller reference is taken
 * once in Awake; while it resolves to nothing, money reads as 0, no rifle counts as owned, the
 * selection is -1 and the commands do nothing. The preview is rebuilt from the rifle template
 * table for whichever skin the record names at that moment.
 */
#include "game/ui/UIShopRiffle.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/GameController.h"
#include "game/ui/ShopPreview.h"
#include "game/ui/UIShopFace.h"

#include <string>

namespace game {
namespace {

// An index below zero or past the end counts as not owned, so a record with fewer entries than the
// shop has ids is not read out of range.
bool ownedIn(const std::vector<bool>& owned, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < owned.size() && owned[static_cast<std::size_t>(index)];
}

} // namespace

void UIShopRiffle::Awake() {
    _gc = GameController::gameController;
}

int UIShopRiffle::money() const {
    const GameController* controller = _gc.get();
    return controller != nullptr ? controller->Money() : 0;
}

bool UIShopRiffle::owns(int id) const {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return false;
    }
    // Ids run through two records: those below kFirstThirdPageId index the first list directly,
    // and the rest are shifted, so id kFirstThirdPageId reads entry 0 of the three-slot list.
    return id < kFirstThirdPageId ? ownedIn(controller->OpenSkinRiffle(), id)
                                  : ownedIn(controller->OpenSkinRiffleThreeSlot(), id - kFirstThirdPageId);
}

int UIShopRiffle::selected() const {
    const GameController* controller = _gc.get();
    return controller != nullptr ? controller->CurrSkinRiffle() : -1;
}

void UIShopRiffle::pay(int price) {
    if (GameController* controller = _gc.get()) {
        controller->moneySpend(price, "buy", "randomRifle");
    }
}

void UIShopRiffle::grant(int id) {
    if (GameController* controller = _gc.get()) {
        controller->setSkinRiffle(id);
    }
}

void UIShopRiffle::select(int id) {
    if (GameController* controller = _gc.get()) {
        controller->swichSkinRiffle(id);
    }
}

bool UIShopRiffle::faceAffordable() const {
    return UIShopFace::CanBay();
}

void UIShopRiffle::granted(int id, int nextPrice) {
    if (GameController* controller = _gc.get()) {
        // The price becomes part of the unlock type: a nextPrice of 300 is sent as "random_300".
        controller->SendEvent("skin_unlock", {{"skin_type", std::string("rifle")},
                                              {"skin_name", std::to_string(id)},
                                              {"unlock_type", "random_" + std::to_string(nextPrice)}});
    }
}

void UIShopRiffle::redrawPreview() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const RiflesTemplates* table = RiflesTemplates::Instance.get();
    // A missing table, row or prefab passes null to the preview helper, and skin_use is sent only
    // when a new model was really made.
    const HeroRifles* row = table != nullptr ? table->GetRifle(controller->CurrSkinRiffle()) : nullptr;
    const engine::GameObject* made = shop_preview::replaceFirstChild(
        riffleConteyner.get(), row != nullptr && !row->weaponPrefab.empty() ? row->weaponPrefab.get() : nullptr, true);
    if (made != nullptr) {
        // Reported under the name a copy of the template carries in the game's dashboards.
        std::string name = made->name();
        if (!name.ends_with("(Clone)")) {
            name += "(Clone)";
        }
        controller->SendEvent("skin_use", {{"skin_type", std::string("rifle")}, {"skin_name", name}});
    }
}

void UIShopRiffle::describe(engine::ComponentDescriptor& descriptor) {
    describeTab(descriptor);
}

REGISTER_COMPONENT(UIShopRiffle);

} // namespace game
