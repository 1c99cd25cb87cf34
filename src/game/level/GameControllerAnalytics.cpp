// The shooting mode's analytics funnel and the level controller's own events.
#include "game/level/GameController.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelNumber.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "sdk/Services.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>

namespace game {
namespace {

// Saved level numbers and counters are int, while event values carry whole numbers as 64-bit, so
// each int is widened here before it goes into a parameter list; levelTimeSeconds() already
// returns that width and needs no wrapping.
std::int64_t number(int value) {
    return static_cast<std::int64_t>(value);
}

} // namespace

// Each value becomes text through StaticSetting::eventText, so the service receives numbers as
// strings too. The unnamed flag has no effect on what is sent.
void GameController::SendEvent(std::string_view event_name, const EventParams& dict, bool /*isLevelSend*/) {
    MyDebug::Log("SendEvent " + std::string(event_name));
    // Building the parameters and calling the service share one guard. Callers such as restart()
    // and finishInterstitial() still have a scene load or a continuation to run after the event,
    // so an exception ends in the log instead of cutting the level flow short.
    try {
        std::vector<sdk::AnalyticsParameter> parameters;
        parameters.reserve(dict.size());
        for (const auto& [key, value] : dict) {
            std::string text = StaticSetting::eventText(value);
            MyDebug::Log("SendEvent " + std::string(event_name) + " Key:" + key + " Value:" + text);
            // The text is moved only after the log line has read it.
            parameters.emplace_back(key, std::move(text));
        }
        sdk::Services::analytics().logEvent(event_name, parameters);
    } catch (const std::exception& failure) {
        engine::Log::error("Analytics service: ", failure.what());
    } catch (...) {
        engine::Log::error("Analytics service: unknown failure");
    }
}

// For events without parameters; exceptions are held back in the same way as in the overload
// above.
void GameController::SendEvent(std::string_view event_name) {
    MyDebug::Log("SendEvent " + std::string(event_name));
    try {
        sdk::Services::analytics().logEvent(event_name);
    } catch (const std::exception& failure) {
        engine::Log::error("Analytics service: ", failure.what());
    } catch (...) {
        engine::Log::error("Analytics service: unknown failure");
    }
}

std::string GameController::removeAll(std::string text, std::string_view piece) {
    // An empty piece is found at every position and erasing it removes nothing, so the loop below
    // would never end.
    if (piece.empty()) {
        return text;
    }
    // The search resumes at the cut, because the erase has shifted the rest of the text down to
    // that index. Text before the cut is not searched again: removing "(b)" from "(b(b))" leaves
    // "(b)".
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
        text.erase(at, piece.size());
    }
    return text;
}

// Strips the scene-name markers so that variants of a level report one name: "Level7(boss)" and
// "Level7(b)" both give "Level7".
std::string GameController::levelName() const {
    return removeAll(removeAll(engine::SceneManager::activeScene().name, "(b)"), "(boss)");
}

// The bonus mode is tested first, so a bonus level reports "bonus" even when the boss flag is set.
std::string GameController::levelType() const {
    if (gameType == GameTypes::Bonus) {
        return "bonus";
    }
    return _isBoss ? "boss" : "normal";
}

// Also rounds the win reward in win(), not only times for events.
std::int64_t GameController::roundHalfToEven(double value) noexcept {
    // NaN and the infinities have no integer value, and casting them would be undefined behaviour.
    if (!std::isfinite(value)) {
        return 0;
    }
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    // An exact half goes up only from an odd floor, so it lands on the even neighbour: 2.5 stays
    // at 2, 3.5 becomes 4, and -2.5 has floor -3 and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) {
        rounded = floor + 1.0;
    }
    // Lies just inside the 64-bit range (about 9.22e18), so the cast stays defined for huge
    // values.
    constexpr double limit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(rounded, -limit, limit));
}

std::int64_t GameController::levelTimeSeconds() const noexcept {
    return roundHalfToEven(_timerLevelPlay);
}

void GameController::SendEventTechnicalStart() {
    SendEvent("technical", {{"step_name", std::to_string(_saveGame.currLevel) + "_startLevel"},
                            {"first_start", std::string(_saveGame.currLevel == 1 ? "1" : "0")}});
}

// The caller names the level that ended, because a win has already raised the saved number:
// restartStart() passes the current level, winAndLoadScreen() the previous one.
void GameController::SendEventTechnicalEnd(int levelNumber) {
    SendEvent("technical", {{"step_name", std::to_string(levelNumber) + "_endLevel"},
                            {"first_start", std::string(_saveGame.currLevel == 1 ? "1" : "0")}});
}

void GameController::SendEventLevelStart() {
    if (gameType == GameTypes::SlowBullet) {
        const std::optional<std::vector<SlowBulletDescription>>& queue = _saveGame.SlowBulletSaveData;
        // Both a missing and an empty queue fall back to the saved curved level; front() on an
        // empty vector would be undefined.
        const int curveLevel = queue && !queue->empty() ? queue->front().CurrLevel : _saveGame.CurrentSlowBulletLevel;
        SendEvent("curve_bullet_start", {{"level_number", number(curveLevel)},
                                         {"level_name", levelName()},
                                         {"level_type", std::string("curve")},
                                         {"level_count", number(_saveGame.levelCountForAds)},
                                         {"level_loop", number(StaticSetting::GetLoopCountCurve(curveLevel))}});
        return;
    }
    SendEvent("level_start", {{"level_number", number(_saveGame.currLevel)},
                              {"level_name", levelName()},
                              {"level_type", levelType()},
                              {"level_count", number(_saveGame.levelCountForAds)},
                              {"level_loop", number(StaticSetting::getLoopCount(_saveGame.currLevel))}});
}

// Shared by the win and restart events so that both carry the same keys. The caller chooses level
// number, result and progress; "continue" is the count that continueWithAds() raises.
GameController::EventParams GameController::commonFinishParams(int levelNumber, std::string_view result,
                                                               int progress) const {
    const bool curve = gameType == GameTypes::SlowBullet;
    return {{"level_number", number(levelNumber)},
            {"level_name", levelName()},
            {"result", std::string(result)},
            {"time", levelTimeSeconds()},
            {"level_count", number(_saveGame.levelCountForAds)},
            {"level_loop", number(curve ? StaticSetting::GetLoopCountCurve(levelNumber)
                                        : StaticSetting::getLoopCount(_saveGame.currLevel))},
            {"progress", number(progress)},
            {"continue", number(_continueThisLevel)},
            {"level_type", curve ? std::string("curve") : levelType()}};
}

// Sent after the win has raised the level number, so the level just won is one below it; a curved-bullet level
// reports its own number from the head of the queue.
void GameController::SendEventLevelFinishWin() {
    if (gameType == GameTypes::SlowBullet) {
        const std::optional<std::vector<SlowBulletDescription>>& queue = _saveGame.SlowBulletSaveData;
        const int curveLevel = queue && !queue->empty() ? queue->front().CurrLevel : _saveGame.CurrentSlowBulletLevel;
        SendEvent("curve_bullet_finish", commonFinishParams(curveLevel, "win", 100));
        return;
    }
    SendEvent("level_finish", commonFinishParams(LevelNumber::previous(_saveGame.currLevel), "win", 100));
}

// restart() sends this before any interstitial or scene load, so levelName() still reads the scene
// being left.
void GameController::SendEventLevelFinishRestart() {
    if (gameType == GameTypes::SlowBullet) {
        const std::optional<std::vector<SlowBulletDescription>>& queue = _saveGame.SlowBulletSaveData;
        const int curveLevel = queue && !queue->empty() ? queue->front().CurrLevel : _saveGame.CurrentSlowBulletLevel;
        SendEvent("curve_bullet_finish", commonFinishParams(curveLevel, "restart", 100));
        return;
    }
    const game::HeroController* heroController = _hc.get();
    // The order decides the reported cause: an escape comes before a dead hero, and whatever is
    // neither counts as a plain restart.
    const char* result = _loseEscape                                               ? "lose_escape"
                         : (heroController != nullptr && heroController->IsDead()) ? "lose_kill"
                                                                                   : "restart";
    SendEvent("level_finish", commonFinishParams(_saveGame.currLevel, result, getProcentProgress()));
}

void GameController::SendEventSoftCurrency(std::string_view category, std::string_view itemId, int amount) {
    // The amount is reported as negative, so 50 is sent as -50. Widening before the minus keeps
    // even the smallest int from overflowing.
    SendEvent("soft_currency", {{"category", std::string(category)},
                                {"item_id", std::string(itemId)},
                                {"value", -static_cast<std::int64_t>(amount)}});
}

void GameController::SendEventRateUsRefused() {
    SendEvent("rate_us", {{"show_reason", std::string("new_version")}, {"rate_result", std::string("0")}});
}

// Sent from waitForInterstitial() once the ad call has succeeded and the outcome handlers are
// connected.
void GameController::SendEventInterstitialStarted(std::string_view placement) {
    SendEvent("video_ads_started", {{"ad_type", std::string("interstitial")},
                                    {"placement", std::string(placement)},
                                    {"result", std::string("start")},
                                    {"connection", std::string("1")}});
}

// One ad can send this more than once: "clicked" leaves the wait open, and a later outcome such as
// "canceled" closes it. finishInterstitial() calls this before the continuation, while the old
// scene is still active.
void GameController::SendEventInterstitialWatch(std::string_view placement, std::string_view result) {
    // At "win_next_level" a main-mode win has already raised the saved level, so after winning
    // level 7 the save holds 8 and the event reports 7. Other placements report the saved level as
    // it is.
    const int levelNumber =
        placement == "win_next_level" ? LevelNumber::previous(_saveGame.currLevel) : _saveGame.currLevel;
    SendEvent("video_ads_watch", {{"ad_type", std::string("interstitial")},
                                  {"placement", std::string(placement)},
                                  {"result", std::string(result)},
                                  {"connection", std::string("1")},
                                  {"level_number", number(levelNumber)},
                                  {"level_name", levelName()},
                                  {"level_count", number(_saveGame.levelCountForAds)},
                                  {"level_loop", number(StaticSetting::getLoopCount(_saveGame.currLevel))},
                                  {"level_type", levelType()}});
}

} // namespace game
