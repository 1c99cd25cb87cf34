/*
 * Makes sure the arcade save has an entry for the four hero upgrade kinds. An absent or empty list
 * is filled outright, while an existing one is repaired in place, and the returned flag tells
 * whether the list changed.
 */
#include "game/save/SaveArcade.h"

#include <algorithm>

namespace game {

bool SaveArcade::fillHeroUpgrade() {
    if (HeroUpgrade && !HeroUpgrade->empty()) {
        return false;
    }
    HeroUpgrade = std::vector<std::shared_ptr<HeroUpgradeData>>{
        std::make_shared<HeroUpgradeData>(UpgrateType::Weapon, 1),
        std::make_shared<HeroUpgradeData>(UpgrateType::BackPack, 1),
        std::make_shared<HeroUpgradeData>(UpgrateType::Speed, 1),
        std::make_shared<HeroUpgradeData>(UpgrateType::Tools, 1),
    };
    return true;
}

bool SaveArcade::completeHeroUpgrade() {
    if (!HeroUpgrade) {
        return fillHeroUpgrade();
    }
    auto& list = *HeroUpgrade;
    // Null entries go first because both passes below dereference the entries unchecked.
    bool changed = std::erase_if(list, [](const std::shared_ptr<HeroUpgradeData>& entry) { return !entry; }) > 0;
    for (const std::shared_ptr<HeroUpgradeData>& entry : list) {
        if (entry->Level < 1) {
            entry->Level = 1;
            changed = true;
        }
    }
    for (const UpgrateType type :
         {UpgrateType::Weapon, UpgrateType::BackPack, UpgrateType::Speed, UpgrateType::Tools}) {
        const bool present =
            std::any_of(list.begin(), list.end(),
                        [type](const std::shared_ptr<HeroUpgradeData>& entry) { return entry->Type == type; });
        // Missing kinds go to the end: a list with just Speed at level 0 becomes Speed, Weapon,
        // BackPack, Tools, at level 1 throughout.
        if (!present) {
            list.push_back(std::make_shared<HeroUpgradeData>(type, 1));
            changed = true;
        }
    }
    return changed;
}

} // namespace game
