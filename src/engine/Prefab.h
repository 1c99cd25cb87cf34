#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {

// An object template read from content/resources/<path>.json and checked when it was loaded.
class Prefab {
public:
    Prefab(std::string path, std::string file, nlohmann::json root);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] const std::string& file() const noexcept { return file_; }
    [[nodiscard]] const nlohmann::json& root() const noexcept { return *root_; }

private:
    std::string path_;
    std::string file_;
    std::unique_ptr<const nlohmann::json> root_; // held apart, so the many users of templates skip the JSON header
};

} // namespace engine
