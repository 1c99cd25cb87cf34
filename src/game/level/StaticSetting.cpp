/*
 * Computes level wrapping, gift-box fill, upgrade prices and money rewards, and answers a few
 * questions about the device. The file-local helpers do the wrapping, text parsing and
 * overflow-proof conversion that the public methods share. Most methods work only on their
 * arguments; the shorter overloads fetch the missing ones from the live controller, the random
 * source or the platform and forward to them. Upgrade prices are the stateful part: each step past
 * the table needs the pair stored by the step before.
 */
#include "game/level/StaticSetting.h"
#include "game/level/SlowBulletLevelSetting.h"
#include "game/save/PrizeQueue.h"

#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "game/level/BiomSetting.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace game {

namespace {

// The limits are 64-bit so that sums are clamped before they are narrowed to int.
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();
constexpr std::int64_t IntMin = std::numeric_limits<int>::min();

int saturate(std::int64_t value) noexcept {
    return static_cast<int>(std::clamp(value, IntMin, IntMax));
}

// Float to int without the undefined behaviour of an out-of-range cast; NaN reads as 0.
int saturatingTruncate(float value) noexcept {
    // NaN fails both range comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    // This is 2^31, which a float holds exactly while the largest int does not, so the test is >=
    // here; -2^31 itself fits an int, so the lower test is strict.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Times `period` must be taken from `value` until it is at most `limit`, without looping over huge levels.
int subtractionsUntilAtMost(int value, int limit, int period) noexcept {
    if (value <= limit) {
        return 0;
    }
    // Rounds the division up, in 64 bits because value minus a negative limit can exceed int. For
    // value 121, limit 75, period 45 the excess is 46 and (46 + 44) / 45 gives 2. The period must
    // be positive.
    const std::int64_t excess = static_cast<std::int64_t>(value) - limit;
    return static_cast<int>((excess + period - 1) / period);
}

// value reduced by period while greater than limit.
int reduceWhileAbove(int value, int limit, int period) noexcept {
    // Continuing that example, 121 - 2 * 45 = 31. A value above the limit always lands in limit -
    // period + 1 to limit; one at or below it is returned unchanged, negatives included.
    return saturate(static_cast<std::int64_t>(value) -
                    static_cast<std::int64_t>(subtractionsUntilAtMost(value, limit, period)) * period);
}

std::string_view trimBlanks(std::string_view text) noexcept {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<int> parseInt(std::string_view text) noexcept {
    text = trimBlanks(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12x" is rejected as well as empty and out-of-range
    // input.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Field `index` (0-based) of a comma-separated table row.
std::string_view field(std::string_view row, int index) noexcept {
    // A row with too few commas gives an empty field. Blanks after a comma are kept, so field 3 of
    // "3, skin, 1, 66, 100" is " 66"; parseInt trims it.
    for (int i = 0; i < index; ++i) {
        const auto comma = row.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        row.remove_prefix(comma + 1);
    }
    return row.substr(0, row.find(','));
}

// Upgrade prices for window counts 1..23; index 0 is the "previous" of the first.
constexpr std::array<int, 24> CostTable = {0,    700,   850,   1730,  2000,  2410,  2880,  3380,
                                           3820, 4460,  5150,  5890,  6480,  7310,  8230,  9180,
                                           9940, 11000, 12100, 13280, 14200, 15480, 16810, 18180};
constexpr int LastTabledCount = static_cast<int>(CostTable.size()) - 1;

// Wraps the values as an engine system, which ties their lifetime to the engine that owns them.
struct RunTimeSlot final : engine::EngineSystem {
    StaticSetting::RunTime values;
};

} // namespace

// The slot is created on first use; later calls return a reference to the same values, so writes
// through it are seen by other callers.
StaticSetting::RunTime& StaticSetting::runTime() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* slot = engine.system<RunTimeSlot>()) {
        return slot->values;
    }
    return engine.addSystem(std::make_unique<RunTimeSlot>()).values;
}

int StaticSetting::sceneIndexForLevel(int level) noexcept {
    if (level < 1) {
        return 1;
    }
    // Levels 76 to 120 map to 31 to 75, and 121 starts again at 31.
    return reduceWhileAbove(level, MaxLevel, LevelLoop);
}

int StaticSetting::getLoopCount(int currentLevel) noexcept {
    return 1 + subtractionsUntilAtMost(currentLevel, MaxLevel, LevelLoop);
}

int StaticSetting::getLoopCount() {
    const GameController* controller = GameController::gameController.get();
    return controller != nullptr ? getLoopCount(controller->CurrLevel()) : 1;
}

std::string StaticSetting::GetSlowBulletLevelName(int num) {
    // Live may instantiate the list here, so this call can add an object; without a list the name
    // is empty.
    const SlowBulletLevelSetting* setting = SlowBulletLevelSetting::Live();
    return setting != nullptr ? setting->GetCurrLevel(num, SlowBulletLevelLoop) : std::string();
}

int StaticSetting::GetLoopCountCurve(int curr) noexcept {
    // Limit and period are both 11, so counts 1 to 11 give pass 1 and 12 gives pass 2.
    return 1 + subtractionsUntilAtMost(curr, SlowBulletLevelLoop, SlowBulletLevelLoop);
}

int StaticSetting::getCurrLevelUpdate(int currLevel) noexcept {
    // Cycles through 1 to 4: level 5 gives 1, 8 gives 4. Values of 4 or less, including zero and
    // negatives, come back as they are.
    return reduceWhileAbove(currLevel, MaxLevelUpdate, MaxLevelUpdate);
}

int StaticSetting::getCurrLevelFilBoxProcent(int currLevel, std::string_view startOrEnd, bool slowBulletLevel) {
    int result = 0;
    if (!slowBulletLevel && currLevel >= 1) {
        constexpr int positions = static_cast<int>(LevelSetting.size()) - 1;
        // Row 0 is a placeholder, so 15 rows repeat: level 18 reads row 3, which gives 66 for
        // "start" and 100 otherwise.
        const int row = reduceWhileAbove(currLevel, positions, positions);
        const int fieldIndex = startOrEnd == "start" ? 3 : 4;
        result = parseInt(field(LevelSetting[static_cast<std::size_t>(row)], fieldIndex)).value_or(0);
    }
    MyDebug::Log("getCurrLevelFilBoxProcent currLevel=" + std::to_string(currLevel) +
                 " startOrEnd=" + std::string(startOrEnd) + " return=" + std::to_string(result));
    return result;
}

int StaticSetting::getCurrLevelFilBoxProcent(int currLevel, std::string_view startOrEnd) {
    const GameController* controller = GameController::gameController.get();
    // Without a controller the level counts as an ordinary one.
    const bool slowBullet = controller != nullptr && controller->gameType == GameController::GameTypes::SlowBullet;
    return getCurrLevelFilBoxProcent(currLevel, startOrEnd, slowBullet);
}

StaticSetting::CostUpdate StaticSetting::costUpdateFor(int count, std::string_view storedCurrent,
                                                       std::string_view storedPrevious) {
    // Inside the table the stored texts are ignored: count 5 gives 2410 with 2000 as previous,
    // whatever was saved.
    if (count >= 1 && count <= LastTabledCount) {
        const auto n = static_cast<std::size_t>(count);
        return {std::to_string(CostTable[n]), std::to_string(CostTable[n - 1])};
    }
    const auto current = parseInt(storedCurrent);
    const auto previous = parseInt(storedPrevious);
    if (!current || !previous) {
        // Nothing stored yet, or a record whose prices do not read: restart from the table edge that fits,
        // the first price before any window, the continuation of the table after it.
        if (!storedCurrent.empty() || !storedPrevious.empty()) {
            MyDebug::LogError("getCostUpdate: stored prices \"" + std::string(storedCurrent) + "\", \"" +
                              std::string(storedPrevious) + "\" do not read as integers");
        }
        // Both recursive calls end after one level: the first hits the table, the second passes
        // prices that parse. A lost pair at any count past the table therefore restarts at 19550,
        // the price following 18180.
        if (count < 1) {
            return costUpdateFor(1, {}, {});
        }
        const auto last = static_cast<std::size_t>(LastTabledCount);
        return costUpdateFor(count, std::to_string(CostTable[last]), std::to_string(CostTable[last - 1]));
    }
    // The step between prices stays constant, so the sequence grows linearly; saturate rather than wrap.
    const std::int64_t next = 2 * static_cast<std::int64_t>(*current) - *previous;
    // Past the table the last step repeats: 18180 and 16810 give 2 * 18180 - 16810 = 19550, then
    // 20920. The count no longer matters, only the pair. A negative result becomes 0.
    return {std::to_string(std::clamp<std::int64_t>(next, 0, IntMax)), std::to_string(*current)};
}

std::string StaticSetting::getCostUpdate(int curLevel, const BiomSetting& biom, std::string& currCostUpdate,
                                         std::string& lastCostUpdate) {
    // Guards the subtraction, which would overflow at the smallest int.
    const int previousLevel = curLevel == std::numeric_limits<int>::min() ? curLevel : curLevel - 1;
    // The stored prices are passed as views into the two strings, so the result must be complete
    // before either is overwritten below.
    auto cost = costUpdateFor(biom.GetUpgradeCount(previousLevel), currCostUpdate, lastCostUpdate);
    currCostUpdate = std::move(cost.current);
    lastCostUpdate = std::move(cost.previous);
    return currCostUpdate;
}

std::string StaticSetting::getCostUpdate(int curLevel) {
    GameController* controller = GameController::gameController.get();
    const BiomSetting* biom = BiomSetting::Instanse.get();
    if (controller == nullptr || biom == nullptr) {
        // Nothing to read the count from or store the pair in: quote the first price, change nothing.
        MyDebug::LogError("getCostUpdate: no level controller or biome setting; quoting the first price");
        return costUpdateFor(1, {}, {}).current;
    }
    // Works on local strings and writes both back before saving, so the record is saved with a
    // matching pair.
    std::string current = controller->CurrCostUpdate();
    std::string previous = controller->LastCostUpdate();
    std::string price = getCostUpdate(curLevel, *biom, current, previous);
    controller->CurrCostUpdate(std::move(current));
    controller->LastCostUpdate(std::move(previous));
    controller->saveGame();
    return price;
}

int StaticSetting::getMoneyForLevel(int moneyForLevel, float multiMoney) noexcept {
    const float m = multiMoney;
    // Rounds the bonus up to a multiple of 10: multiplier 4 gives 28 / 10 = 2.8, then 3, so 30.
    const float bonus = std::ceil((m * m + 3.0f * m) / 10.0f) * 10.0f;
    return saturate(static_cast<std::int64_t>(moneyForLevel) + saturatingTruncate(bonus));
}

int StaticSetting::getMoneyHeadShotForLevel(int moneyForLevel, int headShot) noexcept {
    // The upper end passed to the generator is exclusive, hence the + 1 to keep a roll of 4
    // possible.
    return getMoneyHeadShotForLevel(moneyForLevel, headShot,
                                    engine::Random::range(HeadShotRollMin, HeadShotRollMax + 1));
}

int StaticSetting::getMoneyHeadShotForLevel(int moneyForLevel, int headShot, int roll) noexcept {
    const std::int64_t h = 5 * static_cast<std::int64_t>(headShot);
    // Each head shot adds 5 percent up to 40, reached at 8, on top of the roll; a negative count
    // leaves the roll alone. Three head shots with roll 2 make 17 percent, and 17 percent of 250
    // is 42.5, truncated to 42.
    const std::int64_t percent = h < 0 ? roll : roll + std::min<std::int64_t>(h, 40);
    const float part = static_cast<float>(percent) / 100.0f * static_cast<float>(moneyForLevel);
    return saturatingTruncate(part);
}

std::vector<std::string> StaticSetting::getQueueBandle(const std::vector<bool>& skin, const std::vector<bool>& rifle) {
    return PrizeQueue::build(skin, rifle);
}

std::vector<std::string>& StaticSetting::addQueueBandleRiffle(const std::vector<bool>& rifleNew,
                                                              std::vector<std::string>& queue) {
    return PrizeQueue::appendNewRifles(rifleNew, queue);
}

bool StaticSetting::isTable(int screenWidth, int screenHeight) noexcept {
    if (screenHeight <= 0 || screenWidth <= 0) {
        return false;
    }
    // The comparison is strict, so 1080 by 1920, exactly 0.5625, is not a tablet, while 1536 by
    // 2048 is. Landscape sizes always pass.
    return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) > 0.5625f;
}

bool StaticSetting::isTable() {
    const auto& platform = engine::Platform::current();
    return isTable(platform.screenWidth(), platform.screenHeight());
}

bool StaticSetting::internetDown() {
    return engine::Platform::current().reachability() == engine::NetworkReachability::NotReachable;
}

} // namespace game
