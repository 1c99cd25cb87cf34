/*
 * Makes the trader's offer and template available as described fields and registers the component;
 * it has no behaviour of its own.
 */
#include "game/arcade/TemporarySellerToolsData.h"

#include "engine/ComponentRegistry.h"
#include "game/arcade/ArcadeRecordFields.h"

namespace game {

void TemporarySellerToolsData::describe(engine::ComponentDescriptor& d) {
    d.field("Data", &TemporarySellerToolsData::Data)
        .field("_traderTemplate", &TemporarySellerToolsData::_traderTemplate);
}

REGISTER_COMPONENT(TemporarySellerToolsData);

} // namespace game
