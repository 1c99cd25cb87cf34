/*
 * Reads three kinds of arcade records from JSON, each through game::readRow with a list that pairs
 * a key with the member it fills. The two shared-pointer codecs build a new record and hand it
 * over, while the ToolsSettingOpening codec fills the caller's object in place.
 */
#include "game/arcade/ArcadeRecordFields.h"

#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/ToolsSettingOpening.h"
#include "game/hero/RowCodec.h"

void engine::FieldCodec<std::shared_ptr<game::FreeAdsBtnDataSave>>::read(const nlohmann::json& value,
                                                                         std::shared_ptr<game::FreeAdsBtnDataSave>& out,
                                                                         FieldReadContext& context) {
    using Row = game::FreeAdsBtnDataSave;
    // A new object for each read: whatever `out` pointed to before stays unchanged for its other
    // owners.
    auto record = std::make_shared<Row>();
    game::readRow(value, *record, context, game::RowMember<Row, game::ResursTypeEnum>{"TypeResurs", &Row::TypeResurs},
                  game::RowMember<Row, std::int32_t>{"Count", &Row::Count},
                  game::RowMember<Row, float>{"RespawnTime", &Row::RespawnTime},
                  game::RowMember<Row, bool>{"CanShow", &Row::CanShow});
    // Assigned last, so `out` keeps its old record if reading the row throws.
    out = std::move(record);
}

void engine::FieldCodec<std::shared_ptr<game::BlackSmitDataSave>>::read(const nlohmann::json& value,
                                                                        std::shared_ptr<game::BlackSmitDataSave>& out,
                                                                        FieldReadContext& context) {
    using Row = game::BlackSmitDataSave;
    auto record = std::make_shared<Row>();
    game::readRow(value, *record, context, game::RowMember<Row, Row::ToolsTypeEnum>{"ToolsType", &Row::ToolsType},
                  game::RowMember<Row, game::ResursTypeEnum>{"CostType", &Row::CostType},
                  game::RowMember<Row, std::int32_t>{"Count", &Row::Count});
    out = std::move(record);
}

void engine::FieldCodec<game::ToolsSettingOpening>::read(const nlohmann::json& value, game::ToolsSettingOpening& out,
                                                         FieldReadContext& context) {
    using Row = game::ToolsSettingOpening;
    // costOpening is a record in its own right, with a FieldCodec declared in ArcadeSetting.h; a
    // specialization must be declared before the first use that would instantiate it, so keep that
    // include.
    game::readRow(value, out, context, game::RowMember<Row, game::BlackSmitDataSave::ToolsTypeEnum>{"type", &Row::type},
                  game::RowMember<Row, game::ResursData>{"costOpening", &Row::costOpening},
                  game::RowMember<Row, engine::PrefabRef>{"ToolsPrefab", &Row::ToolsPrefab});
}
