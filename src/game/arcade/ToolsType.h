#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Marks a tool model in the hero's hand. The numbers agree with BlackSmitDataSave::ToolsTypeEnum.
class ToolsType final : public engine::Component {
public:
    enum class ToolsTypes { none = 0, axe = 1, pickAxe = 2 };

    static void describe(engine::ComponentDescriptor& descriptor);

    ToolsTypes Type = ToolsTypes::none;
};

} // namespace game
