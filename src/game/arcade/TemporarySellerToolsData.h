#pragma once

#include "engine/Component.h"
#include "engine/PrefabRef.h"
#include "game/save/BlackSmitDataSave.h"

#include <memory>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The place where the temporary trader stands: its offer and the trader's template.
class TemporarySellerToolsData final : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& descriptor);

    std::shared_ptr<BlackSmitDataSave> Data = std::make_shared<BlackSmitDataSave>();
    engine::PrefabRef _traderTemplate;
};

} // namespace game
