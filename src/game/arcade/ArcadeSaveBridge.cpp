/*
 * Adds the rewards of a won level to a list in the arcade save and counts the wins waiting there.
 * SetArcadeCointWin reads the file, lets parkWin change the record in memory and writes it back
 * only if the win was accepted. parkWin enforces the limit, and addTo merges each amount into the
 * entry of its kind.
 */
#include "game/arcade/ArcadeSaveBridge.h"

#include <limits>

#include "game/save/ProgressFile.h"

namespace game {

namespace {

// Parked amounts only grow until a pay-out; saturate rather than wrap into a negative stock.
std::int32_t addClamped(std::int32_t a, std::int32_t b) noexcept {
    // Added in 64 bits because signed 32-bit overflow is undefined: 2147483600 + 50 gives
    // 2147483650, which is then cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (sum < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(sum);
}

// The first entry of the kind takes the whole amount; null entries are passed over.
void addTo(std::vector<std::shared_ptr<ResursDataSave>>& entries, ResursTypeEnum type, std::int32_t amount) {
    for (const auto& entry : entries) {
        if (entry && entry->Type == type) {
            entry->Val = addClamped(entry->Val, amount);
            return;
        }
    }
    // A list that lost an entry of this kind gets it back rather than dropping the reward.
    entries.push_back(std::make_shared<ResursDataSave>(type, amount));
}

} // namespace

// Levels up to 1 give 1, levels 2 and 3 give 3, level 4 gives 4. From 5 on the head shots count,
// with a floor of 1: level 7 gives 6 for six head shots and 1 for none.
std::int32_t ArcadeSaveBridge::arcadeMoneyForWin(std::int32_t currLevel, std::int32_t headShot) noexcept {
    if (currLevel <= 1) {
        return 1;
    }
    if (currLevel <= 3) {
        return 3;
    }
    if (currLevel == 4) {
        return 4;
    }
    return headShot <= 0 ? 1 : headShot;
}

bool ArcadeSaveBridge::parkWin(SaveArcade& save, std::int32_t currLevel, std::int32_t headShot) {
    if (!save.SaveResursToWin) {
        save.SaveResursToWin.emplace();
    }
    auto& entries = *save.SaveResursToWin;
    // The zero entries are made before the limit check, so even a refused win can leave them in
    // the record in memory.
    if (entries.empty()) {
        entries.push_back(std::make_shared<ResursDataSave>(ResursTypeEnum::arcadeMoney, 0));
        entries.push_back(std::make_shared<ResursDataSave>(ResursTypeEnum::mainMoney, 0));
        entries.push_back(std::make_shared<ResursDataSave>(ResursTypeEnum::MoneyCoin, 0));
    }
    // Counts 0, 1 and 2 pass and become 1, 2 and 3; the next win is refused before any amount
    // changes.
    if (save.CountWinLevelmain >= MaxParkedWins) {
        return false;
    }
    ++save.CountWinLevelmain;
    addTo(entries, ResursTypeEnum::arcadeMoney, arcadeMoneyForWin(currLevel, headShot));
    addTo(entries, ResursTypeEnum::mainMoney, MainMoneyPerWin);
    addTo(entries, ResursTypeEnum::MoneyCoin, MoneyCoinPerWin);
    return true;
}

void ArcadeSaveBridge::SetArcadeCointWin(const std::filesystem::path& dataFolder, std::int32_t currLevel,
                                         std::int32_t headShot) {
    const std::filesystem::path file = ProgressFile::arcadePath(dataFolder);
    ProgressFile::Loaded<SaveArcade> loaded = ProgressFile::read<SaveArcade>(file);
    if (!parkWin(loaded.record, currLevel, headShot)) {
        return;
    }
    // A failed write is logged by the store; the win's shooting reward is already saved.
    (void)ProgressFile::write(file, loaded.record);
}

} // namespace game
