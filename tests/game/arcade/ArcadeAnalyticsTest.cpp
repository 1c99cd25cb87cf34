/*
 * Checks which parameters analytics events carry, by sending them through StaticSetting and
 * reading them back from the fixture's recorder. The tests differ in whether the arcade scene is
 * running, since its controller supplies the shared values. Parameters are compared as an ordered
 * list of texts, so a changed order fails as surely as a changed value.
 */
#include "ArcadeFixture.h"

#include "game/level/StaticSetting.h"

namespace sagebrush::test {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

class ArcadeAnalyticsTest : public ArcadeFixture {};

// With no controller alive an event carries only its own parameters.
TEST_F(ArcadeAnalyticsTest, WithoutALiveRecordOnlyTheCallersParameters) {
    game::StaticSetting::SendEvent("plain", {{"a", std::string("1")}});
    // Stops the test before the index below could run past an empty list.
    ASSERT_EQ(analytics.named("plain").size(), 1u);
    EXPECT_EQ(RecordingAnalytics::texts(analytics.named("plain")[0]), (Texts{{"a", "1"}}));
}

// In the arcade, the common parameters come from its copy of the shooting record.
TEST_F(ArcadeAnalyticsTest, ArcadeEventsCarryTheCommonParameters) {
    // The record has to be on disk before enterArcade, because the arcade takes its values while
    // loading.
    writeMain([](game::Save& record) {
        record.money = 1200;
        record.levelCountForAds = 9;
    });
    // On a first visit the money rule would turn 1200 into 2400 and change the expected
    // soft_balance.
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    enterArcade();
    game::StaticSetting::SendAdsEvent("video_ads_watch", "rewarded", "arcade_cart", "watched");
    ASSERT_EQ(analytics.named("video_ads_watch").size(), 1u);
    EXPECT_EQ(RecordingAnalytics::texts(analytics.named("video_ads_watch")[0]), (Texts{{"ad_type", "rewarded"},
                                                                                       {"placement", "arcade_cart"},
                                                                                       {"result", "watched"},
                                                                                       {"connection", "1"},
                                                                                       {"level_count", "9"},
                                                                                       {"soft_balance", "1200"},
                                                                                       {"payer", "0"}}));

    game::StaticSetting::SendAdsEventInter("video_ads_watch", "arcade_interstitial", "canceled", 12, 30);
    // Both calls use the same event name, so this one is the second entry.
    const auto inter = RecordingAnalytics::texts(analytics.named("video_ads_watch")[1]);
    // The caller's 12 goes out as level_number 11, and its 30 is sent as level_count in place of
    // the record's 9.
    EXPECT_EQ(inter, (Texts{{"ad_type", "interstitial"},
                            {"placement", "arcade_interstitial"},
                            {"result", "canceled"},
                            {"connection", "1"},
                            {"level_number", "11"},
                            {"level_name", "level_arcade"},
                            {"level_count", "30"},
                            {"level_loop", "1"},
                            {"level_type", "acrade"},
                            {"soft_balance", "1200"},
                            {"payer", "0"}}));
}

// "arcade_step" goes out with typed values and nothing added.
TEST_F(ArcadeAnalyticsTest, ArcadeStepIsTyped) {
    // A live controller makes the common parameters available, so their absence below shows that
    // this event leaves them out.
    enterArcade();
    game::StaticSetting::SendArcadeStep(3, "build_mill", 7);
    ASSERT_EQ(analytics.named("arcade_step").size(), 1u);
    const sdk::AnalyticsEvent event = analytics.named("arcade_step")[0];
    EXPECT_EQ(RecordingAnalytics::texts(event), (Texts{{"step", "3"}, {"step_name", "build_mill"}, {"level", "7"}}));
    ASSERT_EQ(event.parameters.size(), 3u);
    // The text form above reads "3" for a number and a string alike, so the stored type is checked
    // separately. Only step and level are tested, as step_name is text.
    EXPECT_FALSE(std::holds_alternative<std::string>(event.parameters[0].value));
    EXPECT_FALSE(std::holds_alternative<std::string>(event.parameters[2].value));
}

} // namespace
} // namespace sagebrush::test
