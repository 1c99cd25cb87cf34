#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/RecordCodec.h"
#include "game/save/SlowBulletDescription.h"

namespace game {

// The shooting mode's whole progress, as the "sniper_relase" file holds it. Members are in file order.
// Arrays, lists and texts that a file holds as null stay null here (std::nullopt), distinct from empty;
// repair() mends them before the game uses the record.
struct Save {
    static constexpr std::string_view RecordName = "Save";

    static constexpr std::size_t SkinPersCount = 12;
    static constexpr std::size_t SkinRiffleCount = 12;
    static constexpr std::size_t ThreeSlotCount = 6;
    static constexpr std::size_t FaceCount = 6;
    static constexpr std::int32_t RifleIdCount = 18; // ids 0..11 in openSkinRiffle, 12..17 in the three-slot array

    std::int32_t money = 0;
    std::int32_t moneyNew = 0;
    std::int32_t currLevel = 1;
    std::int32_t levelCountForAds = 0;
    float timeToDamageHeroHelp = 0;
    bool musucEnable = true;
    bool vibroEnable = true;
    std::optional<std::vector<bool>> openSkinPers = std::vector<bool>(SkinPersCount);
    std::optional<std::vector<bool>> openSkinRiffle = std::vector<bool>(SkinRiffleCount);
    std::optional<std::vector<bool>> openSkinRiffleThreeSlot = std::vector<bool>(ThreeSlotCount);
    std::optional<std::vector<bool>> openSkinPersThreeSlot = std::vector<bool>(ThreeSlotCount);
    std::optional<std::vector<bool>> openSkinFace = std::vector<bool>(FaceCount);
    std::int32_t currSkinPers = 0;
    std::int32_t currSkinRiffle = 0;
    std::int32_t currFace = -1;
    Text timeToCloseStar = std::string(); // UTC tick count (100 ns since year 1) as decimal text
    bool closeStar = false;
    bool doNotShowStar = false;
    bool showAdsXX = false;
    bool canShowRateIs = false;
    bool setGDPR = false;
    bool adsOff = false;
    std::int32_t bulletRifl = 4;
    std::optional<std::vector<std::string>> queueBandle = std::vector<std::string>();
    bool isHealUpdateBundle = false;
    bool isHealUpdateInUpdateWindows = false;
    bool isReloadUpdateBundle = false;
    std::int32_t heroHealth = 100;
    std::int32_t heroDamage = 80;
    float aimSpeed = 30;
    float reloadSpeed = 1;
    std::int32_t reloadSpeedLevel = 1;
    std::int32_t aimSpeedLevel = 1;
    std::int32_t heroHealthLevel = 1;
    std::int32_t heroDamageLevel = 1;
    std::int32_t damageLevelExp = 1;
    std::int32_t damageLevelExpMax = 1;
    std::int32_t damageLevelExpInner = 0;
    std::int32_t healLevelExp = 1;
    std::int32_t healLevelExpMax = 1;
    std::int32_t healLevelExpInner = 0;
    std::int32_t reloadSpeedLevelExp = 1;
    std::int32_t reloadSpeedLevelExpMax = 1;
    std::int32_t reloadSpeedLevelExpInner = 0;
    std::int32_t aimSpeedLevelExp = 1;
    std::int32_t aimSpeedLevelExpMax = 1;
    std::int32_t aimSpeedLevelExpInner = 0;
    float multiMoney = 5;
    Text currCostUpdata = std::string();
    Text lastCostUpdata = std::string();
    bool newBandleQueue = false;
    bool newBandleRiffleQueue = false;
    std::int32_t SlowBulletCinemaCountLevelShot = -1;
    std::int32_t PlayPopUpSlowBulletNew = 0;
    std::int32_t CurrentSlowBulletLevel = 1;
    std::int32_t ShowPopapBigLater = 0;
    bool FirstCurveBulletStart = false;
    std::optional<std::vector<SlowBulletDescription>> SlowBulletSaveData = std::vector<SlowBulletDescription>();
    bool climeEscapeFree = true;
    bool FirstLoadArcade = true;
    std::int32_t LevelWinArcadeCount = 0;
    bool winLevelForQuest = false;

    bool operator==(const Save&) const = default;

    struct RepairResult {
        bool changed = false;     // something was mended or rebuilt
        bool writeAlways = false; // the reward multiplier was reset, which is written even without a change
        [[nodiscard]] bool shouldWrite() const noexcept { return changed || writeAlways; }
    };

    // Mends a record just read so every index the game uses stays inside its array: missing or short
    // ownership arrays, non-positive level, magazine, health and damage, speeds and multiplier below 1,
    // selections outside their arrays, null texts and lists; rebuilds the gift-box prize queue when due.
    // `adsOff` is cleared unless the developer switch is on (not a change: the level writes it anyway).
    RepairResult repair(bool devMenuEnable);

    // File bytes of the record; an error only if the format layer refuses the graph.
    [[nodiscard]] record::EncodeResult encode() const { return record::encode(*this); }
    // Strict read: only this record's classes, every member present and of its type.
    [[nodiscard]] static record::DecodeResult<Save> decode(std::span<const std::uint8_t> bytes) {
        return record::decode<Save>(bytes);
    }

    template <class Self, class V> static void members(Self& self, V& v) {
        v("money", self.money);
        v("moneyNew", self.moneyNew);
        v("currLevel", self.currLevel);
        v("levelCountForAds", self.levelCountForAds);
        v("timeToDamageHeroHelp", self.timeToDamageHeroHelp);
        v("musucEnable", self.musucEnable);
        v("vibroEnable", self.vibroEnable);
        v("openSkinPers", self.openSkinPers);
        v("openSkinRiffle", self.openSkinRiffle);
        v("openSkinRiffleThreeSlot", self.openSkinRiffleThreeSlot);
        v("openSkinPersThreeSlot", self.openSkinPersThreeSlot);
        v("openSkinFace", self.openSkinFace);
        v("currSkinPers", self.currSkinPers);
        v("currSkinRiffle", self.currSkinRiffle);
        v("currFace", self.currFace);
        v("timeToCloseStar", self.timeToCloseStar);
        v("closeStar", self.closeStar);
        v("doNotShowStar", self.doNotShowStar);
        v("showAdsXX", self.showAdsXX);
        v("canShowRateIs", self.canShowRateIs);
        v("setGDPR", self.setGDPR);
        v("adsOff", self.adsOff);
        v("bulletRifl", self.bulletRifl);
        v("queueBandle", self.queueBandle);
        v("isHealUpdateBundle", self.isHealUpdateBundle);
        v("isHealUpdateInUpdateWindows", self.isHealUpdateInUpdateWindows);
        v("isReloadUpdateBundle", self.isReloadUpdateBundle);
        v("heroHealth", self.heroHealth);
        v("heroDamage", self.heroDamage);
        v("aimSpeed", self.aimSpeed);
        v("reloadSpeed", self.reloadSpeed);
        v("reloadSpeedLevel", self.reloadSpeedLevel);
        v("aimSpeedLevel", self.aimSpeedLevel);
        v("heroHealthLevel", self.heroHealthLevel);
        v("heroDamageLevel", self.heroDamageLevel);
        v("damageLevelExp", self.damageLevelExp);
        v("damageLevelExpMax", self.damageLevelExpMax);
        v("damageLevelExpInner", self.damageLevelExpInner);
        v("healLevelExp", self.healLevelExp);
        v("healLevelExpMax", self.healLevelExpMax);
        v("healLevelExpInner", self.healLevelExpInner);
        v("reloadSpeedLevelExp", self.reloadSpeedLevelExp);
        v("reloadSpeedLevelExpMax", self.reloadSpeedLevelExpMax);
        v("reloadSpeedLevelExpInner", self.reloadSpeedLevelExpInner);
        v("aimSpeedLevelExp", self.aimSpeedLevelExp);
        v("aimSpeedLevelExpMax", self.aimSpeedLevelExpMax);
        v("aimSpeedLevelExpInner", self.aimSpeedLevelExpInner);
        v("multiMoney", self.multiMoney);
        v("currCostUpdata", self.currCostUpdata);
        v("lastCostUpdata", self.lastCostUpdata);
        v("newBandleQueue", self.newBandleQueue);
        v("newBandleRiffleQueue", self.newBandleRiffleQueue);
        v("SlowBulletCinemaCountLevelShot", self.SlowBulletCinemaCountLevelShot);
        v("PlayPopUpSlowBulletNew", self.PlayPopUpSlowBulletNew);
        v("CurrentSlowBulletLevel", self.CurrentSlowBulletLevel);
        v("ShowPopapBigLater", self.ShowPopapBigLater);
        v("FirstCurveBulletStart", self.FirstCurveBulletStart);
        v("SlowBulletSaveData", self.SlowBulletSaveData);
        v("climeEscapeFree", self.climeEscapeFree);
        v("FirstLoadArcade", self.FirstLoadArcade);
        v("LevelWinArcadeCount", self.LevelWinArcadeCount);
        v("winLevelForQuest", self.winLevelForQuest);
    }
};

} // namespace game
