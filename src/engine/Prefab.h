#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// An object template read from content/resources/<path>.json and checked when it was loaded.
class Prefab {
public:
    Prefab(std::string path, std::string file, nlohmann::json root)
        : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] const std::string& file() const noexcept { return file_; }
    [[nodiscard]] const nlohmann::json& root() const noexcept { return root_; }

private:
    std::string path_;
    std::string file_;
    nlohmann::json root_;
};

} // namespace engine
