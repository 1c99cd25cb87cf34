#pragma once

#include <string>

namespace engine {

class Prefab;

// An authored reference to a template by resource path ("prebaf/Bandit"); loaded on first use.
struct PrefabRef {
    std::string path;

    [[nodiscard]] bool empty() const noexcept { return path.empty(); }
    // The template, or nullptr (with a log line) when missing or broken.
    [[nodiscard]] const Prefab* get() const;
    friend bool operator==(const PrefabRef&, const PrefabRef&) = default;
};

} // namespace engine
