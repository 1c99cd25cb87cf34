/*
 * Reads assets.json into one JSON object of kinds, each an object of named entries, and answers
 * lookups from it. load() checks those two levels once, so find() can search them without checking
 * types again; the data inside an entry is not checked here. current() gives the table held by the
 * running Engine.
 */
#include "engine/AssetTable.h"

#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"

#include <nlohmann/json.hpp>

namespace engine {

// Starts as an empty object, not JSON null, so a table without a file is searched like any other.
AssetTable::AssetTable() : table_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
AssetTable::AssetTable(AssetTable&&) noexcept = default;
AssetTable& AssetTable::operator=(AssetTable&&) noexcept = default;
AssetTable::~AssetTable() = default;

AssetTable AssetTable::load(const std::filesystem::path& contentFolder) {
    AssetTable table;
    const std::string file = "assets.json";
    std::error_code ignored;
    // The error_code overload does not throw: a path that cannot be examined counts as a missing
    // file.
    if (!std::filesystem::exists(contentFolder / file, ignored)) {
        return table;
    }
    nlohmann::json document = ContentLoader::readJson(contentFolder / file, file);
    if (!document.is_object()) {
        throw ContentError(file, "", "", "expected an object of asset kinds");
    }
    for (const auto& [kind, entries] : document.items()) {
        if (!entries.is_object()) {
            throw ContentError(file, "", kind, "expected an object of named assets");
        }
    }
    *table.table_ = std::move(document);
    return table;
}

const AssetTable& AssetTable::current() {
    return Engine::current().assets();
}

bool AssetTable::has(std::string_view kind, std::string_view name) const {
    return find(kind, name) != nullptr;
}

const nlohmann::json* AssetTable::find(std::string_view kind, std::string_view name) const {
    if (!table_) {
        return nullptr; // moved from
    }
    const auto entries = table_->find(kind);
    if (entries == table_->end()) {
        return nullptr;
    }
    // The pointer leads into the table's own JSON, so it lasts only as long as that document.
    const auto entry = entries->find(name);
    return entry == entries->end() ? nullptr : &*entry;
}

} // namespace engine
