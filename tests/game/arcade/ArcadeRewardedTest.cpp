#include "EconomyFixture.h"

#include "engine/ui/PointerActions.h"
#include "game/arcade/AdsResursViever.h"
#include "game/arcade/BlackSmit.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/FreeResurs.h"
#include "game/arcade/ProdactionBuild.h"
#include "sdk/AdBehaviour.h"

#include <climits>

namespace sagebrush::test {
namespace {

using sdk::AdFormat;
using Kind = game::ResursTypeEnum;
using sdk::ShowScript;

// One arcade offer: where a player stands to ask for it (the pop-up over it shows its ad button; none for the
// rewarded resource button on the HUD) and what he can see of its grant.
struct Offer {
    std::string placement;
    std::string zone;
    std::function<int()> granted;
};

std::vector<Offer> offers() {
    const std::string builds = "builds/";
    return {
        {"arcade_lumber_wood", builds + EconomyFixture::Mill + "/Zone",
         [] { return EconomyFixture::ledger(Kind::wood); }},
        {"arcade_mine_stone", builds + EconomyFixture::Mine + "/Zone",
         [] { return EconomyFixture::ledger(Kind::rock); }},
        {"prodaction_resurs", builds + "Sawmill/Zone_ui", [] { return EconomyFixture::ledger(Kind::woodBoard); }},
        {"arcade_money_blackSmit", builds + EconomyFixture::Smith + "/Chest_zone",
         [] { return EconomyFixture::ledger(Kind::arcadeMoney); }},
        {"arcade_free_wood", builds + "Cart_wood_1",
         [] {
             const engine::GameObject* pack = engine::GameObject::find("builds/Cart_wood_1/Res_pack");
             const auto* viewer =
                 pack != nullptr && pack->activeInHierarchy() ? pack->getComponent<game::AdsResursViever>() : nullptr;
             return viewer != nullptr ? viewer->Count() : 0;
         }},
        {"arcade_money_build", "", [] { return EconomyFixture::ledger(Kind::mainMoney); }},
    };
}

struct Answer {
    const char* name;
    bool filled;
    ShowScript script;
    bool watched;
};

std::vector<Answer> answers() {
    return {
        {"reward then hidden", true, ShowScript::rewardThenHidden(), true},
        {"hidden then reward", true, ShowScript::hiddenThenReward(), true},
        {"hidden only", true, ShowScript::hiddenOnly(), false},
        {"clicked then closed", true, ShowScript::clickedThenHidden(), false},
        {"display failure", true, ShowScript::displayFailed(-23), false},
        {"no ad ready", false, {}, false},
    };
}

class ArcadeRewardedTest : public EconomyFixture {};

// Every arcade placement against every answer of the SDK: a grant comes once, only after a watched ad, and only
// to the offer that asked; "not_available" when no ad was there.
TEST_F(ArcadeRewardedTest, EveryPlacementGrantsOnceOnlyAfterAWatchedAd) {
    // Bonuses that come back within a second, so each offer can be asked again at once.
    writeArcade([](game::SaveArcade& record) {
        using BuildKind = game::BuildSave::BuildTypeEnum;
        const struct {
            const char* name;
            BuildKind kind;
            Kind bonus;
            int count;
        } stations[] = {{Mill, BuildKind::autoResurs, Kind::wood, 20},
                        {Mine, BuildKind::autoResurs, Kind::rock, 20},
                        {"Sawmill", BuildKind::prodaction, Kind::woodBoard, 10},
                        {Smith, BuildKind::blackSmit, Kind::arcadeMoney, 5}};
        for (const auto& station : stations) {
            std::shared_ptr<game::BuildSave> found;
            for (const auto& entry : *record.Builds) {
                found = entry && entry->Name == station.name ? entry : found;
            }
            if (!found) {
                found =
                    std::make_shared<game::BuildSave>(station.name, false, true, "", "", std::nullopt, station.kind);
                found->level = 1;
                record.Builds->push_back(found);
            }
            found->FreeAdsBtnData = std::make_shared<game::FreeAdsBtnDataSave>(station.bonus, station.count, 1.0f);
        }
    });
    enterWithAd();
    engine->runFrames(90); // the reward button's first poll has seen the loaded ad
    for (const Answer& a : answers()) {
        for (const Offer& o : offers()) {
            SCOPED_TRACE(o.placement + " / " + a.name);
            ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 10.0f));
            engine->runFrames(150); // the offers' own 2 s guards and the button's poll
            if (a.filled) {
                services.mediation->scriptShow(AdFormat::Rewarded, a.script);
            } else {
                services.mediation->setBehaviour(sdk::AdBehaviour(sdk::AdBehaviour::Profile::None));
                services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::hiddenOnly());
                services.mediation->showRewardedAd(settings.rewardedAdUnitId, "elsewhere");
                engine->runFrames(30);
                ASSERT_FALSE(rewardedReady());
            }
            const bool button = o.placement == "arcade_money_build";
            if (button && !a.filled) {
                // The button shows the ad is gone and takes no tap: nothing to ask for.
                engine->runFrames(70);
                EXPECT_FALSE(engine::ui::click("UI/Canvas/Ads_btn_money"));
                services.mediation->setBehaviour(sdk::AdBehaviour{});
                continue;
            }
            analytics.clear();
            const int before = o.granted();
            // A second tap while the ad plays starts nothing.
            const int taps = a.filled ? 2 : 1;
            if (button) {
                for (int i = 0; i < taps; ++i) {
                    (void)engine::ui::click("UI/Canvas/Ads_btn_money");
                }
                if (a.filled) {
                    EXPECT_EQ(o.granted(), before) << "nothing before the SDK answers";
                }
            } else {
                ASSERT_TRUE(tapOfferAt(o.zone, taps)) << "the pop-up shows the offer's ad button";
            }
            engine->runFrames(90);
            services.mediation->setBehaviour(sdk::AdBehaviour{});
            const int gained = o.granted() - before;
            if (a.watched) {
                EXPECT_GT(gained, 0);
                EXPECT_EQ(eventsWith("video_ads_watch", o.placement, "watched"), 1);
            } else {
                EXPECT_EQ(gained, 0);
                EXPECT_EQ(eventsWith("video_ads_watch", o.placement, "watched"), 0);
            }
            EXPECT_EQ(eventsWith("video_ads_available", o.placement, a.filled ? "success" : "not_available"), 1);
            engine->runFrames(3 * 60);
            EXPECT_EQ(o.granted() - before, gained) << "no late second grant";
            // A pack that came out is emptied so the cart can be asked again.
            if (o.placement == "arcade_free_wood" && gained > 0) {
                standAt("builds/Cart_wood_1/Res_pack", 1.0f);
                walkAway();
                engine->runFrames(31 * 60);
            }
        }
    }
}

// A second offer asked while the first one's ad is on screen ends at once and takes nothing; the first gets its
// grant alone.
TEST_F(ArcadeRewardedTest, AnOfferAskedDuringAnotherOnesAdTakesNothing) {
    writeArcade([](game::SaveArcade&) {});
    enterWithAd();
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::rewardThenHidden());
    const int wood = ledger(Kind::wood);
    const int rock = ledger(Kind::rock);
    // Both in the same frame: the second asks while the first one's ad is on screen.
    station<game::BuildAutoResours>(Mill).AdsComplited();
    station<game::BuildAutoResours>(Mine).AdsComplited();
    engine->runFrames(120);
    EXPECT_EQ(ledger(Kind::wood), wood + 20);
    EXPECT_EQ(ledger(Kind::rock), rock);
    EXPECT_TRUE(station<game::BuildAutoResours>(Mine).CanShowAds()) << "the mine's offer still stands";
    // The mine asks again once the ad is back, and only its own ad pays it.
    ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 10.0f));
    engine->runFrames(150);
    ASSERT_TRUE(tapOfferAt(std::string("builds/") + Mine + "/Zone"));
    engine->runFrames(120);
    EXPECT_EQ(ledger(Kind::rock), rock + 20);
    EXPECT_EQ(ledger(Kind::wood), wood + 20);
}

// A bonus of a kind with no placement of its own asks for no ad and waits for none: a later ad for another offer
// does not pay it.
TEST_F(ArcadeRewardedTest, ABonusWithoutAPlacementIsNeverPaid) {
    writeArcade([](game::SaveArcade& record) {
        for (const auto& entry : *record.Builds) {
            if (entry && entry->Name == Mill) {
                entry->FreeAdsBtnData = std::make_shared<game::FreeAdsBtnDataSave>(Kind::arcadeMoney, 7, 60.0f);
            }
        }
    });
    enterWithAd();
    engine->runFrames(150);
    analytics.clear();
    const int money = ledger(Kind::arcadeMoney);
    ASSERT_TRUE(tapOfferAt(std::string("builds/") + Mill + "/Zone"));
    engine->runFrames(30);
    EXPECT_TRUE(events("video_ads_available").empty()) << "no ad was asked for";
    EXPECT_FALSE(game::MaxAdsArcade::Instance->RewardedPending());
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::rewardThenHidden());
    const int rock = ledger(Kind::rock);
    ASSERT_TRUE(tapOfferAt(std::string("builds/") + Mine + "/Zone"));
    engine->runFrames(120);
    EXPECT_EQ(ledger(Kind::rock), rock + 20);
    EXPECT_EQ(ledger(Kind::arcadeMoney), money) << "the mill's bonus took nothing of the mine's ad";
}

class ArcadeWithoutAdsTest : public EconomyFixture {
protected:
    [[nodiscard]] sdk::AdBehaviour behaviour() const override {
        return sdk::AdBehaviour(sdk::AdBehaviour::Profile::None);
    }
};

// With no ads at all, a station's bonus reports "not_available" and grants nothing; the offer stays.
TEST_F(ArcadeWithoutAdsTest, BonusReportsNotAvailableAndGrantsNothing) {
    writeArcade([](game::SaveArcade&) {});
    enterArcade();
    engine->runFrames(5 * 60);
    analytics.clear();
    auto& mill = station<game::BuildAutoResours>(Mill);
    const int wood = ledger(Kind::wood);
    ASSERT_TRUE(tapOfferAt(std::string("builds/") + Mill + "/Zone"));
    engine->runFrames(60);
    EXPECT_EQ(ledger(Kind::wood), wood);
    EXPECT_EQ(eventsWith("video_ads_available", "arcade_lumber_wood", "not_available"), 1);
    EXPECT_TRUE(mill.CanShowAds());
    EXPECT_FALSE(engine::ui::click("UI/Canvas/Ads_btn_money")) << "the button shows no ad is there";
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

// Failed loads wait 2^attempt seconds: interstitials up to 64 s, rewarded ads up to 128 s, and no further however
// long the SDK keeps failing.
TEST(MaxAdsArcadeRetry, DelaysDoubleUpToTheirBound) {
    struct Case {
        int attempt;
        float interstitial;
        float rewarded;
    };
    const Case cases[] = {{1, 2, 2},   {2, 4, 4},    {3, 8, 8},      {4, 16, 16},     {5, 32, 32},
                          {6, 64, 64}, {7, 64, 128}, {8, 64, 128},   {1000, 64, 128}, {INT_MAX, 64, 128},
                          {0, 1, 1},   {-3, 1, 1},   {INT_MIN, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::MaxAdsArcade::retryDelaySeconds(AdFormat::Interstitial, c.attempt), c.interstitial)
            << c.attempt;
        EXPECT_EQ(game::MaxAdsArcade::retryDelaySeconds(AdFormat::Rewarded, c.attempt), c.rewarded) << c.attempt;
    }
}

} // namespace
} // namespace sagebrush::test
