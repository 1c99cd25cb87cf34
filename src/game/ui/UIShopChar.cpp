/*
 * Fits the random-unlock tab to hats and their outfits by passing its questions and orders to the
 * level controller. Money, ownership and selection are read from the controller on each call. With
 * no controller the reads answer 0, false or -1 and the writes do nothing. It also draws the
 * dressed hero and reports unlocks and uses as events.
 */
#include "game/ui/UIShopChar.h"

#include "engine/ComponentRegistry.h"
#include "engine/Prefab.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/GameController.h"
#include "game/save/Save.h"
#include "game/ui/ShopPreview.h"
#include "game/ui/UIShopFace.h"

#include <string>

#include <nlohmann/json.hpp>

namespace game {
namespace {

// An index outside the list counts as not owned, so a negative id or a short list needs no check
// by the caller.
bool ownedIn(const std::vector<bool>& owned, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < owned.size() && owned[static_cast<std::size_t>(index)];
}

} // namespace

void UIShopChar::Awake() {
    _gc = GameController::gameController;
}

int UIShopChar::money() const {
    const GameController* controller = _gc.get();
    return controller != nullptr ? controller->Money() : 0;
}

bool UIShopChar::owns(int id) const {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return false;
    }
    // Two lists hold the ownership: id 7 is entry 7 of the first, while id 13 is entry 13 - 12 = 1
    // of the second.
    return id < kFirstThirdPageId ? ownedIn(controller->OpenSkinPers(), id)
                                  : ownedIn(controller->OpenSkinPersThreeSlot(), id - kFirstThirdPageId);
}

int UIShopChar::selected() const {
    const GameController* controller = _gc.get();
    return controller != nullptr ? controller->CurrSkinPers() : -1;
}

void UIShopChar::pay(int price) {
    if (GameController* controller = _gc.get()) {
        controller->moneySpend(price, "buy", "randomSkin");
    }
}

void UIShopChar::grant(int id) {
    if (GameController* controller = _gc.get()) {
        controller->setSkinPers(id);
    }
}

void UIShopChar::select(int id) {
    if (GameController* controller = _gc.get()) {
        controller->swichSkinPers(id);
    }
}

bool UIShopChar::faceAffordable() const {
    // Asks through a static call that reads the global controller, so no face tab object is
    // needed.
    return UIShopFace::CanBay();
}

void UIShopChar::granted(int id, int nextPrice) {
    if (GameController* controller = _gc.get()) {
        // A nextPrice of 1000 is reported as random_1000, whatever the draw itself cost.
        controller->SendEvent("skin_unlock", {{"skin_type", std::string("hat")},
                                              {"skin_name", std::to_string(id)},
                                              {"unlock_type", "random_" + std::to_string(nextPrice)}});
    }
}

void UIShopChar::selecting(int id) {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    std::string name;
    // The report carries the hat prefab's own name; an id out of range, an absent prefab or a root
    // without the key leaves it empty.
    if (id >= 0 && static_cast<std::size_t>(id) < controller->allHeroHadMaterial.size()) {
        if (const engine::Prefab* hat = controller->allHeroHadMaterial[static_cast<std::size_t>(id)].get()) {
            name = hat->root().value("name", std::string());
        }
    }
    controller->SendEvent("skin_use", {{"skin_type", std::string("hat")}, {"skin_name", name}});
}

void UIShopChar::redrawPreview() {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const int skin = controller->CurrSkinPers();
    // The skin number indexes both the hat list and the outfit list, each checked against its own
    // size, so one part can change while the other stays as it was.
    if (skin >= 0 && static_cast<std::size_t>(skin) < controller->allHeroHadMaterial.size()) {
        shop_preview::replaceFirstChild(hatConteyner.get(),
                                        controller->allHeroHadMaterial[static_cast<std::size_t>(skin)].get(), false);
    }
    if (skin >= 0 && static_cast<std::size_t>(skin) < controller->allHeroCloathText.size()) {
        shop_preview::dressCloth(clothMesh.get(), controller->allHeroCloathText[static_cast<std::size_t>(skin)]);
    }
    const RiflesTemplates* table = RiflesTemplates::Instance.get();
    if (const HeroRifles* row = table != nullptr ? table->GetRifle(controller->CurrSkinRiffle()) : nullptr) {
        // An empty weapon reference becomes nullptr, which replaceFirstChild ignores, leaving the
        // rifle already shown.
        shop_preview::replaceFirstChild(riffleConteyner.get(),
                                        row->weaponPrefab.empty() ? nullptr : row->weaponPrefab.get(), false);
    }
}

void UIShopChar::describe(engine::ComponentDescriptor& descriptor) {
    describeTab(descriptor);
    descriptor.field("hatConteyner", &UIShopChar::hatConteyner).field("clothMesh", &UIShopChar::clothMesh);
}

REGISTER_COMPONENT(UIShopChar);

} // namespace game
