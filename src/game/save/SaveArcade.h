#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/save/BlackSmitDataSave.h"
#include "game/save/BuildSave.h"
#include "game/save/HeroUpgradeData.h"
#include "game/save/QuestData.h"
#include "game/save/RecordCodec.h"
#include "game/save/ResursDataSave.h"
#include "game/save/TemporarySeller.h"

namespace game {

// The arcade mode's progress, as the "arcede_relase" file holds it. Members are in file order.
// Nested records are shared objects (stations hold the same offer and bonus objects as their entries);
// copying a SaveArcade copies the handles, not the objects.
struct SaveArcade {
    static constexpr std::string_view RecordName = "SaveArcade";

    template <class T> using List = std::optional<std::vector<std::shared_ptr<T>>>;

    std::int32_t ArcadeMoney = 0;
    std::int32_t Wood = 0;
    std::int32_t Rock = 0;
    std::int32_t WoodBoard = 0;
    std::int32_t MoneyCoin = 0;
    bool FirstLoad = true; // the first visit has not been handled yet
    bool NewResursPicked = false;
    std::optional<std::vector<BlackSmitDataSave::ToolsTypeEnum>> ToolsOpen =
        std::vector<BlackSmitDataSave::ToolsTypeEnum>(); // in the order bought
    List<BuildSave> Builds = std::vector<std::shared_ptr<BuildSave>>();
    List<HeroUpgradeData> HeroUpgrade = std::vector<std::shared_ptr<HeroUpgradeData>>();
    List<QuestData> Quests;                      // null until the quest chain first saves
    std::shared_ptr<TemporarySeller> TempSeller; // null: no temporary trader
    List<ResursDataSave> SaveResursToWin = std::vector<std::shared_ptr<ResursDataSave>>();
    std::int32_t CountWinLevelmain = 0; // won levels whose rewards are parked, 0..3

    // The first load's upgrade list: four entries at level 1 when missing or empty. Returns whether it filled.
    bool fillHeroUpgrade();
    // A list from the file with some kinds missing gains them at level 1 (in the same order), null entries are
    // dropped and levels below 1 read as 1. Returns whether it changed anything.
    bool completeHeroUpgrade();

    [[nodiscard]] record::EncodeResult encode() const { return record::encode(*this); }
    [[nodiscard]] static record::DecodeResult<SaveArcade> decode(std::span<const std::uint8_t> bytes) {
        return record::decode<SaveArcade>(bytes);
    }

    template <class Self, class V> static void members(Self& self, V& v) {
        v("ArcadeMoney", self.ArcadeMoney);
        v("Wood", self.Wood);
        v("Rock", self.Rock);
        v("WoodBoard", self.WoodBoard);
        v("MoneyCoin", self.MoneyCoin);
        v("FirstLoad", self.FirstLoad);
        v("NewResursPicked", self.NewResursPicked);
        v("ToolsOpen", self.ToolsOpen);
        v("Builds", self.Builds);
        v("HeroUpgrade", self.HeroUpgrade);
        v("Quests", self.Quests);
        v("TempSeller", self.TempSeller);
        v("SaveResursToWin", self.SaveResursToWin);
        v("CountWinLevelmain", self.CountWinLevelmain);
    }
};

} // namespace game
