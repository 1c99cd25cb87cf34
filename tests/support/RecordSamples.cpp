/*
 * Builds two filled save records and turns records into text, so that tests can compare what went
 * in with what came out. The values come from constants and loop indexes, with no clock or random
 * source, so repeated calls give equal content in newly made objects. Remainders such as i % 3
 * vary the flags, types and absent parts from one list entry to the next. Either kind of record
 * reaches its text through toJson and then printJson.
 */
#include "support/RecordSamples.h"

#include <limits>

#include "game/save/RecordJson.h"

namespace sagebrush::test {

using namespace game;

Save fullSave() {
    Save s;
    s.money = 123456;
    s.moneyNew = -3;
    s.currLevel = 121;
    s.levelCountForAds = 250;
    // 0.6 has no exact binary form, nor have 10.1 and 2.6 below, so a conversion that drops digits
    // gives back a different float; 63.5 is exact.
    s.timeToDamageHeroHelp = 0.6f;
    s.musucEnable = false;
    s.vibroEnable = false;
    s.openSkinPers = std::vector<bool>{true, true, false, true, false, true, false, false, false, false, false, true};
    s.openSkinRiffle =
        std::vector<bool>{true, false, true, false, false, false, false, false, false, false, true, false};
    s.openSkinRiffleThreeSlot = std::vector<bool>{false, true, false, false, true, false};
    // An absent list among filled ones, which must not come back as an empty list; lastCostUpdata
    // is the same case for a text.
    s.openSkinPersThreeSlot = std::nullopt;
    s.openSkinFace = std::vector<bool>{true, false, false, false, false, true};
    s.currSkinPers = 11;
    s.currSkinRiffle = 13;
    s.currFace = 5;
    s.timeToCloseStar = "638412345678901234";
    s.closeStar = true;
    s.doNotShowStar = true;
    s.showAdsXX = true;
    s.canShowRateIs = true;
    s.setGDPR = true;
    s.adsOff = true;
    s.bulletRifl = 12;
    std::vector<std::string> queue;
    for (int i = 0; i < 28; ++i) {
        // Even entries are rifles and odd ones skins: "rifle,0", "skin,1", "rifle,2". The number
        // starts over at 18, so entry 18 is "rifle,0" again and the queue holds duplicates that
        // have to keep their places.
        queue.push_back((i % 2 ? "skin," : "rifle,") + std::to_string(i % 18));
    }
    s.queueBandle = queue;
    s.isHealUpdateBundle = true;
    s.isHealUpdateInUpdateWindows = true;
    s.isReloadUpdateBundle = true;
    s.heroHealth = 260;
    s.heroDamage = 175;
    s.aimSpeed = 10.1f;
    s.reloadSpeed = 2.6f;
    s.reloadSpeedLevel = 9;
    s.aimSpeedLevel = 8;
    s.heroHealthLevel = 7;
    s.heroDamageLevel = 6;
    s.damageLevelExp = 3;
    s.damageLevelExpMax = 4;
    s.damageLevelExpInner = 2;
    s.healLevelExp = 5;
    s.healLevelExpMax = 6;
    s.healLevelExpInner = 1;
    s.reloadSpeedLevelExp = 7;
    s.reloadSpeedLevelExpMax = 8;
    s.reloadSpeedLevelExpInner = 3;
    s.aimSpeedLevelExp = 9;
    s.aimSpeedLevelExpMax = 10;
    s.aimSpeedLevelExpInner = 4;
    s.multiMoney = 63.5f;
    s.currCostUpdata = "19550";
    s.lastCostUpdata = std::nullopt;
    s.newBandleQueue = true;
    s.newBandleRiffleQueue = true;
    s.SlowBulletCinemaCountLevelShot = 7;
    s.PlayPopUpSlowBulletNew = 3;
    s.CurrentSlowBulletLevel = 13;
    s.ShowPopapBigLater = 2;
    s.FirstCurveBulletStart = true;
    std::vector<SlowBulletDescription> bullets;
    for (int i = 1; i <= 12; ++i) {
        // The level names run from 1 to 11 and then wrap: entry 11 gets level_curve_11, entry 12
        // gets (12 - 1) % 11 + 1 = 1, so two entries share level_curve_1.
        bullets.emplace_back(i, i * 5, "level_curve_" + std::to_string((i - 1) % 11 + 1));
    }
    s.SlowBulletSaveData = bullets;
    s.climeEscapeFree = false;
    s.FirstLoadArcade = false;
    // The largest 32-bit value, which a detour through float would change.
    s.LevelWinArcadeCount = std::numeric_limits<std::int32_t>::max();
    s.winLevelForQuest = true;
    return s;
}

SaveArcade fullSaveArcade() {
    SaveArcade a;
    a.ArcadeMoney = 1500;
    a.Wood = 40;
    a.Rock = 33;
    a.WoodBoard = 12;
    a.MoneyCoin = 7;
    a.FirstLoad = false;
    a.NewResursPicked = true;
    a.ToolsOpen = std::vector{BlackSmitDataSave::ToolsTypeEnum::AXE, BlackSmitDataSave::ToolsTypeEnum::PICK};
    // Kept in a variable because building 5 and the temporary seller are both given this one
    // object.
    auto offer = std::make_shared<BlackSmitDataSave>(BlackSmitDataSave::ToolsTypeEnum::PICK, ResursTypeEnum::rock, 25);
    // Creates the empty list first, since using -> on an optional without a value is undefined;
    // HeroUpgrade and Quests need the same step.
    a.Builds.emplace();
    for (int i = 0; i < 40; ++i) {
        // Types 0 to 6 repeat every seven entries, so each occurs at least five times among the
        // 40.
        const auto type = static_cast<BuildSave::BuildTypeEnum>(i % 7);
        BuildSave::ResursList need;
        // Stays at its default for every third entry, starting with 0. Entry 4 instead needs 4
        // wood and 40 arcadeMoney.
        if (i % 3 != 0) {
            need = std::vector<std::shared_ptr<ResursDataSave>>{
                std::make_shared<ResursDataSave>(ResursTypeEnum::wood, i),
                std::make_shared<ResursDataSave>(ResursTypeEnum::arcadeMoney, 10 * i),
            };
        }
        // The two flags meet in three combinations: both set at entry 0, neither at 1, the first
        // alone at 2. A multiple of 4 is even, so the second never stands alone.
        auto entry = std::make_shared<BuildSave>("Place_" + std::to_string(i), i % 2 == 0, i % 4 == 0,
                                                 "Stroika_" + std::to_string(i),
                                                 "Build_" + std::to_string(i) + "(Clone)", need, type);
        entry->Rotation = "(0.0, 90.0, 0.0)";
        entry->Position = "(" + std::to_string(i) + ".5, 0.0, -3.25)";
        entry->InResurs = i * 2;
        entry->OutResurs = i * 3;
        entry->level = i % 5;
        if (type == BuildSave::BuildTypeEnum::blackSmit) {
            // Only entry 5 can take the shared offer; other blackSmit entries get an object of
            // their own, built from i.
            entry->BlackSmitData = i == 5 ? offer
                                          : std::make_shared<BlackSmitDataSave>(BlackSmitDataSave::ToolsTypeEnum::AXE,
                                                                                ResursTypeEnum::MoneyCoin, i);
        }
        if (type == BuildSave::BuildTypeEnum::autoResurs || type == BuildSave::BuildTypeEnum::prodaction) {
            entry->FreeAdsBtnData = std::make_shared<FreeAdsBtnDataSave>(ResursTypeEnum::woodBoard, 5, 120.25f);
            // Entries of one type lie seven apart, so their index switches between even and odd
            // and both values of CanShow occur for it.
            entry->FreeAdsBtnData->CanShow = i % 2 == 0;
        }
        a.Builds->push_back(entry);
    }
    // The list ends with a null item as its 41st, so code that walks it must check each pointer.
    a.Builds->push_back(nullptr);
    a.HeroUpgrade.emplace();
    a.HeroUpgrade->push_back(std::make_shared<HeroUpgradeData>(UpgrateType::Weapon, 3));
    a.HeroUpgrade->push_back(std::make_shared<HeroUpgradeData>(UpgrateType::BackPack, 2));
    a.HeroUpgrade->push_back(std::make_shared<HeroUpgradeData>(UpgrateType::Speed, 4));
    a.HeroUpgrade->push_back(std::make_shared<HeroUpgradeData>(UpgrateType::Tools, 1));
    a.Quests.emplace();
    for (int i = 0; i < 20; ++i) {
        auto quest = std::make_shared<QuestData>();
        quest->QuestType = static_cast<QuestData::QuestTypeEnum>(i % 8);
        quest->Code = "Q" + std::to_string(i);
        // The flags below switch off at different indexes (10, 5, 6, 7 and 4), so mixing up two of
        // them changes some quest. Quest 4, for example, is complete but its reward is not yet
        // taken.
        quest->IsStarting = i < 10;
        quest->QuestDependencType = static_cast<QuestData::QuestDependencTypeEnum>(i % 3);
        quest->DescriptionText = "Collect " + std::to_string(i) + " wood";
        // Odd quests have no text here. Text is spelled out because both branches of the
        // conditional need one common type.
        quest->TextItemForComplited = i % 2 ? std::nullopt : Text("Sawmill");
        quest->OpenSomethingAfterComplited = "OpenTelejki";
        quest->ValueToComplited = i * 4;
        quest->WaitTimeToStart = 0.1f * static_cast<float>(i);
        quest->NeedToComplited = std::make_shared<ResursDataSave>(ResursTypeEnum::wood, i);
        quest->Reward = std::make_shared<ResursDataSave>(ResursTypeEnum::arcadeMoney, 100 + i);
        // Quests 0, 4, 8, 12 and 16 keep the default; quest 7 gets 7 / 2 = 3 wood.
        if (i % 4 != 0) {
            quest->ValueResursInner = std::make_shared<ResursDataSave>(ResursTypeEnum::wood, i / 2);
        }
        quest->ValueInner = i;
        quest->IsComplited = i < 5;
        quest->WaitTimeIsComplited = i < 6;
        quest->ShowArrow = i < 7;
        quest->isRewardTaked = i < 4;
        a.Quests->push_back(quest);
    }
    a.TempSeller = std::make_shared<TemporarySeller>("Place_5", BlackSmitDataSave::ToolsTypeEnum::PICK);
    a.TempSeller->SetBlackSmitData(offer);
    a.SaveResursToWin = std::vector<std::shared_ptr<ResursDataSave>>{
        std::make_shared<ResursDataSave>(ResursTypeEnum::arcadeMoney, 9),
        std::make_shared<ResursDataSave>(ResursTypeEnum::mainMoney, 150),
        std::make_shared<ResursDataSave>(ResursTypeEnum::MoneyCoin, 3),
    };
    a.CountWinLevelmain = 3;
    return a;
}

std::string describe(const Save& save) {
    // A member that toJson leaves out is missing from both texts, so comparing them cannot reveal
    // a difference in it.
    return record::printJson(record::toJson(save));
}
std::string describe(const SaveArcade& save) {
    return record::printJson(record::toJson(save));
}

} // namespace sagebrush::test
