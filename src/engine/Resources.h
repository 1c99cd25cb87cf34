#pragma once

#include "engine/Prefab.h"

#include <string_view>

namespace engine {

// Templates by resource path ("prebaf/Bandit", "Arcade/Tree", "UI/Arrow"), cached per engine.
class Resources {
public:
    // nullptr (with a log line) when the path is unsafe, missing or the template is broken.
    [[nodiscard]] static const Prefab* load(std::string_view path);
    [[nodiscard]] static bool exists(std::string_view path);
};

} // namespace engine
