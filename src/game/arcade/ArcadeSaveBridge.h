#pragma once

#include <cstdint>
#include <filesystem>

#include "game/save/SaveArcade.h"

namespace game {

// Parks the rewards of a won shooting level in the arcade file, for the arcade to pay out on the next visit.
class ArcadeSaveBridge {
public:
    ArcadeSaveBridge() = delete;

    static constexpr std::int32_t MaxParkedWins = 3;
    static constexpr std::int32_t MainMoneyPerWin = 50;
    static constexpr std::int32_t MoneyCoinPerWin = 1;

    // arcadeMoney parked for a win; `currLevel` is already the next level's number.
    [[nodiscard]] static std::int32_t arcadeMoneyForWin(std::int32_t currLevel, std::int32_t headShot) noexcept;

    // Adds one win's rewards to the record. False, with the record's counts untouched, when three wins are
    // already parked.
    static bool parkWin(SaveArcade& save, std::int32_t currLevel, std::int32_t headShot);

    // The claim of a won level: reads the arcade file in `dataFolder`, parks the win and writes it back.
    // The caller passes the level controller's `_currLevel` and `_headShot`.
    static void SetArcadeCointWin(const std::filesystem::path& dataFolder, std::int32_t currLevel,
                                  std::int32_t headShot);
};

} // namespace game
