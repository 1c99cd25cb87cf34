/*
 * Builds an engine from a config that sets just the two folders and leaves the other settings at
 * their defaults; the caller owns the result and ends it.
 */
#include "support/HeadlessEngine.h"

#include "engine/ui/EventSystem.h"

namespace sagebrush::test {

std::unique_ptr<engine::Engine> startHeadlessEngine(const std::filesystem::path& content,
                                                    const std::filesystem::path& data, bool withUi) {
    engine::EngineConfig config;
    config.contentFolder = content;
    config.dataFolder = data;
    auto started = std::make_unique<engine::Engine>(config);
    if (withUi) {
        engine::installUi(*started);
    }
    return started;
}

} // namespace sagebrush::test
