/*
 * Adapts the shared tools stand to the temporary trader, adding what happens to its record.
 */
#include "game/arcade/TemporarySellerBuild.h"

#include "engine/ComponentRegistry.h"
#include "game/arcade/ArcadeGameController.h"

namespace game {

void TemporarySellerBuild::SetData(std::shared_ptr<BlackSmitDataSave> data) {
    setOffer(std::move(data));
}

void TemporarySellerBuild::onToolBought() {
    if (ArcadeGameController* gc = _gc.get()) {
        // Runs before the stand's Save; the stand's own shared pointer keeps the offer alive.
        gc->SaveData().TempSeller.reset();
    }
}

void TemporarySellerBuild::describe(engine::ComponentDescriptor& d) {
    describeStand(d);
}

REGISTER_COMPONENT(TemporarySellerBuild);

} // namespace game
