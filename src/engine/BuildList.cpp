/*
 * Loads the scene list from build.json and finds scenes by index or name. load() checks each
 * entry's shape, its file path and its uniqueness, then sorts the list and requires indices
 * without gaps, so a finished list holds scene i at position i. Any breach throws ContentError, so
 * a caller never sees a half-filled list.
 */
#include "engine/BuildList.h"

#include "engine/ContentError.h"
#include "engine/ContentLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

bool isSafeContentPath(std::string_view path) noexcept {
    // A leading slash would make the path absolute, and joining that to the content folder would
    // drop the folder.
    if (path.empty() || path.size() > 255 || path.front() == '/' || path.front() == ' ') {
        return false;
    }
    for (const char c : path) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '/' || c == ' ' || c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    std::size_t start = 0;
    // Uses <= so that a trailing slash is caught: for "a/" the second round starts at 2, the size,
    // finds an empty part and refuses the path. "a//b" fails the same way in the middle.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

BuildList BuildList::load(const std::filesystem::path& contentFolder) {
    const std::string file = "build.json";
    const nlohmann::json document = ContentLoader::readJson(contentFolder / file, file);
    // Only an object can be searched by key; for other documents end() stands in and the test
    // below refuses them.
    const auto scenes = document.is_object() ? document.find("scenes") : document.end();
    if (!document.is_object() || scenes == document.end() || !scenes->is_array()) {
        throw ContentError(file, "", "scenes", "expected an array of scenes");
    }
    BuildList list;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& entry = (*scenes)[i];
        const std::string where = "scenes[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
            !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string()) {
            throw ContentError(file, "", where, "a scene needs an integer \"index\", a \"name\" and a \"file\"");
        }
        BuildScene scene{entry["index"].get<int>(), entry["name"].get<std::string>(), entry["file"].get<std::string>()};
        // Only the file is checked as a path; the name serves as a lookup key and may hold other
        // characters.
        if (!isSafeContentPath(scene.file)) {
            throw ContentError(file, "", where + ".file", "\"" + scene.file + "\" is not a plain content path");
        }
        // Looks through the scenes accepted so far, so the later of two equal entries is the one
        // reported.
        if (list.byIndex(scene.index) != nullptr || list.byName(scene.name) != nullptr) {
            throw ContentError(file, "", where, "scene index or name listed twice");
        }
        list.scenes_.push_back(std::move(scene));
    }
    std::sort(list.scenes_.begin(), list.scenes_.end(),
              [](const BuildScene& a, const BuildScene& b) { return a.index < b.index; });
    // Entries may come in any order in the file. Indices 2, 0, 1 pass once sorted, 0 and 2 fail at
    // position 1, and a negative index sorts first and fails at position 0. An empty array passes.
    for (std::size_t i = 0; i < list.scenes_.size(); ++i) {
        if (list.scenes_[i].index != static_cast<int>(i)) {
            throw ContentError(file, "", "scenes", "build indices must run 0, 1, 2... without gaps");
        }
    }
    return list;
}

// The pointer leads into scenes_ and is valid only while the list lives unchanged; null means no
// such scene.
const BuildScene* BuildList::byIndex(int index) const noexcept {
    for (const BuildScene& scene : scenes_) {
        if (scene.index == index) {
            return &scene;
        }
    }
    return nullptr;
}

const BuildScene* BuildList::byName(std::string_view name) const noexcept {
    for (const BuildScene& scene : scenes_) {
        if (scene.name == name) {
            return &scene;
        }
    }
    return nullptr;
}

} // namespace engine
