#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct BuildScene {
    int index = 0;
    std::string name;
    std::string file; // relative to the content folder
};

// The scenes of the build (content/build.json), by build index and by name. Scene names that come from outside
// are looked up here and never turned into a path themselves.
class BuildList {
public:
    // Throws ContentError for a missing or malformed list.
    static BuildList load(const std::filesystem::path& contentFolder);

    [[nodiscard]] const BuildScene* byIndex(int index) const noexcept;
    [[nodiscard]] const BuildScene* byName(std::string_view name) const noexcept;
    [[nodiscard]] int count() const noexcept { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] const std::vector<BuildScene>& scenes() const& noexcept { return scenes_; }
    // On a temporary list (`for (auto& s : BuildList::load(dir).scenes())`) the scenes are moved out, so the loop
    // does not walk a vector that died with the list.
    [[nodiscard]] std::vector<BuildScene> scenes() && noexcept { return std::move(scenes_); }

private:
    std::vector<BuildScene> scenes_;
};

// True for a relative content path made of [A-Za-z0-9_/ -.] with no empty, "." or ".." segment.
[[nodiscard]] bool isSafeContentPath(std::string_view path) noexcept;

} // namespace engine
