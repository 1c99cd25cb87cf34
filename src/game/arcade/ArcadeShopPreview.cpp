/*
 * Dresses a preview hero from the controller's tables. One skin index picks both the hat and the
 * cloth texture, a second index picks the rifle, and each part is handled on its own.
 */
#include "game/arcade/ArcadeShopPreview.h"

#include "game/arcade/ArcadeGameController.h"
#include "game/ui/ShopPreview.h"

#include <string>
#include <vector>

namespace game::arcade_shop_preview {
namespace {

// Null for any index outside the list: with three items, -1 and 3 both give nullptr.
template <class T> const T* at(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

} // namespace

void dressHero(const ArcadeGameController& controller, engine::GameObject* hatHolder,
               engine::SkinnedMeshRenderer* cloth, engine::GameObject* rifleHolder) {
    const int skin = controller.CurrSkinPers();
    if (const engine::PrefabRef* hat = at(controller.allHeroHadMaterial, skin)) {
        // A known skin with an empty hat entry still calls replaceFirstChild, with nullptr for the
        // prefab; an unknown skin leaves the holder untouched.
        shop_preview::replaceFirstChild(hatHolder, hat->empty() ? nullptr : hat->get(), false);
    }
    if (const std::string* texture = at(controller.allHeroCloathText, skin)) {
        shop_preview::dressCloth(cloth, *texture);
    }
    if (const engine::PrefabRef* rifle = at(controller.allHeroRiffle, controller.CurrSkinRiffle())) {
        shop_preview::replaceFirstChild(rifleHolder, rifle->empty() ? nullptr : rifle->get(), false);
    }
}

} // namespace game::arcade_shop_preview
