#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Names of textures, meshes, clips and other assets with their small data, from content/assets.json:
// {"textures": {"name": {...}}, "meshes": {...}, "clips": {"shot": {"length": 0.4}}}. Missing file = empty table.
class AssetTable {
public:
    AssetTable();
    AssetTable(AssetTable&&) noexcept;
    AssetTable& operator=(AssetTable&&) noexcept;
    ~AssetTable();

    // Throws ContentError when the file exists but is malformed.
    static AssetTable load(const std::filesystem::path& contentFolder);

    [[nodiscard]] static const AssetTable& current();

    [[nodiscard]] bool has(std::string_view kind, std::string_view name) const;
    // The entry's data, or nullptr.
    [[nodiscard]] const nlohmann::json* find(std::string_view kind, std::string_view name) const;

private:
    std::unique_ptr<nlohmann::json> table_; // an object; held apart so the engine header skips the JSON header
};

} // namespace engine
