#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Names of textures, meshes, clips and other assets with their small data, from content/assets.json:
// {"textures": {"name": {...}}, "meshes": {...}, "clips": {"shot": {"length": 0.4}}}. Missing file = empty table.
class AssetTable {
public:
    // Throws ContentError when the file exists but is malformed.
    static AssetTable load(const std::filesystem::path& contentFolder);

    [[nodiscard]] static const AssetTable& current();

    [[nodiscard]] bool has(std::string_view kind, std::string_view name) const;
    // The entry's data, or nullptr.
    [[nodiscard]] const nlohmann::json* find(std::string_view kind, std::string_view name) const;

private:
    nlohmann::json table_ = nlohmann::json::object();
};

} // namespace engine
