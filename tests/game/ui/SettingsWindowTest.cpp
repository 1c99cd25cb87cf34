/*
 * Taps through the settings window, the rating window and the free-money button, comparing what
 * the screen shows with what the save file holds. Taps mostly go through tapIn(), which runs one
 * frame so that the reaction is visible to the next check. The record is read back from disk, so a
 * change kept only in memory fails the test. The rating and free-money tests first have to bring
 * about their condition: a won level or a loaded ad.
 */
#include "LevelScreenFixture.h"

#include "engine/audio/AudioListener.h"
#include "game/level/EntitiesLocator.h"
#include "game/services/MaxAds.h"

#include <string>
#include <vector>

namespace {

using sagebrush::test::LevelScreenFixture;

class SettingsWindowTest : public LevelScreenFixture {
protected:
    // Fails with the click's own description when the path is missing or covered, then steps one
    // frame. Not suited to two presses that must land in the same frame.
    void tapIn(std::string_view path) {
        const engine::ui::ClickResult press = click(path);
        ASSERT_TRUE(press) << path << ": " << press.describe();
        engine->step();
    }
};

TEST_F(SettingsWindowTest, TheSwitchesShowTheirStateAfterEveryTapAndTheRecordKeepsIt) {
    // Built by hand because writeRecord() sets no vibration flag, and the switches must be seen
    // drawing an off state at start.
    game::Save record;
    record.currLevel = 2;
    record.vibroEnable = false;
    ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
    load("level_1");
    tapIn("OPTIONS_Button");
    ASSERT_TRUE(shown("Settings_window"));
    EXPECT_TRUE(controller().pause);
    EXPECT_TRUE(shown("Settings_window/SOUND_Btn/On"));
    EXPECT_FALSE(shown("Settings_window/VIBRO_Btn/On")) << "the look drawn from the record";
    EXPECT_TRUE(shown("Settings_window/VIBRO_Btn/Off"));

    struct Step {
        const char* button;
        bool music;
        bool vibro;
    };
    // Starts from sound on and vibration off. Each row holds both flags after its tap, so a switch
    // that disturbs the other one is caught, and the four taps end where they began.
    for (const Step& step : {Step{"SOUND_Btn", false, false}, Step{"VIBRO_Btn", false, true},
                             Step{"SOUND_Btn", true, true}, Step{"VIBRO_Btn", true, false}}) {
        tapIn(std::string("Settings_window/") + step.button);
        const game::Save saved = readRecord();
        EXPECT_EQ(saved.musucEnable, step.music) << step.button;
        EXPECT_EQ(saved.vibroEnable, step.vibro) << step.button;
        EXPECT_EQ(shown("Settings_window/SOUND_Btn/On"), step.music);
        EXPECT_EQ(shown("Settings_window/SOUND_Btn/Off"), !step.music);
        EXPECT_EQ(shown("Settings_window/VIBRO_Btn/On"), step.vibro);
        EXPECT_EQ(shown("Settings_window/VIBRO_Btn/Off"), !step.vibro);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), step.music ? 1.0f : 0.0f);
    }

    tapIn("Settings_window/Privacy_Button");
    tapIn("Settings_window/Terms_Button");
    const std::vector<std::string>& urls = engine->platform().openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    // Both buttons open the same page and differ only in the fragment; the list keeps the order of
    // the taps.
    EXPECT_EQ(urls[0], screen().policyPage + "#privacy");
    EXPECT_EQ(urls[1], screen().policyPage + "#terms");

    tapIn("Settings_window/Button_close");
    EXPECT_FALSE(shown("Settings_window"));
    EXPECT_FALSE(controller().pause);
}

TEST_F(SettingsWindowTest, TheRateWindowLightsTheStarsTappedAndAnswersOncePerPress) {
    // A fresh record is written for each pass, so the answer stored by the first pass cannot
    // suppress the window in the second.
    for (const bool rate : {true, false}) {
        SCOPED_TRACE(rate ? "rated" : "closed");
        writeRecord(20, 0); // winning it makes level 21, where the window is asked first
        load("level_1");
        winAndWaitForWindow();
        // Drops the events of the win itself and of the previous pass, so the count of rate_us
        // below covers one window only.
        analytics.clear();
        controller().winBtn();
        ASSERT_TRUE(runUntil([] { return shown("Rate_window"); }, 5.0f)) << "the rule offers the window";
        EXPECT_FALSE(shown("VICTORY_window"));
        // The next level is recognised by a changed scene handle, which does not depend on which
        // scene file it uses.
        const int scene = engine::SceneManager::activeScene().handle;

        tapIn("Rate_window/Window/Star_buttons/Star_button_4");
        // Tapping 3 after 4 has to lower the rating: stars 1 to 3 stay lit and 4 goes out.
        tapIn("Rate_window/Window/Star_buttons/Star_button_3");
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(shown("Rate_window/Window/Star_buttons/Star_" + std::to_string(n)), n <= 3) << n;
        }
        const std::string answer = rate ? "Rate_window/Window/RATE_Button" : "Rate_window/Window/Button_close";
        ASSERT_TRUE(click(answer));
        // The result is ignored because the press may be refused; what counts is that only one
        // answer is reported.
        static_cast<void>(click(answer)); // a second press before the next level comes up
        ASSERT_TRUE(runUntil([scene] { return engine::SceneManager::activeScene().handle != scene; }, 3.0f));
        engine->runFrames(2);

        const auto answers = analytics.named("rate_us");
        ASSERT_EQ(answers.size(), 1u);
        // Closing reports 0 even though three stars were lit, so the selection counts only when it
        // is sent with the rate button.
        EXPECT_EQ(param(answers[0], "rate_result"), rate ? "3" : "0");
        EXPECT_TRUE(engine->platform().openedUrls().empty()) << "three stars do not open the store page";
        const game::Save saved = readRecord();
        EXPECT_EQ(saved.doNotShowStar, rate);
        EXPECT_EQ(saved.closeStar, !rate);
        EXPECT_EQ(controller().CurrLevel(), 21);
    }
}

TEST_F(SettingsWindowTest, FreeMoneyArrivesOnceAfterTheAd) {
    writeRecord(4, 100);
    load("level_1");
    ASSERT_TRUE(shown("Button_free_money"));
    // The tap needs a loaded rewarded ad, so the test waits for one first.
    ASSERT_TRUE(runUntil(
        [] {
            const game::MaxAds* ads = game::EntitiesLocator::Instance().maxAds.get();
            return ads != nullptr && ads->getIsLoadRevard();
        },
        5.0f))
        << "a rewarded ad loads";
    tapIn("Button_free_money");
    // The gift is 300, so 100 becomes 400. The file is polled apart from the label, which reaches
    // the amount later through its count.
    ASSERT_TRUE(runUntil([this] { return readRecord().money == 400; }, 3.0f)) << "the reward is in the file";
    ASSERT_TRUE(runUntil([] { return text("MONEY_count/Money_count_Text") == "400"; }, 3.0f))
        << "the label counts up to " << text("MONEY_count/Money_count_Text");
    // A further second gives a repeated reward time to show; it would bring the file to 700.
    engine->runSeconds(1.0f);
    EXPECT_EQ(readRecord().money, 400) << "one reward per ad";
}

} // namespace
