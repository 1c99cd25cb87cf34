/*
 * Supplies the device facts the game asks for and records its requests to open URLs and pulse
 * haptics; current() goes through the current Engine.
 */
#include "engine/Platform.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RecentRecords.h"

#include <algorithm>

namespace engine {

// Sizes below 1 become 1, here and in setScreenSize, so neither can be a zero divisor: 0 by -5
// gives 1 by 1.
Platform::Platform(std::filesystem::path dataFolder, int screenWidth, int screenHeight, std::uint64_t seed)
    : dataFolder_(std::move(dataFolder)), screenWidth_(std::max(1, screenWidth)),
      screenHeight_(std::max(1, screenHeight)), random_(seed) {}

Platform& Platform::current() {
    return Engine::current().platform();
}

void Platform::setScreenSize(int width, int height) noexcept {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

std::chrono::system_clock::time_point Platform::utcNow() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

void Platform::setClock(Clock clock) {
    clock_ = std::move(clock);
}

void Platform::openUrl(std::string url) {
    // Logged first, as the move below gives the text away.
    Log::info("open URL ", url);
    keepRecent(openedUrls_, std::move(url));
}

void Platform::hapticPulse(std::string kind) {
    keepRecent(hapticPulses_, std::move(kind));
}

} // namespace engine
