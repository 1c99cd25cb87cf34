#pragma once

#include "engine/Engine.h"

#include <filesystem>
#include <memory>

namespace sagebrush::test {

// A headless engine as the tests run it: content from one folder, preferences and progress files in another.
// With the UI systems installed, touches and clicks reach canvases; without, nothing reads input.
[[nodiscard]] std::unique_ptr<engine::Engine> startHeadlessEngine(const std::filesystem::path& content,
                                                                  const std::filesystem::path& data, bool withUi);

} // namespace sagebrush::test
