#pragma once

#include "game/arcade/ToolsStand.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The temporary trader: it sells the axe and leaves the arcade record when the axe is bought.
class TemporarySellerBuild final : public ToolsStand {
public:
    // Takes the offer (one object with the saved trader's) and shows it.
    void SetData(std::shared_ptr<BlackSmitDataSave> data);

    static void describe(engine::ComponentDescriptor& descriptor);

protected:
    void onToolBought() override;
};

} // namespace game
