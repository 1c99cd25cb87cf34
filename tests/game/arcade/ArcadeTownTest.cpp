/*
 * Plays the arcade town through a running engine and checks what a player would see against what
 * the save files hold. A test writes the main and arcade records, enters the town, moves the hero
 * or clicks the UI, then reads labels, scene objects, the resource ledger and the files again. The
 * records must be in place before enterArcade, and waitForControls comes before a walk. Resetting
 * the engine stands for quitting, which itself saves, so a test that wants other files on disk
 * changes them after the reset and then starts the engine again.
 */
#include "ArcadeFixture.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/BuildingConstruction.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/StayersOrGateBuilding.h"
#include "game/level/StaticSetting.h"
#include "game/save/BuildSave.h"
#include "game/save/QuestData.h"

#include <fstream>
#include <iterator>

namespace sagebrush::test {
namespace {

using game::ResursTypeEnum;
using Kind = game::BuildSave::BuildTypeEnum;
using Quest = game::QuestData::QuestTypeEnum;

// Keeps the entries in the order given. That order matters to callers: the first entry is the one
// read back through front() and shown on the Res_price_1 label, the second goes to Res_price_2,
// and so on.
game::BuildSave::ResursList price(std::initializer_list<std::pair<ResursTypeEnum, int>> entries) {
    std::vector<std::shared_ptr<game::ResursDataSave>> list;
    for (const auto& [type, count] : entries) {
        list.push_back(std::make_shared<game::ResursDataSave>(type, count));
    }
    return list;
}

// Returns the first entry whose name matches exactly, or null. Null entries and entries without a
// name are passed over, but the Builds list itself is dereferenced unchecked, so the record must
// hold one. Spawned objects are saved under their runtime name, so a site is found as
// "Stroika_serif(Clone)" while its place is plain "Place_serif".
std::shared_ptr<game::BuildSave> findEntry(const game::SaveArcade& record, std::string_view name) {
    for (const auto& entry : *record.Builds) {
        if (entry && entry->Name && *entry->Name == name) {
            return entry;
        }
    }
    return nullptr;
}

// The result shares the quest with the record, so writeArcade callbacks edit the saved chain
// through it even though the record is taken as const. Those callbacks dereference it directly,
// which requires an earlier visit to have saved a chain containing that code.
std::shared_ptr<game::QuestData> findQuest(const game::SaveArcade& record, std::string_view code) {
    for (const auto& quest : *record.Quests) {
        if (quest && quest->Code && *quest->Code == code) {
            return quest;
        }
    }
    return nullptr;
}

std::string textAt(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    const auto* text = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string("<none>");
}

// Looks at the whole parent chain, so an active object under a hidden parent counts as not shown.
// A path that leads nowhere also gives false, which lets a test ask about objects that may not
// have been spawned.
bool shown(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    return object != nullptr && object->activeInHierarchy();
}

class ArcadeTownTest : public ArcadeFixture {
protected:
    // A later visit with the money held and the sheriff's place opened at the given price.
    void laterVisitWithSerifPrice(int money, std::initializer_list<std::pair<ResursTypeEnum, int>> owed) {
        // The money belongs to the main record and the price to the arcade record, so both files
        // are written.
        writeMain([money](game::Save& record) { record.money = money; });
        writeArcade([&owed](game::SaveArcade& record) {
            record.FirstLoad = false;
            // Starts the list afresh, leaving the sheriff's place as its one entry whatever an
            // earlier run had saved.
            record.Builds.emplace();
            record.Builds->push_back(std::make_shared<game::BuildSave>("Place_serif", true, false, "Stroika_serif",
                                                                       "Build_seriff", price(owed), Kind::place));
        });
    }
    // Runs frames until the test holds or the frames run out.
    template <class Test> bool runUntil(Test test, int frames = 600) {
        // The test is asked before each step, so a condition that already holds costs no frames.
        // The check after the loop sees the result of the last step; with 0 frames the test is
        // still asked once.
        for (int frame = 0; frame < frames; ++frame) {
            if (test()) {
                return true;
            }
            engine->step();
        }
        return test();
    }
    // One finger on the stick until the hero stands within reach of the point.
    void walkTo(glm::vec3 point, float within = 0.6f) {
        // The point is taken by value, so the walk can go on even if the site it came from is
        // finished and removed on the way. If 900 frames are not enough the finger is released all
        // the same, and the caller's own checks show that the hero did not arrive.
        engine::InputSystem* input = engine::InputSystem::current();
        const glm::vec2 press(540.0f, 500.0f);
        input->pressFinger(0, press);
        engine->step();
        for (int frame = 0; frame < 900; ++frame) {
            glm::vec3 to = point - hero().transform().position();
            // Height is dropped so that a target above or below the ground can still be reached;
            // distance and direction are measured on the ground plane.
            to.y = 0.0f;
            if (glm::length(to) < within) {
                break;
            }
            // The length is at least the reach here, so a positive reach keeps this from dividing
            // by zero. World x and z become screen x and y: with the hero at the origin and the
            // point at (3, 2, 4), the direction is (0.6, 0, 0.8) and the finger goes to (540 + 72,
            // 500 + 96) = (612, 596). Recomputing it every frame corrects the course.
            to = glm::normalize(to);
            input->moveFinger(0, press + glm::vec2(to.x, to.z) * 120.0f);
            engine->step();
        }
        input->releaseFinger(0);
        engine->step();
    }
    // Searches the scene on each call, and gives null once no site stands. Ask again after
    // stepping the engine rather than keeping the pointer, because a finished site gives way to
    // its building.
    [[nodiscard]] static game::BuildingConstruction* site() {
        return engine::findObjectOfType<game::BuildingConstruction>();
    }
};

// The payment steps of a money price, one physics step each: hundreds while more than 100 is held and owed, tens
// while more than 10, then ones; with too little held the price waits.
TEST_F(ArcadeTownTest, MoneyIsPaidInHundredsThenTensThenOnes) {
    struct Case {
        int owed;
        int held;
        std::vector<int> steps;
        int left;
    };
    const std::vector<int> tenOnes(10, 1);
    // 250 owed with 1000 held: 250 and 150 are above 100, so two hundreds go and leave 50. Four
    // tens bring that to 10, which is not above 10, so the rest goes in ten ones.
    std::vector<int> first = {100, 100, 10, 10, 10, 10};
    first.insert(first.end(), tenOnes.begin(), tenOnes.end());
    // 150 owed with 50 held: the held sum is too small for hundreds, so four tens leave 10 in hand
    // and ten ones empty it. 50 of the 150 is paid and 100 stays owed.
    std::vector<int> second = {10, 10, 10, 10};
    second.insert(second.end(), tenOnes.begin(), tenOnes.end());
    for (const Case& c : {Case{250, 1000, first, 0}, Case{150, 50, second, 100}}) {
        SCOPED_TRACE(std::to_string(c.owed) + " owed with " + std::to_string(c.held) + " held");
        engine.reset();
        // Removed after the reset, since the quit saves; the second case must not start from the
        // town the first one built.
        std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
        startEngine();
        laterVisitWithSerifPrice(c.held, {{ResursTypeEnum::mainMoney, c.owed}});
        game::ArcadeGameController& controller = enterArcade();
        waitForControls();
        ASSERT_NE(site(), nullptr);
        EXPECT_EQ(textAt("builds/Stroika_serif(Clone)/Canvas_price/Res_price_1/Text"), std::to_string(c.owed));
        EXPECT_FALSE(shown("builds/Stroika_serif(Clone)/Canvas_price/Res_price_2"));
        walkTo(site()->transform().position());
        std::vector<int> steps;
        // Read when the hero has arrived and before the counted steps begin. The expected list
        // holds the entire payment, so none of it may have been taken by this point.
        int held = controller.GetResurse(ResursTypeEnum::mainMoney);
        // Each turn is one physics step of 0.02 s; a longer step could merge several payments into
        // one difference. The longer list has 16 payments, so the 90 turns (1.8 s) leave plenty of
        // room to show that nothing more is taken afterwards.
        for (int physics = 0; physics < 90; ++physics) {
            engine->step(0.02f);
            const int now = controller.GetResurse(ResursTypeEnum::mainMoney);
            if (now != held) {
                steps.push_back(held - now);
                held = now;
            }
        }
        EXPECT_EQ(steps, c.steps);
        // With the price paid in full the site may already have been replaced, so it is inspected
        // only in the case that leaves something owed.
        if (c.left > 0) {
            ASSERT_NE(site(), nullptr) << "the site waits for money";
            EXPECT_EQ(site()->ResursNeed().front().Count, c.left);
            EXPECT_EQ(textAt("builds/Stroika_serif(Clone)/Canvas_price/Res_price_1/Text"), std::to_string(c.left));
        }
    }
}

// From a fresh folder the first visit prices the sheriff's office; the hero walks in and pays it, the office stands,
// its reward is taken and the contract quest follows two seconds later; the files say so.
TEST_F(ArcadeTownTest, FirstVisitBuildsTheSheriffsOfficeAndTakesItsReward) {
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_EQ(textAt("builds/Stroika_serif(Clone)/Canvas_price/Res_price_1/Text"), "500");
    EXPECT_EQ(textAt("UI/Canvas/Res_money/Text"), "510");
    EXPECT_FALSE(shown("UI/Canvas/Res_wood")) << "no wood, no wood counter";
    waitForControls();
    EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text"), "Build the sheriff's office");
    EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text_num"), "0/1");
    EXPECT_TRUE(shown("UI/Canvas/ArcadeHelper"));
    walkTo(site()->transform().position());
    EXPECT_FALSE(shown("UI/Canvas/ArcadeHelper")) << "the first move hides the hint";
    ASSERT_TRUE(runUntil([] { return engine::GameObject::find("builds/Build_seriff(Clone)") != nullptr; }));
    // 510 at the start less the price of 500. The reward of 100 later brings the ledger to 110.
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::mainMoney), 10);
    EXPECT_TRUE(shown("UI/Canvas/Fight_btn")) << "the office opens the fight button";
    ASSERT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Revard/Image"); }, 120));
    EXPECT_EQ(textAt("UI/Canvas/Quest/Revard/Text"), "+100");
    // The site's removal need not fall in the same frame as the office's appearance, so two more
    // frames pass before the search.
    engine->runFrames(2);
    EXPECT_EQ(site(), nullptr) << "the site gave way to the office";

    ASSERT_TRUE(engine::ui::click("UI/Canvas/Quest/Revard/Image"));
    // The ledger is credited at the tap, while the label still shows the old 10 until the coins
    // arrive. The two are therefore checked separately.
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::mainMoney), 110);
    EXPECT_EQ(textAt("UI/Canvas/Res_money/Text"), "10") << "the reward flies to the counter in coins";
    // Stops just short of the two-second wait for the unlocks; the further 0.2 s below takes the
    // total to 2.1 s and past it. Together they pin the delay from both sides.
    engine->runSeconds(1.9f);
    EXPECT_EQ(textAt("UI/Canvas/Res_money/Text"), "110");
    EXPECT_FALSE(shown("UI/Canvas/Quest/Quests")) << "nothing is selected while the unlocks wait";
    engine->runSeconds(0.2f);
    EXPECT_TRUE(shown("UI/Canvas/Quest/Quests"));
    EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text"), "Take a contract and win it");

    // Read while the engine is still running, so these values come from saves made during play and
    // do not depend on the quit.
    const game::SaveArcade file = readArcade();
    const auto place = findEntry(file, "Place_serif");
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->IsBuilded);
    // A paid price entry stays in the list with a count of zero; it is not removed.
    EXPECT_EQ(place->ResursNeed->front()->Val, 0);
    const auto stroika = findEntry(file, "Stroika_serif(Clone)");
    ASSERT_NE(stroika, nullptr);
    EXPECT_EQ(stroika->BuildType, Kind::buildingConstrictor);
    EXPECT_TRUE(stroika->IsBuilded);
    EXPECT_EQ(*stroika->NameBuild, "Build_seriff");
    const auto office = findEntry(file, "Build_seriff(Clone)");
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->BuildType, Kind::none);
    EXPECT_TRUE(findQuest(file, "SERIF")->isRewardTaked);
    EXPECT_TRUE(findQuest(file, "CONTRACT_1")->IsStarting);
    EXPECT_EQ(readMain().money, 110) << "a site paid in money reaches the main file too";
    EXPECT_EQ(analytics.named("arcade_step").size(), 1u);

    // The next start puts the office back at its place and spawns no site.
    engine.reset();
    startEngine();
    enterArcade();
    EXPECT_NE(engine::GameObject::find("builds/Build_seriff(Clone)"), nullptr);
    EXPECT_EQ(site(), nullptr);
    EXPECT_TRUE(shown("UI/Canvas/Fight_btn"));
}

// A site the file holds paid in full but unfinished, and a last step that throws no part (the spawn gate closed),
// both finish: nothing can leave a site standing for good.
TEST_F(ArcadeTownTest, APaidSiteAlwaysFinishes) {
    writeArcade([](game::SaveArcade& record) {
        record.FirstLoad = false;
        record.Builds.emplace();
        record.Builds->push_back(
            std::make_shared<game::BuildSave>("Place_serif", true, true, "Stroika_serif", "Build_seriff",
                                              price({{ResursTypeEnum::mainMoney, 0}}), Kind::place));
        // This is the spawned site's own entry, kept beside the place's entry and under its
        // runtime name. It owes nothing but is not marked as built, so loading has to finish it
        // without any payment to set that off: the hero is not moved in this half.
        record.Builds->push_back(std::make_shared<game::BuildSave>(
            "Stroika_serif(Clone)", false, false, "Stroika_serif(Clone)", "Build_seriff",
            price({{ResursTypeEnum::mainMoney, 0}}), Kind::buildingConstrictor));
    });
    enterArcade(3);
    EXPECT_NE(engine::GameObject::find("builds/Build_seriff(Clone)"), nullptr);
    EXPECT_TRUE(findEntry(readArcade(), "Stroika_serif(Clone)")->IsBuilded);

    engine.reset();
    std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
    startEngine();
    // The first entry owes nothing, so the payment has to get past it to the wood. The three wood
    // then match what is held exactly.
    laterVisitWithSerifPrice(100, {{ResursTypeEnum::mainMoney, 0}, {ResursTypeEnum::wood, 3}});
    // Edits the record just written, so the wood is added next to the place and its price.
    writeArcade([](game::SaveArcade& record) { record.Wood = 3; });
    enterArcade();
    waitForControls();
    game::ArcadeSetting* setting = game::ArcadeSetting::Instanse.get();
    // The interval is raised before the gate is asked, because the asking is what uses up the
    // permission and starts the wait. At 100 s the wait outlasts the walk and the 0.7 s of
    // payment, so no part is thrown whose arrival could finish the site.
    setting->TimeBeforeNewPartResurs = 100.0f;
    ASSERT_TRUE(setting->CanRespawnNewPart()); // closes the gate for the whole payment
    walkTo(site()->transform().position());
    engine->runSeconds(0.7f);
    EXPECT_EQ(game::ArcadeGameController::Instance->GetResurse(ResursTypeEnum::wood), 0);
    EXPECT_NE(engine::GameObject::find("builds/Build_seriff(Clone)"), nullptr) << "paid with no part in the air";
}

// A process ended mid-payment (the files as a kill leaves them) restarts with a price that matches the ledger.
TEST_F(ArcadeTownTest, AKillMidPaymentRestartsWithThePriceTheLedgerPaid) {
    laterVisitWithSerifPrice(5000, {{ResursTypeEnum::mainMoney, 3000}});
    game::ArcadeGameController& controller = enterArcade();
    waitForControls();
    walkTo(site()->transform().position());
    engine->runSeconds(0.6f);
    // Copies both files as raw bytes, the arcade file first and the main file second. The restore
    // below walks its paths in the same order, so the two lists must be changed together.
    auto snapshot = [this] {
        std::vector<std::string> bytes;
        for (const auto& path :
             {game::ProgressFile::arcadePath(data.path()), game::ProgressFile::savePath(data.path())}) {
            std::ifstream in(path, std::ios::binary);
            bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return bytes;
    };
    std::vector<std::string> killed;
    for (int physics = 0; physics < 12; ++physics) {
        engine->step(0.02f);
        if (physics == 5) {
            // The additions go to another resource, so they can trigger a write without disturbing
            // the main money whose sum is checked below.
            for (int add = 0; add < 11; ++add) {
                controller.SetResurse(ResursTypeEnum::arcadeMoney, 1, false); // the ledger's throttle writes mid-way
            }
            // Six of the twelve steps are still to come, so the live game moves on past the state
            // captured here.
            killed = snapshot();
        }
    }
    // The quit saves the newer state, so the captured bytes must go back after it; restored
    // earlier, they would be overwritten.
    engine.reset();
    const auto paths = {game::ProgressFile::arcadePath(data.path()), game::ProgressFile::savePath(data.path())};
    auto bytes = killed.begin();
    for (const auto& path : paths) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written out before readArcade opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << *bytes++;
    }
    const int owed = findEntry(readArcade(), "Stroika_serif(Clone)")->ResursNeed->front()->Val;
    const int money = readMain().money;
    EXPECT_LT(owed, 3000) << "the write came mid-payment";
    // For example, if 1200 is still owed, 1800 has been paid and the main file must hold 3200. A
    // price and a ledger saved at different moments would break this equality.
    EXPECT_EQ(5000 - money, 3000 - owed) << "what left the ledger is what the price came down by";
    startEngine();
    enterArcade();
    ASSERT_NE(site(), nullptr);
    EXPECT_EQ(site()->ResursNeed().front().Count, owed);
    EXPECT_EQ(game::ArcadeGameController::Instance->GetResurse(ResursTypeEnum::mainMoney), money);
}

// A won shooting level is counted by the contract quest after the return; a win while another quest runs is used up
// without credit.
TEST_F(ArcadeTownTest, AContractQuestCountsAWonLevel) {
    writeMain([](game::Save& record) { record.winLevelForQuest = true; });
    enterArcade();
    engine->runSeconds(2.0f);
    EXPECT_FALSE(readMain().winLevelForQuest) << "consumed by the sheriff's quest, no credit";
    EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text_num"), "0/1");

    engine.reset();
    // The first run saved the quest chain, so the sheriff's quest can be marked finished with its
    // reward taken, which makes the contract quest the current one.
    writeArcade([](game::SaveArcade& record) {
        findQuest(record, "SERIF")->IsComplited = true;
        findQuest(record, "SERIF")->isRewardTaked = true;
    });
    writeMain([](game::Save& record) {
        // Set again because the first run used the win up.
        record.winLevelForQuest = true;
        record.currLevel = 7;
    });
    startEngine();
    enterArcade();
    ASSERT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Revard/Image"); }, 400));
    EXPECT_EQ(textAt("UI/Canvas/Quest/Revard/Text"), "+150");
    EXPECT_TRUE(findQuest(readArcade(), "CONTRACT_1")->IsComplited);
    EXPECT_EQ(findQuest(readArcade(), "CONTRACT_1")->ValueInner, 3);
    waitForControls();
    standAt("zones/ContractZone");
    EXPECT_TRUE(shown("UI/Canvas/Contract_btn"));
    EXPECT_EQ(textAt("UI/Canvas/Contract_btn/Image/Text_contract"), "CONTRACT 7");
    // The hero is put down elsewhere directly, and the frames after it give the zone time to
    // notice that he has left.
    hero().transform().setPosition({0.0f, 0.0f, 0.0f});
    engine->runFrames(3);
    EXPECT_FALSE(shown("UI/Canvas/Contract_btn")) << "leaving the zone hides the way back";
}

// A saved chain is reconciled index by index with the scene's: changed codes are replaced (and logged), entries beyond
// the scene's chain are kept and read without fault; a quest with nothing to reach shows a full bar.
TEST_F(ArcadeTownTest, ASavedChainIsReconciledAsFarAsBothGo) {
    writeArcade([](game::SaveArcade& record) {
        record.FirstLoad = false;
        record.Quests.emplace();
        auto old = std::make_shared<game::QuestData>();
        old->Code = "OLD";
        old->IsStarting = true;
        record.Quests->push_back(old);
        // Makes 21 saved entries, more than the scene's chain has. Index 0 turns from "OLD" into
        // "SERIF", while EXTRA_19 at index 20 lies beyond the scene's chain and has to survive
        // unchanged.
        for (int i = 0; i < 20; ++i) {
            auto extra = std::make_shared<game::QuestData>();
            extra->Code = "EXTRA_" + std::to_string(i);
            extra->QuestType = Quest::GO_TO_POINT;
            record.Quests->push_back(extra);
        }
    });
    enterArcade();
    waitForControls();
    const game::SaveArcade file = readArcade();
    EXPECT_EQ(file.Quests->size(), 21u);
    EXPECT_EQ(*file.Quests->front()->Code, "SERIF");
    EXPECT_EQ(*file.Quests->back()->Code, "EXTRA_19");
    EXPECT_TRUE(log.contains("saved code \"OLD\" replaced by \"SERIF\""));
    EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text"), "Build the sheriff's office");

    engine.reset();
    writeArcade([](game::SaveArcade& record) {
        auto& first = *record.Quests->front();
        // With a target of zero, progress cannot be worked out as value divided by target; the bar
        // is expected to be full and the label to read "0/0".
        first.ValueToComplited = 0;
        first.QuestType = Quest::BUY_SOMETHING;
    });
    startEngine();
    enterArcade();
    waitForControls();
    const auto* bar = engine::ui::findByPath("UI/Canvas/Quest/Quests/BAR_Mask")->getComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text_num"), "0/0");
}

// The unlocks after a reward tap belong to the tapped quest: the quest after it opens its building place; quitting
// inside the two seconds still runs them before the save.
TEST_F(ArcadeTownTest, TheRewardTapOpensTheNextBuildingPlace) {
    for (const bool quitEarly : {false, true}) {
        SCOPED_TRACE(quitEarly ? "quit inside the wait" : "waited");
        engine.reset();
        std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
        startEngine();
        // A short visit followed by a quit makes the game write its own quest chain, which the
        // lookups by code below depend on.
        enterArcade(2);
        engine.reset();
        writeArcade([](game::SaveArcade& record) {
            for (const char* code : {"SERIF", "CONTRACT_1", "AXE", "SELL_MONEY", "WOOD"}) {
                findQuest(record, code)->IsStarting = true;
                findQuest(record, code)->IsComplited = true;
                // Compares the characters, not the pointers. The first four quests have their
                // rewards taken and "WOOD" alone is left waiting, so the reward button that
                // appears on entry is its own.
                findQuest(record, code)->isRewardTaked = std::string_view(code) != "WOOD";
            }
        });
        startEngine();
        enterArcade();
        ASSERT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Revard/Image"); }));
        ASSERT_TRUE(engine::ui::click("UI/Canvas/Quest/Revard/Image"));
        if (quitEarly) {
            // Half a second is well inside the two-second wait, so the unlock is still pending
            // when the engine is reset.
            engine->runSeconds(0.5f);
            engine.reset();
            const auto place = findEntry(readArcade(), "Place_lumber");
            ASSERT_NE(place, nullptr);
            EXPECT_TRUE(place->CanBuild) << "the unlock ran before the quit's save";
            continue;
        }
        engine->runSeconds(2.2f);
        EXPECT_NE(engine::GameObject::find("builds/Stroika_lumber(Clone)"), nullptr);
        EXPECT_EQ(textAt("builds/Stroika_lumber(Clone)/Canvas_price/Res_price_1/Text"), "10");
        EXPECT_EQ(textAt("builds/Stroika_lumber(Clone)/Canvas_price/Res_price_2/Text"), "100");
        EXPECT_EQ(textAt("UI/Canvas/Quest/Quests/Text"), "Build the lumber mill");
    }
}

// Stairs and gates keep their own entries by name, stay hidden until the trader's axe quest is done, and, paid,
// show their built stage and open the place they lead to.
TEST_F(ArcadeTownTest, StairsAndGatesOpenTheWayOncePaid) {
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    enterArcade();
    const auto gate = findEntry(readArcade(), "Gate_mine");
    ASSERT_NE(gate, nullptr) << "a gate without an entry writes one with its scene price";
    EXPECT_EQ(gate->BuildType, Kind::stayerOrGate);
    // The gate may be built according to its entry and is still hidden below, so what hides it is
    // the unfinished quest and not this flag.
    EXPECT_TRUE(gate->CanBuild);
    EXPECT_EQ(gate->ResursNeed->front()->Val, 15);
    EXPECT_FALSE(shown("builds/Gate_mine/State_1")) << "hidden until the axe quest is done";
    EXPECT_FALSE(shown("builds/Gate_mine/State_2"));

    engine.reset();
    writeArcade([](game::SaveArcade& record) {
        for (const char* code : {"SERIF", "CONTRACT_1", "AXE"}) {
            findQuest(record, code)->IsComplited = true;
            findQuest(record, code)->isRewardTaked = true;
        }
        // More than the price of 15, so that exactly 5 must remain after the payment; taking
        // everything held would be noticed.
        record.Wood = 20;
        record.NewResursPicked = true;
    });
    startEngine();
    game::ArcadeGameController& controller = enterArcade();
    waitForControls();
    ASSERT_TRUE(shown("builds/Gate_mine/State_1"));
    EXPECT_EQ(textAt("builds/Gate_mine/State_1/Canvas_price/Res_price_1/Text"), "15");
    walkTo(engine::ui::findByPath("builds/Gate_mine")->transform().position());
    ASSERT_TRUE(runUntil([] { return shown("builds/Gate_mine/State_2"); }, 200));
    EXPECT_FALSE(shown("builds/Gate_mine/State_1"));
    // The built stage has only just become active; one step lets its animator run before its state
    // is read.
    engine->step();
    const auto* built = engine::GameObject::find("builds/Gate_mine/State_2")->getComponent<engine::Animator>();
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->getCurrentStateInfo(0).isName("Builded_gates")) << "the gate plays its build animation";
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::wood), 5);
    EXPECT_TRUE(findEntry(readArcade(), "Gate_mine")->IsBuilded);
    engine->runFrames(2);
    EXPECT_NE(engine::GameObject::find("builds/Stroika_mine(Clone)"), nullptr) << "the gate opens the mine's place";

    engine.reset();
    startEngine();
    enterArcade();
    EXPECT_TRUE(shown("builds/Gate_mine/State_2")) << "a built gate starts built";
    EXPECT_FALSE(shown("builds/Gate_mine/State_1"));
}

// A price with more entries than the panel has labels is a content error naming its place; it is still paid.
TEST_F(ArcadeTownTest, AFourthPriceEntryIsAContentError) {
    // Four entries against three labels. The first three are still expected on the panel, and the
    // error names the spawned site.
    laterVisitWithSerifPrice(100, {{ResursTypeEnum::mainMoney, 5},
                                   {ResursTypeEnum::wood, 1},
                                   {ResursTypeEnum::rock, 1},
                                   {ResursTypeEnum::MoneyCoin, 1}});
    enterArcade();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "content: the price of \"Stroika_serif(Clone)\" has 4 entries"));
    EXPECT_TRUE(shown("builds/Stroika_serif(Clone)/Canvas_price/Res_price_3"));
}

// The hint over the contract zone fades in while the hero is near and hides 0.6 s after he leaves, even when he
// comes back meanwhile.
TEST_F(ArcadeTownTest, TheHintZoneHidesOnItsOwnTime) {
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    enterArcade();
    waitForControls();
    EXPECT_FALSE(shown("zones/HintZone_contract/Hint"));
    standAt("zones/HintZone_contract");
    EXPECT_TRUE(shown("zones/HintZone_contract/Hint"));
    hero().transform().setPosition({10.0f, 0.0f, 0.0f});
    // The hide is due 0.6 s after leaving. The hero is back after about 0.3 s, and the later 0.35
    // s carries the time past 0.65 s, so the hide comes due while he is inside. The last two
    // frames let the zone show the hint again.
    engine->runSeconds(0.3f);
    standAt("zones/HintZone_contract");
    EXPECT_TRUE(shown("zones/HintZone_contract/Hint")) << "still fading out";
    engine->runSeconds(0.35f);
    engine->runFrames(2);
    EXPECT_TRUE(shown("zones/HintZone_contract/Hint")) << "hidden at 0.6 s, shown again while the hero is inside";
}

// The developer console lives only behind the developer switch; its hook writes each line again with its kind, once.
TEST_F(ArcadeTownTest, TheDeveloperConsoleNeedsTheSwitch) {
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    enterArcade();
    EXPECT_EQ(engine::ui::findByPath("UI/Canvas/DevelopConsoleArcade"), nullptr);
    // Cleared so that the count covers the probe line alone, without what entering the town has
    // logged.
    log.clear();
    engine::Log::info("probe line");
    EXPECT_EQ(log.lines().size(), 1u) << "no hook while the switch is off";

    engine.reset();
    startEngine();
    // Set after the engine starts and before the town is entered, so that it is already on when
    // the scene comes up.
    game::StaticSetting::runTime().DevMenuEnable = true;
    game::ArcadeGameController& controller = enterArcade();
    waitForControls();
    ASSERT_NE(engine::ui::findByPath("UI/Canvas/DevelopConsoleArcade"), nullptr);
    log.clear();
    engine::Log::warning("probe line");
    // The original line and the hook's copy. A hook that answered its own output as well would
    // push the count above two.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[1].text, "probe line Warning ");
    {
        // The click result converts to bool and can describe itself, so a failed click says why.
        const auto r = engine::ui::click("UI/Canvas/DevelopConsoleArcade/Btn_GetResurse");
        ASSERT_TRUE(r) << r.describe();
    }
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::wood), 100);
    EXPECT_EQ(textAt("UI/Canvas/Res_wood/Text"), "100");
    EXPECT_TRUE(shown("UI/Canvas/Res_wood"));
    // With the amount back at zero the counter has to disappear again, just as it is absent on a
    // first visit without wood.
    ASSERT_TRUE(engine::ui::click("UI/Canvas/DevelopConsoleArcade/Btn_DropAllResurse"));
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::wood), 0);
    EXPECT_FALSE(shown("UI/Canvas/Res_wood"));
    ASSERT_TRUE(engine::ui::click("UI/Canvas/DevelopConsoleArcade/Btn_ComplitedQuest"));
    ASSERT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Revard/Image"); }, 200)) << "one unit ends the quest";
}

} // namespace
} // namespace sagebrush::test
