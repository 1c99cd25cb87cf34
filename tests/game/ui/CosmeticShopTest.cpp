/*
 * Drives the shop for hats and rifles from a saved record through real clicks, and checks the
 * screen, the record on disk, the analytics and the items worn by the hero. openLevel() writes the
 * record before it loads the scene, openShop() brings up the hat tab, and the tests tap on from
 * there. A random unlock is paid for and saved at the tap, while the flicker that reveals it runs
 * on for about two seconds; many checks depend on which side of that delay they are made.
 */
#include "LevelScreenFixture.h"

#include "engine/ui/PointerActions.h"
#include "game/level/StaticSetting.h"

#include <set>
#include <string>
#include <vector>

namespace {

using sagebrush::test::LevelScreenFixture;

// The scene's object names differ from what the tabs sell: Tab_chars holds the hats and Tab_trails
// the rifles. The same names appear inside each tab for the buttons that lead to the other one.
constexpr const char* kHats = "Shop_window/Shop/Tab_chars";
constexpr const char* kRifles = "Shop_window/Shop/Tab_trails";
constexpr const char* kClose = "Shop_window/Shop/Button_close";

class CosmeticShopTest : public LevelScreenFixture {
protected:
    // A level from the fourth on (the shop button shows), with the hats and rifles given owned.
    void openLevel(int money, const std::vector<int>& hats = {0}, const std::vector<int>& rifles = {0},
                   std::string_view scene = "level_1") {
        game::Save record;
        record.currLevel = 4;
        record.money = money;
        record.openSkinPers = std::vector<bool>(game::Save::SkinPersCount);
        record.openSkinPersThreeSlot = std::vector<bool>(game::Save::ThreeSlotCount);
        for (const int id : hats) {
            // Hats are stored in two lists: ids 0 to 11 in the first, and 12 upwards in the
            // second, counted from 0 again, so hat 13 is entry 1 there. Rifles use a single list.
            if (id < 12) {
                (*record.openSkinPers)[static_cast<std::size_t>(id)] = true;
            } else {
                (*record.openSkinPersThreeSlot)[static_cast<std::size_t>(id - 12)] = true;
            }
        }
        record.openSkinRiffle = std::vector<bool>(game::Save::SkinRiffleCount);
        for (const int id : rifles) {
            (*record.openSkinRiffle)[static_cast<std::size_t>(id)] = true;
        }
        // The first id of each list is the one worn at the start, so neither list may be empty.
        record.currSkinPers = hats.front();
        record.currSkinRiffle = rifles.front();
        // write() returns an error text, and an empty one means success. The record has to be on
        // disk before load(), because the level reads it while starting.
        ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
        load(scene);
    }
    void openShop() {
        const engine::ui::ClickResult press = click("Button_shop");
        ASSERT_TRUE(press) << press.describe();
        // Waits for the opening of the window to finish before the test taps anything in it.
        engine->runSeconds(0.5f);
        ASSERT_TRUE(shown(kHats)) << "the shop opens on the hat tab";
    }
    void tapIn(const std::string& path) {
        const engine::ui::ClickResult press = click(path);
        ASSERT_TRUE(press) << path << ": " << press.describe();
        engine->step();
    }
    // A missing object or a missing button reads as not interactable, so a mistyped path passes a
    // check that expects false.
    [[nodiscard]] static bool interactable(std::string_view path) {
        const engine::GameObject* found = object(path);
        const engine::Button* button = found != nullptr ? found->getComponent<engine::Button>() : nullptr;
        return button != nullptr && button->interactable();
    }
    // Ids of the cells on a tab's three pages whose mark is on.
    [[nodiscard]] static std::set<int> marked(const std::string& tab, const std::string& prefix, const char* mark) {
        std::set<int> ids;
        for (int id = 0; id < 18; ++id) {
            // Six cells to a page: ids 0 to 5 are on the first, 6 to 11 on the second and 12 to 17
            // on the third. Cells or marks that do not exist are simply left out of the result.
            const std::string page = id < 6 ? "listItem_1" : id < 12 ? "listItem_2" : "listItem_3";
            const engine::GameObject* cell = object(tab + "/" + page + "/" + prefix + std::to_string(id));
            const engine::Transform* child = cell != nullptr ? cell->transform().find(mark) : nullptr;
            if (child != nullptr && child->gameObject().activeSelf()) {
                ids.insert(id);
            }
        }
        return ids;
    }
    // The name of the first child still standing under a holder of the scene ("CameraRig/Hero/...").
    [[nodiscard]] static std::string worn(std::string_view holderPath) {
        const engine::GameObject* holder = engine::ui::findByPath(holderPath);
        if (holder == nullptr) {
            return "<no holder>";
        }
        for (const engine::Transform* child : holder->transform().children()) {
            // An object that has been destroyed can remain in the hierarchy until the end of the
            // frame, so a hat just taken off must not be reported as the one worn.
            if (!child->gameObject().isDestroyPending()) {
                return child->gameObject().name();
            }
        }
        return "<none>";
    }
    static constexpr const char* kHeroHats = "CameraRig/Hero/hat_holder/Hats";
    static constexpr const char* kHeroRifle = "CameraRig/Hero/riffle_holder";
};

TEST_F(CosmeticShopTest, PricesFollowWhatIsOwnedOnTheFirstTwoPages) {
    struct Case {
        std::vector<int> hats;
        std::vector<int> rifles;
        std::string hatPrice;
        std::string riflePrice;
    };
    const std::vector<int> firstTwelve{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // The cases fit 850 for a hat plus 50 for each one owned beyond the first, and 900 plus 100
    // for a rifle: twelve hats give 850 + 11 * 50 = 1400, twelve rifles 900 + 11 * 100 = 2000. The
    // last case owns three hats of the third page as well and still pays 850, so those do not
    // raise the price.
    for (const Case& c : {Case{{0}, {0}, "850", "900"}, Case{firstTwelve, firstTwelve, "1400", "2000"},
                          Case{{0, 12, 13, 14}, {0, 1}, "850", "1000"}}) {
        openLevel(0, c.hats, c.rifles);
        openShop();
        EXPECT_EQ(text(std::string(kHats) + "/Button_unlock_random/txt_VALUE"), c.hatPrice);
        tapIn(std::string(kHats) + "/Tab_trails");
        ASSERT_TRUE(shown(kRifles));
        EXPECT_FALSE(shown(kHats));
        EXPECT_EQ(text(std::string(kRifles) + "/Button_unlock_random/txt_VALUE"), c.riflePrice);
        // The prices count the first two pages only, but the open marks must show each rifle
        // owned.
        EXPECT_EQ(marked(kRifles, "Cell_trail_", "Open").size(), c.rifles.size());
    }
}

TEST_F(CosmeticShopTest, ADrawPaysAndGrantsAtOnceFlickersTwentyTimesAndTheHatIsWornInTheNextLevel) {
    openLevel(1000);
    openShop();
    analytics.clear();
    tapIn(std::string(kHats) + "/Button_unlock_random");

    // Paid and owned from the tap on; the flicker holds the ways out of the page.
    game::Save record = readRecord();
    // 1000 - 850 = 150, already saved although the flicker has only just begun.
    EXPECT_EQ(record.money, 150);
    // The draw is random, so the test reads the winner from the record and builds its later
    // expectations on it. Hat 0 is owned, which leaves 1 to 5 on this page.
    const int winner = record.currSkinPers;
    ASSERT_GE(winner, 1);
    ASSERT_LE(winner, 5) << "the draw searches the page on show";
    EXPECT_TRUE((*record.openSkinPers)[static_cast<std::size_t>(winner)]);
    for (const char* control :
         {"Tab_chars/Button_arrow_l", "Tab_chars/Button_arrow_r", "Tab_chars/Tab_trails", "Button_close"}) {
        EXPECT_FALSE(interactable(std::string("Shop_window/Shop/") + control)) << control;
    }
    EXPECT_FALSE(object(std::string(kHats) + "/listItem_1/Cell_char_" + std::to_string(winner) + "/Open")->activeSelf())
        << "the flicker has not landed yet";
    const auto unlocks = analytics.named("skin_unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(param(unlocks[0], "skin_type"), "hat");
    EXPECT_EQ(param(unlocks[0], "skin_name"), std::to_string(winner));
    EXPECT_EQ(param(unlocks[0], "unlock_type"), "random_900") << "the price of the next unlock";
    EXPECT_EQ(param(analytics.named("soft_currency").back(), "item_id"), "randomSkin");

    // Twenty draws 0.1 s apart, one highlight at a time; a tap on an owned cell meanwhile changes nothing.
    std::set<int> highlighted;
    // 90 frames are 1.5 of the 2 seconds the flicker takes, so the loop ends while it is still
    // running.
    for (int frame = 0; frame < 90; ++frame) {
        const std::set<int> lit = marked(kHats, "Cell_char_", "Selection");
        EXPECT_LE(lit.size(), 1u);
        // Collects the highlights over time; a single frame could not show that the flicker moves
        // between cells.
        highlighted.insert(lit.begin(), lit.end());
        if (frame == 30) {
            // The tap's own result does not matter. Had it been accepted, hat 0 would be worn at
            // the end instead of the winner.
            static_cast<void>(click(std::string(kHats) + "/listItem_1/Cell_char_0"));
        }
        engine->step();
    }
    EXPECT_GT(highlighted.size(), 1u) << "the flicker shows more than the winner";
    EXPECT_FALSE(interactable(kClose)) << "1.5 s in, the flicker still runs";
    // Brings the total to about 2.1 seconds, just past the twentieth draw.
    engine->runSeconds(0.6f);
    EXPECT_TRUE(interactable(kClose));
    EXPECT_TRUE(interactable(std::string(kHats) + "/Tab_trails"));
    EXPECT_EQ(marked(kHats, "Cell_char_", "Selection"), std::set<int>{winner});
    EXPECT_EQ(marked(kHats, "Cell_char_", "Open"), (std::set<int>{0, winner}));
    EXPECT_EQ(readRecord().currSkinPers, winner);
    EXPECT_EQ(text(std::string(kHats) + "/Button_unlock_random/txt_VALUE"), "900");
    const std::string hat = "Hat_" + std::to_string(winner);
    EXPECT_EQ(worn(kHeroHats), hat);
    // The shop's preview figure and the hero in the level wear separate copies of the hat, so both
    // are checked.
    EXPECT_EQ(worn("UI/Canvas/Shop_window/Shop/Preview/HatConteyner"), hat);

    // Another scene: the hero comes up in the hat.
    engine::SceneManager::loadScene("level_2");
    engine->runFrames(2);
    EXPECT_EQ(worn(kHeroHats), hat);
}

TEST_F(CosmeticShopTest, ADrawCutShortByATabSwitchKeepsThePurchaseAndFreesTheShop) {
    openLevel(1000);
    openShop();
    tapIn(std::string(kHats) + "/Button_unlock_random");
    // A quarter of the flicker's length: the draw has to be running still when the tab is
    // switched.
    engine->runSeconds(0.5f);
    ASSERT_FALSE(interactable(kClose));

    // The face tab's button stays live during the draw; leaving through it switches the hat tab off.
    tapIn(std::string(kHats) + "/Tab_faces");
    ASSERT_TRUE(shown("Shop_window/Shop/Tab_faces"));
    ASSERT_FALSE(shown(kHats));
    const game::Save record = readRecord();
    const int winner = record.currSkinPers;
    EXPECT_EQ(record.money, 150);
    EXPECT_TRUE((*record.openSkinPers)[static_cast<std::size_t>(winner)]);
    // The controls locked by the draw must be released although its normal end is never reached;
    // otherwise the player could not leave the shop.
    EXPECT_TRUE(interactable(kClose));
    EXPECT_TRUE(interactable(std::string(kHats) + "/Button_arrow_l"));
    EXPECT_TRUE(interactable(std::string(kHats) + "/Tab_trails"));

    // Back on the hat tab: the winner owned and selected, no stray highlight, and a new draw is possible.
    tapIn("Shop_window/Shop/Tab_faces/Tab_chars");
    ASSERT_TRUE(shown(kHats));
    EXPECT_EQ(marked(kHats, "Cell_char_", "Selection"), std::set<int>{winner});
    EXPECT_EQ(marked(kHats, "Cell_char_", "Open"), (std::set<int>{0, winner}));
    // Longer than the 1.5 seconds the interrupted draw had left, so anything still scheduled from
    // it would have happened by now.
    engine->runSeconds(3.0f);
    EXPECT_EQ(readRecord().money, 150) << "nothing more is taken when the cut draw's time runs out";

    tapIn(kClose);
    engine->runSeconds(1.0f);
    EXPECT_FALSE(shown("Shop_window"));
    EXPECT_FALSE(controller().pause);
}

TEST_F(CosmeticShopTest, TheLastLockedCellOfAPageIsBoughtAtOnceAndAFullPageSellsNothing) {
    openLevel(5000, {0, 1, 2, 3, 4});
    openShop();
    tapIn(std::string(kHats) + "/Button_unlock_random");
    EXPECT_TRUE(interactable(kClose)) << "one candidate: no flicker";
    // With hats 0 to 4 owned, cell 5 is the only one left to draw on this page.
    EXPECT_EQ(marked(kHats, "Cell_char_", "Selection"), std::set<int>{5});
    EXPECT_EQ(readRecord().currSkinPers, 5);
    // Five hats owned make the price 850 + 4 * 50 = 1050.
    EXPECT_EQ(readRecord().money, 5000 - 1050);

    // Page 1 is full now: the unlock takes nothing while it is shown.
    tapIn(std::string(kHats) + "/Button_unlock_random");
    engine->runSeconds(2.5f);
    EXPECT_EQ(readRecord().money, 5000 - 1050);
    EXPECT_EQ(analytics.named("skin_unlock").size(), 1u);
}

TEST_F(CosmeticShopTest, PagesSlideWithTheDotsAndTheThirdPageDrawsFromTheSecond) {
    openLevel(5000);
    openShop();
    // The pages form a ring, so going left from the first leads to the third, and going right from
    // there leads back to the first.
    tapIn(std::string(kHats) + "/Button_arrow_l"); // 1 -> 3
    engine->runSeconds(0.5f);
    EXPECT_TRUE(shown(std::string(kHats) + "/listItem_3"));
    EXPECT_FALSE(shown(std::string(kHats) + "/listItem_1"));
    EXPECT_TRUE(shown(std::string(kHats) + "/Dot3_enable"));
    EXPECT_FALSE(shown(std::string(kHats) + "/Dot1_enable"));
    EXPECT_TRUE(shown(std::string(kHats) + "/Dot1_disable"));

    tapIn(std::string(kHats) + "/Button_unlock_random");
    engine->runSeconds(2.5f);
    const int winner = readRecord().currSkinPers;
    // The third page has no draw of its own: the unlock picks from the second page, ids 6 to 11,
    // while the third stays on show.
    EXPECT_GE(winner, 6);
    EXPECT_LE(winner, 11);

    tapIn(std::string(kHats) + "/Button_arrow_r"); // 3 -> 1
    engine->runSeconds(0.5f);
    EXPECT_TRUE(shown(std::string(kHats) + "/listItem_1"));
    EXPECT_TRUE(shown(std::string(kHats) + "/Dot1_enable"));
    // A locked cell cannot be worn; an owned one can.
    tapIn(std::string(kHats) + "/listItem_1/Cell_char_3");
    // Hat 3 is still locked, since the draw came from the second page, so tapping it must leave
    // the winner on.
    EXPECT_EQ(readRecord().currSkinPers, winner);
    // Cleared here so that the single use event counted below can only come from the tap on the
    // owned hat.
    analytics.clear();
    tapIn(std::string(kHats) + "/listItem_1/Cell_char_0");
    EXPECT_EQ(readRecord().currSkinPers, 0);
    EXPECT_EQ(worn(kHeroHats), "Hat_0");
    ASSERT_EQ(analytics.named("skin_use").size(), 1u);
    EXPECT_EQ(param(analytics.named("skin_use")[0], "skin_name"), "Hat_0");
}

TEST_F(CosmeticShopTest, TheRifleTabReportsItsPreviewAndARifleBoughtIsCarried) {
    openLevel(1000);
    openShop();
    analytics.clear();
    tapIn(std::string(kHats) + "/Tab_trails");
    ASSERT_EQ(analytics.named("skin_use").size(), 1u) << "opening the rifle tab reports the rifle shown";
    EXPECT_EQ(param(analytics.named("skin_use")[0], "skin_type"), "rifle");
    // The event carries the name of the preview's instance, with the "(Clone)" ending, unlike the
    // plain name checked on the hero below.
    EXPECT_EQ(param(analytics.named("skin_use")[0], "skin_name"), "Riffle_0(Clone)");

    tapIn(std::string(kRifles) + "/Button_unlock_random");
    EXPECT_FALSE(interactable(std::string(kRifles) + "/Tab_chars"));
    engine->runSeconds(2.5f);
    const game::Save record = readRecord();
    // The first rifle bought costs 900, which leaves 100, and the next one then costs 1000. The
    // unlock event already carries that next price.
    EXPECT_EQ(record.money, 100);
    const int winner = record.currSkinRiffle;
    EXPECT_TRUE((*record.openSkinRiffle)[static_cast<std::size_t>(winner)]);
    EXPECT_EQ(worn(kHeroRifle), "Riffle_" + std::to_string(winner));
    EXPECT_EQ(text(std::string(kRifles) + "/Button_unlock_random/txt_VALUE"), "1000");
    const auto unlocks = analytics.named("skin_unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(param(unlocks[0], "skin_type"), "rifle");
    EXPECT_EQ(param(unlocks[0], "unlock_type"), "random_1000");
    EXPECT_EQ(param(analytics.named("soft_currency").back(), "item_id"), "randomRifle");
    EXPECT_TRUE(interactable(std::string(kRifles) + "/Tab_chars"));
}

TEST_F(CosmeticShopTest, TheWantedPosterShowsTheHatTheTargetWears) {
    openLevel(0);
    // Gives the level two frames to choose its target and dress both the target and the poster.
    engine->runFrames(2);
    const game::Human* target =
        controller().TargetObj() ? controller().TargetObj()->getComponent<game::Human>() : nullptr;
    ASSERT_NE(target, nullptr);
    const engine::GameObject* poster = engine::ui::findByPath("HatConteiner");
    ASSERT_NE(poster, nullptr);
    std::vector<std::string> shownHats;
    for (const engine::Transform* child : poster->transform().children()) {
        if (child->gameObject().activeSelf()) {
            shownHats.push_back(child->gameObject().name());
        }
    }
    // The holder carries a child for each hat it can show, with just one switched on; none or
    // several would make the poster useless as a clue.
    ASSERT_EQ(shownHats.size(), 1u);
    std::vector<std::string> targetHats;
    const engine::GameObject* hats = target->hatObj.get();
    ASSERT_NE(hats, nullptr);
    for (const engine::Transform* child : hats->transform().children()) {
        if (child->gameObject().activeSelf()) {
            targetHats.push_back(child->gameObject().name());
        }
    }
    // Comparing whole lists also requires that the target itself has exactly one active hat, and
    // that it is the one on the poster.
    EXPECT_EQ(shownHats, targetHats);
}

} // namespace
