/*
 * Loads bundled level scenes and reads the screen back through its canvas paths: labels and button
 * visibility at start-up, the canvas scaler's match value, the animated money label and the
 * presence of named windows. The first and third tests write a save record before load(), because
 * the labels are checked against that record. Time moves only through the engine's frame calls, so
 * the label checks depend on exact frame counts.
 */
#include "LevelScreenFixture.h"

#include "engine/Platform.h"
#include "engine/ui/CanvasScaler.h"

#include <string>

namespace {

using sagebrush::test::LevelScreenFixture;

class LevelScreenTest : public LevelScreenFixture {};

TEST_F(LevelScreenTest, StartUpFillsTheLabelsAndHidesWhatTheLevelDoesNotOffer) {
    struct Case {
        int level;
        bool shopShown;
    };
    // Levels 3 and 4 sit on either side of the shop button's threshold, and the record is
    // rewritten before each load.
    for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}}) {
        writeRecord(c.level, 275);
        load("level_1");
        EXPECT_EQ(text("WANTED_window/Contract_text"),
                  "<color=#A68463>CONTRACT </color><color=#FF7062>" + std::to_string(c.level) + "</color>");
        EXPECT_EQ(text("MONEY_count/Money_count_Text"), "275");
        EXPECT_EQ(shown("Button_shop"), c.shopShown) << "level " << c.level;
        EXPECT_FALSE(shown("Button_arcade")) << "only curved-bullet levels keep the arcade button";
        EXPECT_FALSE(shown("VICTORY_window"));
        EXPECT_FALSE(shown("LOSE_window"));
        EXPECT_FALSE(shown("LOSE_escape_window"));
    }
}

TEST_F(LevelScreenTest, TheCanvasMatchesHeightOnlyOnScreensWiderThanNineBySixteen) {
    struct Case {
        int width;
        int height;
        float match;
    };
    // The widths are 0.5625, 0.6 and 0.45 of the heights. Exactly 9:16 still matches width (0);
    // only the wider 0.6 switches to height (1).
    for (const Case c : {Case{1080, 1920, 0.0f}, Case{1080, 1800, 1.0f}, Case{720, 1600, 0.0f}}) {
        engine::Platform::current().setScreenSize(c.width, c.height);
        load("level_1");
        const engine::CanvasScaler* scaler = engine::ui::findByPath(kCanvas)->getComponent<engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match) << c.width << " x " << c.height;
    }
    // A screen that settles late is picked up a second later.
    engine::Platform::current().setScreenSize(1080, 1920);
    load("level_1");
    // 1200 / 1920 is 0.625, wider than 9:16, so the match must go from 0 to 1 with no reload.
    engine::Platform::current().setScreenSize(1200, 1920);
    engine->runSeconds(1.1f);
    EXPECT_FLOAT_EQ(engine::ui::findByPath(kCanvas)->getComponent<engine::CanvasScaler>()->matchWidthOrHeight(), 1.0f);
}

TEST_F(LevelScreenTest, TheMoneyLabelCountsASpendAndAGiftOverSixtyFrames) {
    writeRecord(4, 600);
    load("level_1");
    controller().moneySpend(120, "shop", "hat_1");
    EXPECT_EQ(controller().Money(), 480);
    EXPECT_EQ(text("MONEY_count/Money_count_Text"), "600") << "the label walks from the old balance";
    // The balance drops at once while the label moves 120 over 60 frames, 2 a frame: 600 - 30 * 2
    // = 540. The 31 frames that follow leave one spare for the end.
    engine->runFrames(30);
    EXPECT_EQ(text("MONEY_count/Money_count_Text"), "540");
    engine->runFrames(31);
    EXPECT_EQ(text("MONEY_count/Money_count_Text"), "480");

    // The gift call animates only the label. It starts at 480 - 300 = 180 and climbs 5 a frame, so
    // 30 frames give 180 + 150 = 330.
    screen().setMoneyGiftAds(300);
    engine->runFrames(30);
    EXPECT_EQ(text("MONEY_count/Money_count_Text"), "330") << "a gift counts up to the balance already raised";
    engine->runFrames(31);
    EXPECT_EQ(text("MONEY_count/Money_count_Text"), "480");
}

TEST_F(LevelScreenTest, EveryBundledLevelCarriesTheWindowsUnderTheirNames) {
    for (const char* scene : {"level_1", "level_2", "level_3"}) {
        load(scene);
        for (const char* path :
             {"VICTORY_window/CLAIM_NO_AD_Button", "VICTORY_window/CLAIM_AD_Button/X_Text",
              "VICTORY_window/Levels_bar/Bullets_yellow", "VICTORY_window/Rewards/reward/Reward_Text",
              "VICTORY_window/Rewards/headShot/Headshot_Text", "VICTORY_window/Header/Level_num_Text",
              "LOSE_window/CONTINUE_AD_Button", "LOSE_escape_window/CONTINUE_AD_Button", "SkipLevel/Text",
              "RELOAD_Button", "Restart_window/Yes"}) {
            // These windows are closed after a load, so the lookup has to find inactive objects
            // too; a null here means a path was renamed or moved.
            EXPECT_NE(object(path), nullptr) << scene << ": " << path;
        }
        // The screen's own references must point at the same objects that the paths find.
        EXPECT_EQ(screen().winWindows.get(), object("VICTORY_window")) << scene;
        EXPECT_EQ(screen().loseWindowsEscape.get(), object("LOSE_escape_window")) << scene;
    }
}

} // namespace
