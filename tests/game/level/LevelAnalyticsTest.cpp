/*
 * Checks the analytics events that the level controller sends: their names, their fields in order
 * and the text form of their values. Some events come from the frame loop and others are sent by
 * calling the controller directly after the level state has been arranged. A recording service
 * keeps what arrives, and the tests search it by event name. The last test makes that service fail
 * and checks that the game carries on.
 */
#include "LevelFixture.h"

#include "engine/SceneManager.h"

namespace {

using game::GameController;
using sagebrush::test::LevelFixture;
using sagebrush::test::RecordingAnalytics;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Adds nothing to the fixture; it keeps these tests in a suite of their own.
class LevelAnalyticsTest : public LevelFixture {};

TEST_F(LevelAnalyticsTest, FirstFrameSendsTechnicalStart) {
    makeLevel();
    engine->step();
    const auto technical = analytics.named("technical");
    ASSERT_EQ(technical.size(), 1u);
    // The fields are compared as a list of pairs, so a changed order fails as well as a changed
    // value.
    EXPECT_EQ(RecordingAnalytics::texts(technical[0]), (Pairs{{"step_name", "1_startLevel"}, {"first_start", "1"}}));
}

TEST_F(LevelAnalyticsTest, LevelStartCarriesTheCommonFieldsInOrder) {
    // Loads a bundled scene instead of building one in code, because the level name sent with the
    // event is the name of the scene.
    engine::SceneManager::loadScene("level_1");
    GameController* controller = GameController::gameController.get();
    ASSERT_NE(controller, nullptr);
    engine->step();
    controller->SendEventLevelStart();
    const auto start = analytics.named("level_start");
    // Exactly one: the frame before has not sent this event by itself, so the explicit call is its
    // single source.
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(RecordingAnalytics::texts(start[0]), (Pairs{{"level_number", "1"},
                                                          {"level_name", "level_1"},
                                                          {"level_type", "normal"},
                                                          {"level_count", "1"},
                                                          {"level_loop", "1"}}));
}

TEST_F(LevelAnalyticsTest, RestartAfterContinuesReportsKillAndProgress) {
    GameController& controller = makeLevel();
    game::Human* bandits[4] = {&addHuman("b1", Kind::idleShot), &addHuman("b2", Kind::idleShot),
                               &addHuman("b3", Kind::idleShot), &addHuman("b4", Kind::idleShot)};
    engine->runFrames(2);
    controller.CurrLevel(7);
    // The two continues come back as the eighth field of the finish event.
    controller.ContinueThisLevel(2);
    // Three of the four bandits die, which gives the progress of 75 percent expected below.
    for (int i = 0; i < 3; ++i) {
        kill(*bandits[i]);
    }
    // The dead hero is what turns the result into "lose_kill"; no civilian and no win is involved.
    hero->SetDead(true);
    controller.SendEventLevelFinishRestart();
    const auto finish = analytics.named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    const Pairs texts = RecordingAnalytics::texts(finish[0]);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0], (std::pair<std::string, std::string>{"level_number", "7"}));
    EXPECT_EQ(texts[2], (std::pair<std::string, std::string>{"result", "lose_kill"}));
    EXPECT_EQ(texts[6], (std::pair<std::string, std::string>{"progress", "75"}));
    EXPECT_EQ(texts[7], (std::pair<std::string, std::string>{"continue", "2"}));
}

TEST_F(LevelAnalyticsTest, WinFinishReportsTheLevelJustWon) {
    GameController& controller = makeLevel();
    engine->step();
    // The finish event steps back by one: 8 is stored, 7 is reported.
    controller.CurrLevel(8); // the win has already raised it
    controller.SendEventLevelFinishWin();
    // The technical event takes its number from the caller as it stands, without that step back.
    controller.SendEventTechnicalEnd(7);
    const auto finish = analytics.named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(*finish[0].text("level_number"), "7");
    EXPECT_EQ(*finish[0].text("result"), "win");
    // No opponent was added, so 100 comes with the win itself and not from a count of kills.
    EXPECT_EQ(*finish[0].text("progress"), "100");
    // The last technical event is taken because the first frame has already sent one for the level
    // start.
    EXPECT_EQ(*analytics.named("technical").back().text("step_name"), "7_endLevel");
}

TEST(LevelAnalyticsFields, TimeRoundsHalfToEvenAndNamesLoseTheirMarks) {
    // 12.5 and 13.5 are exact ties and go to the even neighbour, 12 and 14. Rounding halves up
    // would give 13 for the first and 1 for 0.5.
    EXPECT_EQ(GameController::roundHalfToEven(12.5), 12);
    EXPECT_EQ(GameController::roundHalfToEven(13.5), 14);
    EXPECT_EQ(GameController::roundHalfToEven(12.4999), 12);
    EXPECT_EQ(GameController::roundHalfToEven(0.5), 0);
    EXPECT_EQ(GameController::removeAll(GameController::removeAll("level_12(b)", "(b)"), "(boss)"), "level_12");
    // "(b)" goes first, so "(boss)" written around it still reads as a whole afterwards.
    EXPECT_EQ(GameController::removeAll(GameController::removeAll("level_5(bo(b)ss)", "(b)"), "(boss)"), "level_5");
}

TEST_F(LevelAnalyticsTest, BareEventAndTypedValuesGoOutAsText) {
    GameController& controller = makeLevel();
    controller.SendEvent("bare_event");
    // The integer is spelled as a 64-bit value so that it picks that kind of parameter; the three
    // values cover whole number, fraction and text.
    controller.SendEvent("typed", {{"int", std::int64_t{-5}}, {"double", 0.25}, {"text", std::string("x")}});
    ASSERT_EQ(analytics.named("bare_event").size(), 1u);
    EXPECT_TRUE(analytics.named("bare_event")[0].parameters.empty());
    EXPECT_EQ(RecordingAnalytics::texts(analytics.named("typed")[0]),
              (Pairs{{"int", "-5"}, {"double", "0.25"}, {"text", "x"}}));
    controller.SendEventSoftCurrency("buy", "hat_3", -40);
    // A spend of -40 goes out as 40: the amount loses its sign.
    EXPECT_EQ(*analytics.named("soft_currency")[0].text("value"), "40");
}

TEST_F(LevelAnalyticsTest, AFailingServiceNeverReachesTheLoop) {
    // Set before the level exists, so the events of the very first frame already fail.
    analytics.failWith("analytics backend down");
    GameController& controller = makeLevel();
    EXPECT_NO_THROW(engine->runFrames(3));
    EXPECT_NO_THROW(controller.SendEvent("bare"));
    // The failure is not swallowed in silence: its message has to reach the log as an error.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "analytics backend down"));
    analytics.recover();
    controller.SendEventLevelStart();
    // After the service recovers, the same controller sends again; an earlier failure does not
    // switch analytics off.
    EXPECT_EQ(analytics.named("level_start").size(), 1u);
}

} // namespace
