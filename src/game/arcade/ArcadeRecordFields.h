#pragma once

#include "engine/FieldCodec.h"
#include "game/save/BlackSmitDataSave.h"
#include "game/save/FreeAdsBtnDataSave.h"

#include <memory>

// The arcade records that stations carry as scene data. A station shares its record with its building entry, so
// the field holds a shared object; a copy of a template gets a record of its own.
template <> struct engine::FieldCodec<std::shared_ptr<game::FreeAdsBtnDataSave>> {
    static void read(const nlohmann::json& value, std::shared_ptr<game::FreeAdsBtnDataSave>& out,
                     FieldReadContext& context);
    static void copy(const std::shared_ptr<game::FreeAdsBtnDataSave>& source,
                     std::shared_ptr<game::FreeAdsBtnDataSave>& target, const CloneContext&) {
        target = source ? std::make_shared<game::FreeAdsBtnDataSave>(*source) : nullptr;
    }
};

template <> struct engine::FieldCodec<std::shared_ptr<game::BlackSmitDataSave>> {
    static void read(const nlohmann::json& value, std::shared_ptr<game::BlackSmitDataSave>& out,
                     FieldReadContext& context);
    static void copy(const std::shared_ptr<game::BlackSmitDataSave>& source,
                     std::shared_ptr<game::BlackSmitDataSave>& target, const CloneContext&) {
        target = source ? std::make_shared<game::BlackSmitDataSave>(*source) : nullptr;
    }
};
