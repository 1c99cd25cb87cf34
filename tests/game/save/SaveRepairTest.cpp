/*
 * Exercises Save::repair, which brings a loaded record back into its valid ranges and reports
 * whether the level should write it. Most cases start from a record that has been repaired once,
 * damage a few fields, repair again and look at both the fields and the write decision. Starting
 * from a settled record matters, because a new one asks for a write by itself and would hide
 * whether the damage caused it. The boolean passed to repair tells whether the developer menu is
 * present, which affects the ads switch.
 */
#include "game/save/Save.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "game/level/StaticSetting.h"

namespace {

using game::Save;

// Builds the expected queue of a new game: what getQueueBandle gives when just skin 0 and rifle 0
// are owned, followed by "rifle,12" to "rifle,17". Those six come on top of 22 entries, which
// makes the 28 checked below.
std::vector<std::string> firstRunQueue() {
    std::vector<bool> skins(12), rifles(12);
    skins[0] = rifles[0] = true;
    auto queue = game::StaticSetting::getQueueBandle(skins, rifles);
    for (int i = 12; i <= 17; ++i) {
        queue.push_back("rifle," + std::to_string(i));
    }
    return queue;
}

// A record as the level writes it after its first repair, so a case changes only what it sets.
Save settled() {
    Save save;
    save.repair(false);
    return save;
}

TEST(SaveRepair, NewGameBuildsTheWholePrizeQueueAndAsksForAWrite) {
    Save save;
    const auto result = save.repair(false);
    EXPECT_TRUE(result.shouldWrite());
    // A record with both marks set doesn't get the six extra rifles again: the null queue case
    // below rebuilds 22 entries, not 28.
    EXPECT_TRUE(save.newBandleQueue);
    EXPECT_TRUE(save.newBandleRiffleQueue);
    EXPECT_EQ(*save.queueBandle, firstRunQueue());
    EXPECT_EQ(save.queueBandle->size(), 28u);
    EXPECT_TRUE((*save.openSkinPers)[0]);
    EXPECT_TRUE((*save.openSkinRiffle)[0]);
}

TEST(SaveRepair, SettledRecordIsLeftAlone) {
    Save save = settled();
    // Compared with the record after a second repair, this copy shows that repair is idempotent:
    // once settled, a record neither changes nor asks for another write.
    const Save before = save;
    const auto result = save.repair(false);
    EXPECT_FALSE(result.shouldWrite());
    EXPECT_EQ(save, before);
}

TEST(SaveRepair, EdgeCases) {
    // One row of the table: damage is applied to a settled record, check looks at it after the
    // repair, and writes is the expected answer of shouldWrite.
    struct Case {
        const char* name;
        std::function<void(Save&)> damage;
        std::function<void(const Save&)> check;
        bool writes;
    };
    const std::vector<Case> cases = {
        {"level zero", [](Save& s) { s.currLevel = 0; }, [](const Save& s) { EXPECT_EQ(s.currLevel, 1); }, true},
        {"level negative", [](Save& s) { s.currLevel = std::numeric_limits<std::int32_t>::min(); },
         [](const Save& s) { EXPECT_EQ(s.currLevel, 1); }, true},
        {"missing skins", [](Save& s) { s.openSkinPers.reset(); },
         [](const Save& s) {
             // A fatal assertion returns from this lambda alone, so the loop over the cases goes
             // on. It also requires the lambda to return void.
             ASSERT_EQ(s.openSkinPers->size(), 12u);
             EXPECT_TRUE((*s.openSkinPers)[0]);
         },
         true},
        {"missing faces resets the face",
         [](Save& s) {
             s.openSkinFace.reset();
             // Face 3 would be valid among six faces. It goes back to -1 because the list itself
             // was missing, not because of its range.
             s.currFace = 3;
         },
         [](const Save& s) {
             EXPECT_EQ(s.openSkinFace->size(), 6u);
             EXPECT_EQ(s.currFace, -1);
         },
         true},
        {"five hats padded to twelve, owned ones kept",
         [](Save& s) {
             // Padding appends unowned slots at the end, so the owned hat at index 2 keeps its
             // place and index 11 reads false.
             s.openSkinPers = std::vector<bool>{true, false, true, false, false};
         },
         [](const Save& s) {
             ASSERT_EQ(s.openSkinPers->size(), 12u);
             EXPECT_TRUE((*s.openSkinPers)[2]);
             EXPECT_FALSE((*s.openSkinPers)[11]);
         },
         true},
        {"short rifles and faces padded",
         [](Save& s) {
             // The arrays have different target lengths: the rifles grow from 1 to 12, the faces
             // from 0 to 6 and the three-slot hats from 2 to 6.
             s.openSkinRiffle = std::vector<bool>{true};
             s.openSkinFace = std::vector<bool>{};
             s.openSkinPersThreeSlot = std::vector<bool>{true, true};
         },
         [](const Save& s) {
             EXPECT_EQ(s.openSkinRiffle->size(), 12u);
             EXPECT_EQ(s.openSkinFace->size(), 6u);
             EXPECT_EQ(s.openSkinPersThreeSlot->size(), 6u);
             EXPECT_TRUE((*s.openSkinPersThreeSlot)[1]);
         },
         true},
        {"empty second rifle array", [](Save& s) { s.openSkinRiffleThreeSlot = std::vector<bool>{}; },
         [](const Save& s) { EXPECT_EQ(s.openSkinRiffleThreeSlot->size(), 6u); }, true},
        {"longer arrays are kept", [](Save& s) { s.openSkinPers->resize(14, true); },
         [](const Save& s) { EXPECT_EQ(s.openSkinPers->size(), 14u); }, false},
        {"selections outside their arrays",
         [](Save& s) {
             // Each value is the first one past its range. The rifle limit is 18 although
             // openSkinRiffle has 12 entries, which matches 12 plus the 6 of
             // openSkinRiffleThreeSlot.
             s.currSkinPers = 12;
             s.currSkinRiffle = 18;
             s.currFace = 6;
         },
         [](const Save& s) {
             EXPECT_EQ(s.currSkinPers, 0);
             EXPECT_EQ(s.currSkinRiffle, 0);
             EXPECT_EQ(s.currFace, -1);
         },
         true},
        {"rifle 17 and face 5 are valid",
         [](Save& s) {
             // The last valid indexes, one below the values refused in the case above, must stay
             // and cause no write.
             s.currSkinRiffle = 17;
             s.currFace = 5;
         },
         [](const Save& s) {
             EXPECT_EQ(s.currSkinRiffle, 17);
             EXPECT_EQ(s.currFace, 5);
         },
         false},
        {"magazine zero", [](Save& s) { s.bulletRifl = 0; }, [](const Save& s) { EXPECT_EQ(s.bulletRifl, 4); }, true},
        {"damage zero resets only damage",
         [](Save& s) {
             // An invalid damage value takes its level and experience back with it. Health level 5
             // is set to show that the health group isn't touched.
             s.heroDamage = 0;
             s.heroDamageLevel = 7;
             s.damageLevelExpInner = 3;
             s.heroHealthLevel = 5;
         },
         [](const Save& s) {
             EXPECT_EQ(s.heroDamage, 80);
             EXPECT_EQ(s.heroDamageLevel, 1);
             EXPECT_EQ(s.damageLevelExpInner, 0);
             EXPECT_EQ(s.heroHealthLevel, 5);
         },
         true},
        {"health negative",
         [](Save& s) {
             s.heroHealth = -5;
             // Health follows the same pattern: the experience limit of 9 returns to 1 together
             // with the health value.
             s.healLevelExpMax = 9;
         },
         [](const Save& s) {
             EXPECT_EQ(s.heroHealth, 100);
             EXPECT_EQ(s.healLevelExpMax, 1);
         },
         true},
        {"reload below one", [](Save& s) { s.reloadSpeed = 0.99f; },
         [](const Save& s) { EXPECT_EQ(s.reloadSpeed, 1.0f); }, true},
        {"aim NaN", [](Save& s) { s.aimSpeed = std::nanf(""); }, [](const Save& s) { EXPECT_EQ(s.aimSpeed, 30.0f); },
         true},
        {"multiplier 0.5 is written even with nothing else changed", [](Save& s) { s.multiMoney = 0.5f; },
         [](const Save& s) { EXPECT_EQ(s.multiMoney, 5.0f); }, true},
        {"emptied queue rebuilt from what is still unowned",
         [](Save& s) {
             // With rifle 4 as the single unowned item among the first twelve of each kind, the
             // rebuilt queue has exactly one entry.
             s.queueBandle->clear();
             s.openSkinPers = std::vector<bool>(12, true);
             s.openSkinRiffle = std::vector<bool>(12, true);
             (*s.openSkinRiffle)[4] = false;
         },
         [](const Save& s) { EXPECT_EQ(*s.queueBandle, std::vector<std::string>{"rifle,4"}); }, true},
        {"null queue rebuilt", [](Save& s) { s.queueBandle.reset(); },
         [](const Save& s) { EXPECT_EQ(s.queueBandle->size(), 22u); }, true},
        {"null texts and curved-bullet list",
         [](Save& s) {
             // Null becomes empty here, for texts and list alike, so code running after the repair
             // can use them without a null check.
             s.timeToCloseStar.reset();
             s.currCostUpdata.reset();
             s.SlowBulletSaveData.reset();
         },
         [](const Save& s) {
             EXPECT_EQ(s.timeToCloseStar, std::string());
             EXPECT_EQ(s.currCostUpdata, std::string());
             ASSERT_TRUE(s.SlowBulletSaveData.has_value());
             EXPECT_TRUE(s.SlowBulletSaveData->empty());
         },
         true},
        {"ads switch cleared without the developer menu", [](Save& s) { s.adsOff = true; },
         [](const Save& s) { EXPECT_FALSE(s.adsOff); }, false},
    };
    for (const Case& c : cases) {
        // Puts the case name into each failure message, as the checks run inside lambdas shared by
        // one loop.
        SCOPED_TRACE(c.name);
        // A fresh record for each case keeps one case's damage from reaching the next.
        Save save = settled();
        c.damage(save);
        const auto result = save.repair(false);
        c.check(save);
        // The ads case expects false although a field was changed: the switch is cleared in memory
        // without asking for a write.
        EXPECT_EQ(result.shouldWrite(), c.writes);
    }
}

TEST(SaveRepair, MultiplierIsWrittenEvenWithoutAChangeMark) {
    Save save = settled();
    save.multiMoney = 0.5f;
    const auto result = save.repair(false);
    // The same damage makes shouldWrite true in the table above. That answer comes from
    // writeAlways alone, so a caller looking at changed would miss the corrected multiplier.
    EXPECT_FALSE(result.changed);
    EXPECT_TRUE(result.writeAlways);
}

TEST(SaveRepair, DeveloperMenuKeepsTheAdsSwitch) {
    Save save = settled();
    save.adsOff = true;
    save.repair(true);
    EXPECT_TRUE(save.adsOff);
}

} // namespace
