#pragma once

#include "engine/FieldCodec.h"
#include "engine/PrefabRef.h"
#include "game/arcade/ResursData.h"
#include "game/save/BlackSmitDataSave.h"

namespace game {

// A tool a stand can offer: its price and the model that flies to the hero once it is paid.
struct ToolsSettingOpening {
    BlackSmitDataSave::ToolsTypeEnum type = BlackSmitDataSave::ToolsTypeEnum::NONE;
    ResursData costOpening;
    engine::PrefabRef ToolsPrefab;
};

} // namespace game

template <> struct engine::FieldCodec<game::ToolsSettingOpening> {
    static void read(const nlohmann::json& value, game::ToolsSettingOpening& out, FieldReadContext& context);
    static void copy(const game::ToolsSettingOpening& source, game::ToolsSettingOpening& target, const CloneContext&) {
        target = source;
    }
};
