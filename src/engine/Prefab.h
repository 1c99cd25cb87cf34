#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {

class TemplatePlan;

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
    // The steps that build a copy, read from root() once it was checked (null: build from root()).
    [[nodiscard]] const TemplatePlan* plan() const noexcept { return plan_.get(); }
    void setPlan(std::unique_ptr<const TemplatePlan> plan) noexcept;

private:
    std::string path_;
    std::string file_;
    std::unique_ptr<const nlohmann::json> root_; // held apart, so the many users of templates skip the JSON header
    std::unique_ptr<const TemplatePlan> plan_;   // points into root_
};

} // namespace engine
