// The analytics senders of the arcade mode and of its ads.
#include "game/level/StaticSetting.h"

#include "engine/Log.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"
#include "sdk/Services.h"

#include <array>
#include <charconv>
#include <exception>

namespace game {
namespace {

// The progress record of the mode that runs; nullptr between scenes.
const Save* liveRecord() {
    // The level controller wins if both controllers exist, so the arcade record is used only when
    // no level controller is alive. The result points at a record reached through the controller,
    // so use it at once and do not store it across scenes.
    if (GameController* level = GameController::gameController.get()) {
        return &level->GetSave();
    }
    if (const ArcadeGameController* arcade = ArcadeGameController::Instance.get()) {
        return &arcade->SaveMainGame();
    }
    return nullptr;
}

// Failures end here: whatever the service throws is caught and logged, so a lost event cannot
// interrupt the game code that sent it. Nothing is retried.
void logToService(std::string_view eventName, const std::vector<sdk::AnalyticsParameter>& parameters) {
    try {
        sdk::Services::analytics().logEvent(eventName, parameters);
    } catch (const std::exception& failure) {
        engine::Log::error("Analytics service: ", failure.what());
    } catch (...) {
        engine::Log::error("Analytics service: unknown failure");
    }
}

} // namespace

// The variant is tested alternative by alternative, and what remains is read as a double. A new
// alternative in EventValue needs its own branch here, or std::get would throw
// std::bad_variant_access.
std::string StaticSetting::eventText(const EventValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    // Shortest text that reads back to the same value, always with "." whatever the locale.
    std::array<char, 32> buffer{};
    // The shortest form of a double fits well within 32 characters, so the error code is not
    // examined. to_chars writes no terminator, so result.ptr marks the end: 0.5 gives three
    // characters.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value));
    return std::string(buffer.data(), result.ptr);
}

// Works on a copy of the caller's list, adds the shared fields when a progress record exists, then
// turns the values into text before they leave. Without a record the event still goes out, with
// the caller's fields alone.
void StaticSetting::SendEvent(std::string_view event_name, const EventParams& dict, bool /*isLevelSend*/) {
    EventParams all = dict;
    if (const Save* record = liveRecord()) {
        // A level_count given by the caller stands, as in SendAdsEventInter, and is not sent
        // twice. The two fields below have no such check, so callers leave those keys to this
        // method.
        const bool hasLevelCount =
            std::any_of(all.begin(), all.end(), [](const auto& entry) { return entry.first == "level_count"; });
        if (!hasLevelCount) {
            all.emplace_back("level_count", static_cast<std::int64_t>(record->levelCountForAds));
        }
        all.emplace_back("soft_balance", static_cast<std::int64_t>(record->money));
        all.emplace_back("payer", std::int64_t{0});
    }
    std::vector<sdk::AnalyticsParameter> parameters;
    parameters.reserve(all.size());
    for (const auto& [key, value] : all) {
        std::string text = eventText(value);
        // The log line has to come before the next statement, which moves the text away.
        MyDebug::Log("SendEvent " + std::string(event_name) + " Key:" + key + " Value:" + text);
        parameters.emplace_back(key, std::move(text));
    }
    logToService(event_name, parameters);
}

void StaticSetting::SendAdsEvent(std::string_view eventsType, std::string_view ad_type, std::string_view placement,
                                 std::string_view result) {
    // The connection flag is a number here and becomes the text "1" or "0" in SendEvent.
    SendEvent(eventsType, {{"ad_type", std::string(ad_type)},
                           {"placement", std::string(placement)},
                           {"result", std::string(result)},
                           {"connection", std::int64_t{internetDown() ? 0 : 1}}});
}

void StaticSetting::SendAdsEventInter(std::string_view event_name, std::string_view place, std::string_view result,
                                      int currLevel, int levelCountForAds) {
    // The reported level number is one below currLevel, so 5 is sent as 4, while the loop count is
    // taken from the unreduced value. Widening before the subtraction keeps even the smallest int
    // from overflowing.
    SendEvent(event_name, {{"ad_type", std::string("interstitial")},
                           {"placement", std::string(place)},
                           {"result", std::string(result)},
                           {"connection", std::string("1")},
                           {"level_number", static_cast<std::int64_t>(currLevel) - 1},
                           {"level_name", std::string("level_arcade")},
                           {"level_count", static_cast<std::int64_t>(levelCountForAds)},
                           {"level_loop", static_cast<std::int64_t>(GetLoopCountArcade(currLevel))},
                           {"level_type", std::string("acrade")}});
}

void StaticSetting::SendArcadeStep(int step, std::string_view step_name, int lvl) {
    // This goes straight to the service, so the step and level stay numbers, and neither the
    // shared fields nor the debug log lines of SendEvent apply.
    logToService("arcade_step", {sdk::AnalyticsParameter("step", static_cast<std::int32_t>(step)),
                                 sdk::AnalyticsParameter("step_name", std::string(step_name)),
                                 sdk::AnalyticsParameter("level", static_cast<std::int32_t>(lvl))});
}

} // namespace game
