#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/save/PrizeQueue.h"
#include "game/save/ProgressFile.h"

namespace game {

class BiomSetting;

// The game's fixed constants and the level, price, reward and prize-queue arithmetic that every mode reads.
// Apart from the few that read the platform or its random source, the helpers are pure: callers pass the level
// and the record fields they hold.
class StaticSetting {
public:
    StaticSetting() = delete;

    static constexpr int MaxLevel = 75;  // last level with its own scene
    static constexpr int LevelLoop = 45; // levels past MaxLevel replay the last LevelLoop scenes
    static constexpr int MaxLevelUpdate = 4;
    static constexpr int MaxBulletLevel = 12;
    static constexpr int SlowBulletAddNewLevelCount = 5;
    static constexpr int SlowBulletLevelLoop = 11;
    static constexpr std::string_view GameFileName = ProgressFile::GameFileName;
    static constexpr std::string_view ArcadeGameFileName = ProgressFile::ArcadeGameFileName;
    static constexpr bool GranateDamageOnWall = false;
    static constexpr bool OldMoneyAnimation = true;
    static constexpr int MaxLevelInContract = 3;
    static constexpr int LevelToOpenArcade = 5;
    static constexpr std::string_view ArcadeScreenName = "level_arcade_1";

    // The developer values that may change while the game runs. They live with the engine, so every run starts
    // from these.
    struct RunTime {
        float WaitToBack = 0.1f;    // seconds; the developer console tunes it
        bool DevMenuEnable = false; // developer console, debug keys, ads-off switch, SDK test modes
    };
    // The running engine's values.
    [[nodiscard]] static RunTime& runTime();

    // Gift-box fill per level position 1..15: "position, prize kind, prize id, start percent, end percent".
    // Row 0 only keeps the positions aligned with the row index.
    static constexpr std::array<std::string_view, 16> LevelSetting = {
        "null",
        "1, null, null, 0, 33",
        "2, null, null, 33, 66",
        "3, skin, 1, 66, 100",
        "4, null, null, 0, 33",
        "5, null, null, 33, 66",
        "6, skin, 5, 66, 100",
        "7, null, null, 0, 25",
        "8, null, null, 25, 50",
        "9, null, null, 50, 75",
        "10, riffle, null, 75, 100",
        "11, null, null, 0, 20",
        "12, null, null, 20, 40",
        "13, null, null, 40, 60",
        "14, null, null, 60, 80",
        "15, skin, 11, 80, 100",
    };

    static constexpr int SkinCount = PrizeQueue::SkinCount;         // hat-and-outfit ownership entries
    static constexpr int RifleCount = PrizeQueue::RifleCount;       // first rifle ownership array
    static constexpr int RifleNewCount = PrizeQueue::RifleNewCount; // second rifle ownership array, ids 12..17
    static constexpr int HeadShotRollMin = 1;                       // inclusive range of the head-shot bonus roll
    static constexpr int HeadShotRollMax = 4;

    // Build index of the scene that plays `level`. Levels below 1 play the first level's scene.
    [[nodiscard]] static int sceneIndexForLevel(int level) noexcept;

    // Pass number through the level list: 1 up to MaxLevel, 2 for 76..120, 3 for 121..165 and so on.
    // The arcade uses the same rule with its own copy of the level number.
    [[nodiscard]] static int getLoopCount(int currentLevel) noexcept;
    [[nodiscard]] static int GetLoopCountArcade(int level) noexcept { return getLoopCount(level); }
    [[nodiscard]] static int GetLoopCountCurve(int curr) noexcept;
    // Scene name of curved-bullet list index num (level number - 1), from the run's curved-bullet level list.
    [[nodiscard]] static std::string GetSlowBulletLevelName(int num);
    // For the current level controller's level; 1 between level scenes.
    [[nodiscard]] static int getLoopCount();

    [[nodiscard]] static int getCurrLevelUpdate(int currLevel) noexcept;

    // Gift-box percent at the start ("start") or end (any other text) of the bar for a level.
    // Curved-bullet levels have no gift box; levels below 1 read nothing and give 0.
    [[nodiscard]] static int getCurrLevelFilBoxProcent(int currLevel, std::string_view startOrEnd,
                                                       bool slowBulletLevel);
    // The level type is the current level controller's.
    [[nodiscard]] static int getCurrLevelFilBoxProcent(int currLevel, std::string_view startOrEnd);

    // One step of the upgrade price sequence for upgrade-window count n, given the stored pair.
    struct CostUpdate {
        std::string current;
        std::string previous;
    };
    [[nodiscard]] static CostUpdate costUpdateFor(int count, std::string_view storedCurrent,
                                                  std::string_view storedPrevious);

    // Price of the upgrade window that opens before curLevel. Advances the stored pair in place (the caller
    // owns the record and writes it); returns the current price text.
    static std::string getCostUpdate(int curLevel, const BiomSetting& biom, std::string& currCostUpdate,
                                     std::string& lastCostUpdate);
    // The same on BiomSetting::Instanse and the current level controller's pair, which it then saves.
    // Ask once per upgrade window: past the table every call advances the price.
    static std::string getCostUpdate(int curLevel);

    [[nodiscard]] static int getMoneyForLevel(int moneyForLevel, float multiMoney) noexcept;
    // Draws the roll from the engine's random source.
    [[nodiscard]] static int getMoneyHeadShotForLevel(int moneyForLevel, int headShot) noexcept;
    // `roll` is a uniform draw from HeadShotRollMin..HeadShotRollMax.
    [[nodiscard]] static int getMoneyHeadShotForLevel(int moneyForLevel, int headShot, int roll) noexcept;

    // Gift-box prize queue from the skin and first rifle ownership arrays; the inputs are not changed.
    [[nodiscard]] static std::vector<std::string> getQueueBandle(const std::vector<bool>& skin,
                                                                 const std::vector<bool>& rifle);
    static std::vector<std::string>& addQueueBandleRiffle(const std::vector<bool>& rifleNew,
                                                          std::vector<std::string>& queue);

    // Tablet layout: wider than 9:16.
    [[nodiscard]] static bool isTable(int screenWidth, int screenHeight) noexcept;
    [[nodiscard]] static bool isTable();
    [[nodiscard]] static bool internetDown();

    // --- Arcade and ad analytics ------------------------------------------------------------------------------
    // One parameter value, sent as text; the same kinds as the level controller's funnel.
    using EventValue = std::variant<std::string, std::int64_t, double>;
    using EventParams = std::vector<std::pair<std::string, EventValue>>;
    // The text an analytics value is sent as: shortest round-trip form for doubles, "." whatever the locale.
    [[nodiscard]] static std::string eventText(const EventValue& value);

    // The funnel of the arcade and of its ads: the caller's parameters, then "level_count" (unless given),
    // "soft_balance" and "payer" from whichever progress record is live (the level controller's, else the arcade
    // controller's copy), every value as text. Without a live record only the caller's parameters go.
    // isLevelSend is ignored.
    static void SendEvent(std::string_view event_name, const EventParams& dict, bool isLevelSend = false);
    static void SendAdsEvent(std::string_view eventsType, std::string_view ad_type, std::string_view placement,
                             std::string_view result);
    static void SendAdsEventInter(std::string_view event_name, std::string_view place, std::string_view result,
                                  int currLevel, int levelCountForAds);
    // "arcade_step" with typed values, straight to the analytics service.
    static void SendArcadeStep(int step, std::string_view step_name, int lvl);
};

} // namespace game
