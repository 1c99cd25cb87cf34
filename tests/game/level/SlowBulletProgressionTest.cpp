/*
 * Checks when the curved-bullet offer appears at level start, as a popup that pauses the game or
 * as a button only, and what the player's answer leads to. The offer tests write a save and then
 * load a level, because the choice is made from the record during the load. Results are read from
 * the widgets, the pause flag, the active scene and the save. The last two tests cover how a
 * queued entry or a number becomes a scene name.
 */
#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "game/level/SlowBulletLevelSetting.h"
#include "game/level/StaticSetting.h"

#include "support/CurvedBulletFixture.h"

#include <gtest/gtest.h>

namespace {

using sagebrush::test::CurvedBulletFixture;

class SlowBulletOfferTest : public CurvedBulletFixture {
protected:
    // Clicks need the full path down to a button, while shown() below takes just the object's
    // name.
    static constexpr const char* kPopup = "UI/Canvas/Popup_SlowBullet";

    [[nodiscard]] bool popupShown() const { return shown("Popup_SlowBullet"); }
    [[nodiscard]] bool buttonShown() const { return shown("Button_challenges"); }
};

TEST_F(SlowBulletOfferTest, AFreshRecordPastLevelFourQueuesThreeLevelsAndOpensTheBigOffer) {
    game::Save fresh;
    fresh.currLevel = 5;
    write(fresh);
    load("level_5");
    EXPECT_TRUE(controller->pause);
    EXPECT_TRUE(popupShown());
    EXPECT_FALSE(buttonShown());
    const game::Save file = saved();
    // An assertion, since the lines after it dereference the optional list.
    ASSERT_TRUE(file.SlowBulletSaveData);
    ASSERT_EQ(file.SlowBulletSaveData->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const game::SlowBulletDescription& entry = (*file.SlowBulletSaveData)[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.CurrLevel, i + 1);
        EXPECT_EQ(entry.OpenLevel, 0);
        EXPECT_EQ(entry.NameScreen.value_or(""), "curve_" + std::to_string(i + 1)) << "queued with its scene name";
    }
    // The counter stands one past the last queued level, so the next one to be queued is 4.
    EXPECT_EQ(file.CurrentSlowBulletLevel, 4);
}

TEST_F(SlowBulletOfferTest, LevelsUpToFourOfferNothing) {
    game::Save fresh;
    fresh.currLevel = 4;
    write(fresh);
    load("level_waves");
    EXPECT_FALSE(controller->pause);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(buttonShown());
    // The record holds a list even when nothing is offered: empty, not absent.
    EXPECT_TRUE(saved().SlowBulletSaveData->empty());
}

TEST_F(SlowBulletOfferTest, LaterBringsTheButtonAndTheCountdownOfFourWins) {
    game::Save fresh;
    fresh.currLevel = 5;
    write(fresh);
    load("level_5");
    ASSERT_TRUE(popupShown());
    engine->runSeconds(0.5f);
    ASSERT_TRUE(engine::ui::click(std::string(kPopup) + "/Window/Button_later"));
    // A second tap on either button does nothing: only the first answer counts.
    static_cast<void>(engine::ui::click(std::string(kPopup) + "/Window/Button_try_now"));
    engine->runSeconds(0.5f);
    EXPECT_FALSE(popupShown()) << "gone after its out clip";
    EXPECT_FALSE(controller->pause);
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(saved().PlayPopUpSlowBulletNew, 4);
    // Had the second tap counted, curve_1 would be loading by now. Staying in level_5 proves that
    // it was ignored.
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_5");
}

// Before any curved level was started: the countdown of a decline shows the button; run out, the big offer returns.
TEST_F(SlowBulletOfferTest, TheDeclineCountdownDecidesBetweenButtonAndBigOffer) {
    struct Case {
        int countdown;
        bool big;
    };
    // 1 and 0 are the two sides of the edge: with one win left the player still gets only the
    // button, and at 0 the popup returns and pauses the game.
    for (const Case c : {Case{3, false}, Case{1, false}, Case{0, true}}) {
        game::Save save = record(8);
        save.FirstCurveBulletStart = false;
        save.PlayPopUpSlowBulletNew = c.countdown;
        write(save);
        load("level_8");
        EXPECT_EQ(popupShown(), c.big) << c.countdown;
        EXPECT_EQ(buttonShown(), !c.big) << c.countdown;
        EXPECT_EQ(controller->pause, c.big) << c.countdown;
    }
}

TEST_F(SlowBulletOfferTest, AfterTenWinsTheBigOfferReturnsOnceTheHeadIsOpen) {
    struct Case {
        int level;
        int sinceBig;
        bool big;
    };
    // The queued entry {4, 17} opens at level 17, and ten wins must have passed since the last big
    // offer. The first case meets both conditions; the others each miss one by a single step,
    // level 16 or 9 wins.
    for (const Case c : {Case{17, 10, true}, Case{16, 10, false}, Case{17, 9, false}}) {
        write(record(c.level, {{4, 17}}));
        game::Save save = record(c.level, {{4, 17}});
        save.ShowPopapBigLater = c.sinceBig;
        write(save);
        load("level_" + std::to_string(c.level));
        EXPECT_EQ(popupShown(), c.big) << c.level << " " << c.sinceBig;
        EXPECT_EQ(buttonShown(), !c.big) << c.level << " " << c.sinceBig;
        // Showing the big offer starts the count again from 0; the button leaves it as it was.
        EXPECT_EQ(controller->GetSave().ShowPopapBigLater, c.big ? 0 : c.sinceBig);
    }
}

TEST_F(SlowBulletOfferTest, AnEmptyQueueOffersNothingAndTheLevelPlays) {
    game::Save save = record(9, {});
    save.FirstCurveBulletStart = true;
    // 20 is well past the ten wins required, so only the empty queue can be holding the offer
    // back.
    save.ShowPopapBigLater = 20;
    write(save);
    load("level_9");
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(buttonShown());
    EXPECT_FALSE(controller->pause);
    // Called directly because no button is on screen to click. With an empty queue it has to
    // return without loading anything.
    controller->PopupSlowBullerTryNow();
    engine->runFrames(2);
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_9") << "nothing to load";
}

TEST_F(SlowBulletOfferTest, TryNowLoadsTheHeadsSceneOnce) {
    game::Save fresh;
    fresh.currLevel = 7;
    write(fresh);
    load("level_7");
    ASSERT_TRUE(popupShown());
    ASSERT_TRUE(engine::ui::click(std::string(kPopup) + "/Window/Button_try_now"));
    engine->runFrames(3);
    EXPECT_EQ(engine::SceneManager::activeScene().name, "curve_1");
    // The load brought in another scene with its own controller, so it is fetched afresh from the
    // static reference.
    const game::GameController* curve = game::GameController::gameController.get();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->gameType, game::GameController::GameTypes::SlowBullet);
    EXPECT_TRUE(saved().FirstCurveBulletStart) << "a started curved level switches the first offer off";
}

// Names from the record are trusted only when the level list holds them; otherwise the list decides by number.
TEST_F(SlowBulletOfferTest, AQueuedNameOutsideTheListPlaysTheListsSceneForItsNumber) {
    struct Case {
        int number;
        const char* name;
        const char* plays;
    };
    // level_1 is a real scene but not in the curved list, so number 3 decides and gives curve_3.
    // Number -4 falls back to the first entry. With curve_9 the name is in the list, so the number
    // 400 does not matter.
    for (const Case c : {Case{2, "../../level_1", "curve_2"}, Case{3, "level_1", "curve_3"}, Case{2, "", "curve_2"},
                         Case{-4, "nowhere", "curve_1"}, Case{400, "curve_9", "curve_9"}}) {
        game::SlowBulletDescription entry(c.number, 0, c.name);
        EXPECT_EQ(game::GameController::SlowBulletSceneFor(entry), c.plays) << c.number << " " << c.name;
    }
}

TEST_F(SlowBulletOfferTest, TheLevelListWrapsPastElevenAndFallsBackOutsideItsBounds) {
    game::SlowBulletLevelSetting* list = game::SlowBulletLevelSetting::Live();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->AllLevel.size(), 12u);
    struct Case {
        int curr;
        int max;
        const char* name;
    };
    // The number is an index from 0, reduced by max while it is above max: 12 and 23 both become
    // 1, which is curve_2, and 22 becomes 11, which is curve_12. Negative numbers, a max of 0 or
    // less, and 30 with max 40, which is past the 12 entries, give the first entry.
    for (const Case c : {Case{0, 11, "curve_1"}, Case{11, 11, "curve_12"}, Case{12, 11, "curve_2"},
                         Case{22, 11, "curve_12"}, Case{23, 11, "curve_2"}, Case{-3, 11, "curve_1"},
                         Case{5, 0, "curve_1"}, Case{5, -7, "curve_1"}, Case{30, 40, "curve_1"}}) {
        EXPECT_EQ(list->GetCurrLevel(c.curr, c.max), c.name) << c.curr << " " << c.max;
    }
    // The live list is edited in place below, so its contents are copied here and put back before
    // the last lookup.
    const std::vector<std::string> all = list->AllLevel;
    list->AllLevel.resize(3); // a list shorter than the loop
    EXPECT_EQ(list->GetCurrLevel(7, 11), "curve_1");
    list->AllLevel.clear();
    EXPECT_EQ(list->GetCurrLevel(1, 11), "");
    list->AllLevel = all;
    EXPECT_EQ(game::StaticSetting::GetSlowBulletLevelName(12), "curve_2");
}

} // namespace
