#pragma once

#include "engine/Random.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

// What the device offers the game: data folder, screen, network, identity, clock and randomness. Settable, so
// tests and the headless program decide what the game sees; opened URLs and haptic pulses are recorded.
class Platform {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Platform(std::filesystem::path dataFolder, int screenWidth, int screenHeight, std::uint64_t seed);

    [[nodiscard]] static Platform& current();

    [[nodiscard]] const std::filesystem::path& dataFolder() const noexcept { return dataFolder_; }
    [[nodiscard]] int screenWidth() const noexcept { return screenWidth_; }
    [[nodiscard]] int screenHeight() const noexcept { return screenHeight_; }
    void setScreenSize(int width, int height) noexcept;

    [[nodiscard]] NetworkReachability reachability() const noexcept { return reachability_; }
    void setReachability(NetworkReachability reachability) noexcept { reachability_ = reachability; }

    [[nodiscard]] const std::string& applicationIdentifier() const noexcept { return appId_; }
    void setApplicationIdentifier(std::string id) { appId_ = std::move(id); }
    [[nodiscard]] const std::string& version() const noexcept { return version_; }
    void setVersion(std::string version) { version_ = std::move(version); }
    // Language tag such as "en-US".
    [[nodiscard]] const std::string& locale() const noexcept { return locale_; }
    void setLocale(std::string locale) { locale_ = std::move(locale); }

    // UTC now; the real clock unless a test sets one.
    [[nodiscard]] std::chrono::system_clock::time_point utcNow() const;
    void setClock(Clock clock);

    [[nodiscard]] RandomSource& random() noexcept { return random_; }

    // Frames per second the game asks the device for (0: none asked); the headless loop keeps its fixed step.
    [[nodiscard]] int targetFrameRate() const noexcept { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) noexcept { targetFrameRate_ = framesPerSecond; }

    void openUrl(std::string url);
    [[nodiscard]] const std::vector<std::string>& openedUrls() const noexcept { return openedUrls_; }
    void hapticPulse(std::string kind = "light");
    [[nodiscard]] const std::vector<std::string>& hapticPulses() const noexcept { return hapticPulses_; }

private:
    std::filesystem::path dataFolder_;
    int screenWidth_;
    int screenHeight_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    std::string appId_ = "com.sagebrush.game";
    std::string version_ = "1.0";
    std::string locale_ = "en-US";
    Clock clock_;
    RandomSource random_;
    int targetFrameRate_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> hapticPulses_;
};

} // namespace engine
