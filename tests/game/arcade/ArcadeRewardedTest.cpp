#include "EconomyFixture.h"

#include "engine/ui/PointerActions.h"
#include "game/arcade/AdsResursViever.h"
#include "game/arcade/BlackSmit.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/FreeResurs.h"
#include "game/arcade/ProdactionBuild.h"
#include "sdk/AdBehaviour.h"

namespace sagebrush::test {
namespace {

using sdk::AdFormat;
using Kind = game::ResursTypeEnum;
using sdk::ShowScript;

// One arcade offer: how a player asks for it and what he can see of its grant.
struct Offer {
    std::string placement;
    std::function<void()> ask;
    std::function<int()> granted;
};

std::vector<Offer> offers() {
    return {
        {"arcade_lumber_wood",
         [] { EconomyFixture::station<game::BuildAutoResours>(EconomyFixture::Mill).AdsComplited(); },
         [] { return EconomyFixture::ledger(Kind::wood); }},
        {"arcade_mine_stone",
         [] { EconomyFixture::station<game::BuildAutoResours>(EconomyFixture::Mine).AdsComplited(); },
         [] { return EconomyFixture::ledger(Kind::rock); }},
        {"prodaction_resurs", [] { EconomyFixture::station<game::ProdactionBuild>("Sawmill").AdsComplited(); },
         [] { return EconomyFixture::ledger(Kind::woodBoard); }},
        {"arcade_money_blackSmit",
         [] { EconomyFixture::station<game::BlackSmit>(EconomyFixture::Smith).AdsComplited(); },
         [] { return EconomyFixture::ledger(Kind::arcadeMoney); }},
        {"arcade_free_wood", [] { EconomyFixture::station<game::FreeResurs>("Cart_wood_1").AdsComplited(); },
         [] {
             const engine::GameObject* pack = engine::GameObject::find("builds/Cart_wood_1/Res_pack");
             const auto* viewer =
                 pack != nullptr && pack->activeInHierarchy() ? pack->getComponent<game::AdsResursViever>() : nullptr;
             return viewer != nullptr ? viewer->Count() : 0;
         }},
        {"arcade_money_build", [] { (void)engine::ui::click("UI/Canvas/Ads_btn_money"); },
         [] { return EconomyFixture::ledger(Kind::mainMoney); }},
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
    writeArcade([](game::SaveArcade&) {});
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
            o.ask();
            if (a.filled) {
                o.ask(); // a second tap while the ad plays starts nothing
            }
            if (a.filled) {
                EXPECT_EQ(o.granted(), before) << "nothing before the SDK answers";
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
    station<game::BuildAutoResours>(Mill).AdsComplited();
    station<game::BuildAutoResours>(Mine).AdsComplited();
    engine->runFrames(120);
    EXPECT_EQ(ledger(Kind::wood), wood + 20);
    EXPECT_EQ(ledger(Kind::rock), rock);
    EXPECT_TRUE(station<game::BuildAutoResours>(Mine).CanShowAds()) << "the mine's offer still stands";
    // The mine asks again once the ad is back, and only its own ad pays it.
    ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 10.0f));
    engine->runFrames(150);
    station<game::BuildAutoResours>(Mine).AdsComplited();
    engine->runFrames(120);
    EXPECT_EQ(ledger(Kind::rock), rock + 20);
    EXPECT_EQ(ledger(Kind::wood), wood + 20);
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
    mill.AdsComplited();
    engine->runFrames(60);
    EXPECT_EQ(ledger(Kind::wood), wood);
    EXPECT_EQ(eventsWith("video_ads_available", "arcade_lumber_wood", "not_available"), 1);
    EXPECT_TRUE(mill.CanShowAds());
    EXPECT_FALSE(engine::ui::click("UI/Canvas/Ads_btn_money")) << "the button shows no ad is there";
}

} // namespace
} // namespace sagebrush::test
