/*
 * Waits until the place is opened, then spawns the construction site and gives it the price still
 * to be paid and the name of the final building. Update triggers this through BuildStroika, which
 * also saves one record for the place and one for the site. Prices are read and written through
 * sharedPrice, so the place and its site work on one list.
 */
#include "game/arcade/PlaceForBuild.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/BuildSpawner.h"
#include "game/arcade/BuildingConstruction.h"
#include "game/save/BuildSave.h"

namespace game {

// Copies _resursNeed once, on the first call. Later edits to _resursNeed no longer reach the live
// list.
const std::shared_ptr<PlaceForBuild::PriceList>& PlaceForBuild::sharedPrice() const {
    if (!price_) {
        price_ = std::make_shared<PriceList>(_resursNeed);
    }
    return price_;
}

void PlaceForBuild::Update() {
    if (_canBuilding && !_isBuilded) {
        // Set before the spawn, so the flag already reads true when BuildStroika saves, and the
        // next frame does not spawn a second site.
        _isBuilded = true;
        BuildStroika();
    }
}

void PlaceForBuild::SetPrice(int val, ResursTypeEnum type) {
    for (ResursData& entry : ResursNeed()) {
        if (entry.ResursType == type) {
            entry.Count = val;
            return;
        }
    }
    ResursNeed().emplace_back(val, type);
}

void PlaceForBuild::BuildStroika() {
    engine::GameObject* site =
        BuildSpawner::Spawn(_nameStroika, transform().position(), transform().rotation(), transform().parent());
    if (site == nullptr) {
        return;
    }
    if (auto* construction = site->getComponent<BuildingConstruction>()) {
        construction->SetData(sharedPrice(), _nameCompliteBuild);
    }
    BuildSpawner::PlayBuildAnimation(*site);
    SaveBuildData();
    if (ArcadeGameController* controller = ArcadeGameController::Instance.get()) {
        controller->SaveBuildData(site->name(), BuildSave::BuildTypeEnum::buildingConstrictor);
    }
}

void PlaceForBuild::SaveBuildData() {
    if (ArcadeGameController* controller = ArcadeGameController::Instance.get()) {
        controller->SaveBuildData(gameObject().name(), BuildSave::BuildTypeEnum::place);
    }
}

void PlaceForBuild::WriteBuildEntry(BuildSave& entry) const {
    entry.CanBuild = _canBuilding;
    entry.IsBuilded = _isBuilded;
    entry.NameStroika = _nameStroika;
    entry.NameBuild = _nameCompliteBuild;
    // Reads the live list and not _resursNeed, so the record gets what is still owed.
    entry.ResursNeed = ArcadeGameController::CopyPrice(ResursNeed());
}

void PlaceForBuild::describe(engine::ComponentDescriptor& d) {
    d.field("_canBuilding", &PlaceForBuild::_canBuilding)
        .field("_nameStroika", &PlaceForBuild::_nameStroika)
        .field("_nameCompliteBuild", &PlaceForBuild::_nameCompliteBuild)
        .field("_resursNeed", &PlaceForBuild::_resursNeed)
        .field("_isBuilded", &PlaceForBuild::_isBuilded);
}

REGISTER_COMPONENT(PlaceForBuild);

} // namespace game
