#include "game/save/SaveArcade.h"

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

} // namespace game
