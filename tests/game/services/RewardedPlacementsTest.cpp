#include "RewardedFixture.h"

#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerActions.h"
#include "game/level/LostTryMarker.h"
#include "sdk/AdBehaviour.h"
#include "sdk/LocalAdMediation.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sagebrush::test {
namespace {

using game::MaxAds;
using sdk::AdFormat;
using sdk::ShowScript;
using Show = MaxAds::RewardedShow;

// One placement: how a screen asks for it, what its grant changes and how that number moves on one grant.
class RewardedPlacementsTest;

// The callables look up the controller when they run, not when the table is built. That matters
// because the table is also built to count and name the test cases, before any fixture has loaded
// a level.
struct Placement {
    std::string placement;
    std::function<Show(MaxAds&)> ask;
    std::function<int()> probe;
    // The default fits counters and upgrade levels, which move by one. Placements that add money,
    // multiply it or change nothing replace it.
    std::function<int(int)> granted = [](int before) { return before + 1; };
    // Brings the level to where the screen offers it (a win for the multiplier, a loss for continue).
    std::function<void(RewardedPlacementsTest&)> prepare = [](RewardedPlacementsTest&) {};
    // Changes two expectations: the watch event carries the current level number instead of the
    // one before, and a show without a reward must end in a level restart, after which the old
    // numbers can no longer be compared.
    bool continueLevel = false;
    // Adds the check on whether the skip offer is still on screen, and leaves out the check that
    // the music resumes.
    bool skipLevel = false;
};

class RewardedPlacementsTest : public RewardedFixture {
public:
    // The skip offer shows its image while it is offered.
    [[nodiscard]] static bool skipOffered() {
        // A missing object, a missing image and a disabled image all read as "not offered", so
        // this never dereferences null while the screen has no skip button.
        const engine::Transform* skip = screen().transform().find("SkipLevel");
        const engine::Image* image = skip != nullptr ? skip->getComponent<engine::Image>() : nullptr;
        return image != nullptr && image->enabled();
    }

    // Static and public because the test-suite instantiation calls it with no fixture object at
    // hand.
    static std::vector<Placement> placements();
    // Builds the whole table to read one name; at() throws for an index beyond the list instead of
    // reading past it.
    [[nodiscard]] static std::string placementName(std::size_t index) { return placements().at(index).placement; }

protected:
    // The three prepare steps are static and take the fixture as an argument, so that a plain
    // pointer to one fits Placement::prepare.
    static void win(RewardedPlacementsTest& fixture);
    static void loseTry(RewardedPlacementsTest& fixture);
    static void openUpgradeWindow(RewardedPlacementsTest& fixture);
    void useUpTheLoadedAd();

    // Builds a placement with the default grant of one and both flags off; placements() adjusts
    // the returned copy where an offer differs.
    static Placement offer(std::string name, std::function<Show(MaxAds&)> ask, std::function<int()> probe,
                           std::function<void(RewardedPlacementsTest&)> prepare = {}) {
        Placement p;
        p.placement = std::move(name);
        p.ask = std::move(ask);
        p.probe = std::move(probe);
        // An empty function must not overwrite the default no-op: the tests call prepare
        // unconditionally, and calling an empty std::function throws.
        if (prepare) {
            p.prepare = std::move(prepare);
        }
        return p;
    }
};

std::vector<Placement> RewardedPlacementsTest::placements() {
    const auto continueCount = [] { return controller().ContinueThisLevel(); };
    // The gift box that pays the bundle is not on the level yet: its grant changes nothing a player sees, so
    // only the ad's own lines are checked for it.
    const auto bundles = [] { return 0; };
    const auto aimLevel = [] { return controller().AimSpeedLevel(); };
    // The sum serves both the heal and the damage placement: whichever of the two is paid, it must
    // rise by exactly one.
    const auto healOrDamage = [] { return controller().HeroHealthLevel() + controller().HeroDamageLevel(); };
    const auto reloadLevel = [] { return controller().ReloadSpeedLevel(); };
    const auto bullets = [] { return controller().BulletRifl(); };
    const auto levelPart = [] { return controller().MoneyForLevel(); };
    const auto money = [] { return controller().Money(); };
    // Turns the win flag into 0 or 1 so that the default grant of "one more" describes a skip: not
    // won reads 0, won reads 1. It works only while the level is not yet won when the number is
    // first read.
    const auto won = [] { return controller().LevelWIN() ? 1 : 0; };
    const auto upgrades = &RewardedPlacementsTest::openUpgradeWindow;

    Placement continueBtn =
        offer("continue_btn", &MaxAds::showAdsContinue, continueCount, &RewardedPlacementsTest::loseTry);
    continueBtn.continueLevel = true;
    // The multiplier acts on the money earned in this level, not on the player's total. A level
    // part of 50 must read 150 after x3 and 250 after x5.
    Placement x3 = offer(
        "bonus_x3", [](MaxAds& a) { return a.showAdsXXMoney(3); }, levelPart, &RewardedPlacementsTest::win);
    x3.granted = [](int before) { return before * 3; };
    Placement x5 = offer(
        "bonus_x5", [](MaxAds& a) { return a.showAdsXXMoney(5); }, levelPart, &RewardedPlacementsTest::win);
    x5.granted = [](int before) { return before * 5; };
    Placement freeMoney = offer("free_money_btn", &MaxAds::showAdsFreeMoney, money);
    // A fixed sum on the player's total, whatever it was before: 0 becomes 300 and 120 becomes
    // 420.
    freeMoney.granted = [](int before) { return before + 300; };
    // The prepare step brings the skip button up first, because the test later checks whether that
    // offer is still there.
    Placement skip = offer("skip_level_btn", &MaxAds::showAdsSkipLevel, won,
                           [](RewardedPlacementsTest&) { screen().showSkipBtn(); });
    skip.skipLevel = true;
    Placement bundle = offer("bundle", &MaxAds::showAdsBundle, bundles);
    // The probe for this one is constantly 0, so the expected value has to stay put; the default
    // of one more would fail.
    bundle.granted = [](int before) { return before; };

    // The position in this list is the test parameter, and the placement string is both the value
    // expected in analytics and the source of the test's name, so two entries must not share one.
    return {
        continueBtn,
        bundle,
        offer("aimUpdate", &MaxAds::showAdsAim, aimLevel),
        offer(
            "healUpdate", [](MaxAds& a) { return a.showAdsHealOrDamge("heal"); }, healOrDamage, upgrades),
        offer(
            "damageUpdate", [](MaxAds& a) { return a.showAdsHealOrDamge("damage"); }, healOrDamage, upgrades),
        offer("reloadUpdate", &MaxAds::showAdsReload, reloadLevel),
        offer("bulletUpdate", &MaxAds::showAdsBullet, bullets),
        x3,
        x5,
        freeMoney,
        skip,
    };
}

void RewardedPlacementsTest::win(RewardedPlacementsTest& fixture) {
    killOpponents();
    // The win is not assumed to be set at once after the last opponent falls, so frames run until
    // it is, for at most three seconds.
    ASSERT_TRUE(fixture.runUntil([] { return controller().LevelWIN(); }, 3.0f));
    // The multiplier placements need a positive amount: three times 0 is still 0, and a missing
    // grant would go unnoticed.
    ASSERT_GT(controller().MoneyForLevel(), 0);
}

void RewardedPlacementsTest::openUpgradeWindow(RewardedPlacementsTest& fixture) {
    engine::GameObject* window = screen().updateWindows.get();
    ASSERT_NE(window, nullptr);
    window->setActive(true);
    // Gives the window two frames after its activation before an offer in it is used.
    fixture.engine->runFrames(2);
}

// Shows the loaded ad outside any request and makes every later load fail, so the next tap finds no ad.
void RewardedPlacementsTest::useUpTheLoadedAd() {
    // The failing behaviour goes in before the ad is shown, since the load that follows a closed
    // ad would otherwise bring a new one. The behaviour stays until the caller replaces it.
    services.mediation->setBehaviour(sdk::AdBehaviour(sdk::AdBehaviour::Profile::None));
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::hiddenOnly());
    // Goes straight to the mediation, past the ad manager, so no request of the game is pending
    // and no placement can be paid by it.
    services.mediation->showRewardedAd(settings.rewardedAdUnitId, "elsewhere");
    engine->runSeconds(0.2f);
    ASSERT_FALSE(rewardedReady());
}

void RewardedPlacementsTest::loseTry(RewardedPlacementsTest& fixture) {
    controller().heroDead();
    // The condition is never true, so this simply lets the whole delay between death and loss
    // pass, plus a tenth of a second.
    fixture.runUntil([] { return false; }, controller().waitToLose + 0.1f);
}

// Every way the SDK can answer a show, and what the player must get for it.
struct Outcome {
    // More than a label: the test compares it with "early close" and "display failure" to choose
    // their special steps, so renaming an entry here silently turns those steps off.
    const char* name;
    bool filled; // false: no rewarded ad was loaded when the button was pressed
    ShowScript script;
    const char* watch; // "video_ads_watch" result, or null when none is sent
};

// Reward and close may arrive in either order, and both orders count as watched: the reward alone
// decides, not the close. A show that closes or fails without one counts as canceled, and with no
// ad loaded there is no watch event at all.
std::vector<Outcome> outcomes() {
    return {
        {"reward then hidden", true, ShowScript::rewardThenHidden(), "watched"},
        {"hidden then reward", true, ShowScript::hiddenThenReward(), "watched"},
        {"hidden only", true, ShowScript::hiddenOnly(), "canceled"},
        {"early close", true, {}, "canceled"}, // the stand-in's own early-close behaviour, unscripted
        {"clicked then closed", true, ShowScript::clickedThenHidden(), "canceled"},
        {"display failure", true, ShowScript::displayFailed(-23), "canceled"},
        {"no ad ready", false, {}, nullptr},
    };
}

// One case per placement, each played against every outcome.
class RewardedPlacementTable : public RewardedPlacementsTest, public ::testing::WithParamInterface<std::size_t> {};

// The outcomes share one test body, but each starts from a freshly loaded level, so a grant from
// one round cannot shift the numbers of the next.
TEST_P(RewardedPlacementTable, GrantsOnceAfterAWatchedAdAndNeverOtherwise) {
    const Placement p = placements().at(GetParam());
    for (const Outcome& o : outcomes()) {
        SCOPED_TRACE(p.placement + " / " + o.name);
        // A continue without a reward leaves this marker behind on purpose, so it is removed
        // before the next round's level loads and is checked afresh.
        game::LostTryMarker::remove();
        ASSERT_NO_FATAL_FAILURE(loadLevel());
        p.prepare(*this);
        const bool earlyClose = std::string(o.name) == "early close";
        if (earlyClose) {
            services.mediation->setBehaviour(sdk::AdBehaviour(sdk::AdBehaviour::Profile::EarlyClose));
        } else if (o.filled) {
            services.mediation->scriptShow(AdFormat::Rewarded, o.script);
        } else {
            ASSERT_NO_FATAL_FAILURE(useUpTheLoadedAd());
        }
        const bool watched = o.watch != nullptr && std::string(o.watch) == "watched";
        // Read before the request, because a grant or a restart may change the level. With
        // CurrLevel() at 4, a continue reports 4 and the other placements report 3.
        const int levelNumber = p.continueLevel ? controller().CurrLevel() : controller().CurrLevel() - 1;
        const int before = p.probe();
        const int loads = rewardedLoads();
        // A value that tells the two results apart. A count left alone is still 7 or more after
        // the second that follows, while a restarted one has only reached about 1.
        game::TimerForAds::state()._timer = 7.0f;
        // Cleared after the prepare step and the used-up ad, so the events and log lines checked
        // below belong to this request alone.
        analytics.clear();
        log.clear();

        // Without music playing beforehand, the check that the ad pauses it would prove nothing.
        ASSERT_TRUE(musicPlaying());
        const Show answer = p.ask(ads());
        EXPECT_EQ(answer, o.filled ? Show::Shown : Show::NotReady);
        // Put back before time moves on, so that later loads can fill again; the wait for another
        // ad at the end of the round depends on it.
        services.mediation->setBehaviour(sdk::AdBehaviour{});
        if (o.filled) {
            EXPECT_FALSE(musicPlaying()) << "the music pauses under the ad";
            EXPECT_EQ(p.probe(), before) << "nothing before the SDK answers";
        }
        // Lets the SDK's answers and the reload arrive. Up to here only the immediate effects of
        // the tap have been checked.
        engine->runSeconds(1.0f);

        // This event goes out once for each request taken, with or without an ad; its result field
        // tells the two apart, and the started event follows only for a real show.
        EXPECT_EQ(all("video_ads_available"),
                  std::vector<Texts>{adFields(p.placement, o.filled ? "success" : "not_available")});
        EXPECT_EQ(all("video_ads_started").size(), o.filled ? 1u : 0u);
        if (o.filled) {
            EXPECT_EQ(all("video_ads_started")[0], adFields(p.placement, "start"));
        }
        // The fields are compared in full except for a continue that earned nothing. There only
        // the number of events counts: one after a canceled show, none when no ad was ready.
        if (o.watch != nullptr && !(p.continueLevel && !watched)) {
            EXPECT_EQ(all("video_ads_watch"), std::vector<Texts>{watchFields(p.placement, o.watch, levelNumber)});
        } else {
            EXPECT_EQ(all("video_ads_watch").size(), o.watch != nullptr ? 1u : 0u);
        }
        // A lower bound, since the number of further loads is not fixed here; what matters is that
        // at least one was asked for after the tap.
        EXPECT_GE(rewardedLoads(), loads + 1) << "the next ad is requested";

        // Covers the canceled shows and the missing ad alike. The level has restarted by now, so
        // the values read before belong to the old try, and the rest of the round is skipped.
        if (p.continueLevel && !watched) {
            // The lost try ends in a restart, never in a lose window waiting for nothing.
            EXPECT_TRUE(game::LostTryMarker::exists());
            continue;
        }
        // The central check: exactly one grant after a watched ad, and an unchanged number
        // otherwise.
        EXPECT_EQ(p.probe(), watched ? p.granted(before) : before);
        EXPECT_FALSE(ads().isRewardedPending());
        EXPECT_EQ(game::TimerForAds::state()._timer < 7.0f, watched) << "only a paid reward restarts the cool-down";
        if (!p.continueLevel) {
            EXPECT_FALSE(game::LostTryMarker::exists());
        }
        if (p.skipLevel) {
            EXPECT_EQ(skipOffered(), !o.filled) << "a shown skip ad removes the offer, watched or not";
        }
        // An ad that never appeared must be logged as a warning and must not be counted as an
        // impression.
        if (o.filled && !watched && std::string(o.name) == "display failure") {
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "failed to display"));
            EXPECT_TRUE(analytics.named("ad_impression").empty());
        }
        if (!p.skipLevel && !p.continueLevel) {
            EXPECT_TRUE(musicPlaying()) << "the music resumes";
        }

        // The next ad of another placement pays that placement alone: nothing of this request is left behind.
        ASSERT_TRUE(runUntil([] { return ads().getIsLoadRevard(); }, 3.0f));
        const int after = p.probe();
        // Picks a placement other than the one under test: free money as a rule, aim when free
        // money itself was tested. The two change different numbers, so a reward paid to the wrong
        // one shows up.
        const bool moneyCase = p.placement == "free_money_btn";
        const int otherBefore = moneyCase ? controller().AimSpeedLevel() : controller().Money();
        services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::rewardThenHidden());
        EXPECT_EQ(moneyCase ? ads().showAdsAim() : ads().showAdsFreeMoney(), Show::Shown);
        engine->runSeconds(1.0f);
        // The first placement's number must not move again, which it would if its request were
        // still waiting for a reward.
        EXPECT_EQ(p.probe(), after);
        EXPECT_EQ(moneyCase ? controller().AimSpeedLevel() : controller().Money(),
                  moneyCase ? otherBefore + 1 : otherBefore + 300);
    }
}

// The range and the names both come from placements(), so a new entry in that list becomes a test
// case with no change here.
INSTANTIATE_TEST_SUITE_P(Placements, RewardedPlacementTable,
                         ::testing::Range<std::size_t>(0, RewardedPlacementsTest::placements().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string name = RewardedPlacementTable::placementName(param.param);
                             // GoogleTest reserves underscores for its own use in test names, so
                             // "free_money_btn" becomes "freemoneybtn".
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(RewardedPlacementsTest, APaidImpressionReachesAnalyticsWithTheAdFields) {
    ASSERT_NO_FATAL_FAILURE(loadLevel());
    ShowScript script = ShowScript::rewardThenHidden().withRevenue(0.031);
    script.networkName = "Prairie";
    services.mediation->scriptShow(AdFormat::Rewarded, script);
    ads().showAdsFreeMoney();
    engine->runSeconds(1.0f);
    const auto impression = analytics.named("ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    // Compares the whole list, so the order of the parameters and their types count too: the value
    // must be a number, not text.
    EXPECT_EQ(impression[0].parameters,
              (std::vector<sdk::AnalyticsParameter>{{"ad_platform", settings.mediationPlatformName},
                                                    {"ad_source", "Prairie"},
                                                    {"ad_unit_name", settings.rewardedAdUnitId},
                                                    {"ad_format", "REWARDED"},
                                                    {"value", 0.031},
                                                    {"currency", "USD"}}));
    std::vector<std::string> order;
    for (const sdk::AnalyticsEvent& event : analytics.events()) {
        // rfind with position 0 matches only at the start of the name, which makes it a prefix
        // test. Other events may be sent in between without upsetting the order check.
        if (event.name.rfind("video_ads_", 0) == 0 || event.name == "ad_impression") {
            order.push_back(event.name);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"video_ads_available", "video_ads_started", "ad_impression",
                                               "video_ads_watch"}));
}

TEST_F(RewardedPlacementsTest, TapsWhileAnAdIsPendingDoNothingAndTheRewardComesOnce) {
    // Both orders are played because the request stays pending in a different way in each: waiting
    // for the close after the reward, or for the reward after the close.
    for (const bool rewardFirst : {true, false}) {
        SCOPED_TRACE(rewardFirst ? "reward then hidden" : "hidden then reward");
        ASSERT_NO_FATAL_FAILURE(loadLevel());
        services.mediation->scriptShow(AdFormat::Rewarded,
                                       rewardFirst ? ShowScript::rewardThenHidden() : ShowScript::hiddenThenReward());
        const int money = controller().Money();
        const int aim = controller().AimSpeedLevel();
        // The list of shows is compared by growth, so shows made earlier do not matter.
        const std::size_t shows = services.mediation->shown().size();
        ASSERT_EQ(ads().showAdsFreeMoney(), Show::Shown);
        // Taps on every other offer and on the same one, before and between the SDK's answers.
        for (int frame = 0; frame < 120 && ads().isRewardedPending(); ++frame) {
            EXPECT_EQ(ads().showAdsFreeMoney(), Show::Busy);
            EXPECT_EQ(ads().showAdsAim(), Show::Busy);
            // Continue and skip are tapped as well because their side effects are the heaviest:
            // one can restart the level, the other wins it.
            EXPECT_EQ(ads().showAdsContinue(), Show::Busy);
            EXPECT_EQ(ads().showAdsSkipLevel(), Show::Busy);
            engine->step();
        }
        engine->runSeconds(1.0f);
        EXPECT_EQ(controller().Money(), money + 300);
        EXPECT_EQ(controller().AimSpeedLevel(), aim);
        EXPECT_FALSE(game::LostTryMarker::exists()) << "a busy continue tap restarts nothing";
        EXPECT_EQ(services.mediation->shown().size(), shows + 1);
        // One event of each kind for all those taps: a busy answer is not reported as a request.
        EXPECT_EQ(analytics.named("video_ads_available").size(), 1u);
        EXPECT_EQ(analytics.named("video_ads_watch").size(), 1u);
        // A reward reported again after the request ended grants nothing more.
        services.mediation->onRewardedAdReceivedReward.raise(settings.rewardedAdUnitId, sdk::AdReward{}, sdk::AdInfo{});
        EXPECT_EQ(controller().Money(), money + 300);
        EXPECT_EQ(ads().showAdsAim(), Show::Shown) << "once it ended the next tap is taken";
        engine->runSeconds(1.0f);
        EXPECT_EQ(controller().AimSpeedLevel(), aim + 1);
    }
}

// Full path of an object, for clicks the way a finger lands.
std::string pathOf(const engine::GameObject& object) {
    // Starts with the object's own name and puts each parent's name in front until there is no
    // parent left, for example "Panel", "Canvas/Panel", "UI/Canvas/Panel".
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
        path = up->gameObject().name() + "/" + path;
    }
    return path;
}

TEST_F(RewardedPlacementsTest, TheUpgradeWindowsFreeButtonsAskForTheirPlacementAndTheWindowTakesTheReward) {
    struct Button {
        const char* panel;
        const char* placement;
        std::function<int()> level;
    };
    const std::vector<Button> buttons{
        {"UpdateReload", "reloadUpdate", [] { return controller().ReloadSpeedLevel(); }},
        {"UpdateAim", "aimUpdate", [] { return controller().AimSpeedLevel(); }},
    };
    ASSERT_NO_FATAL_FAILURE(loadLevel());
    ASSERT_NO_FATAL_FAILURE(openUpgradeWindow(*this));
    const std::string window = pathOf(*screen().updateWindows.get());
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.placement);
        // The previous button used up the loaded ad, so each pass waits for the next one before it
        // clicks.
        ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 3.0f));
        engine->runSeconds(1.1f); // the lock poll has seen the ad
        analytics.clear();
        const int before = b.level();
        const std::string button = window + "/" + b.panel + "/FREE_Button";
        const engine::ui::ClickResult pressed = engine::ui::click(button);
        ASSERT_TRUE(pressed) << pressed.describe();
        // Checked before any frame runs: the click itself must start the show, under the placement
        // that belongs to this panel.
        EXPECT_EQ(all("video_ads_started"), std::vector<Texts>{adFields(b.placement, "start")});
        engine->runSeconds(1.0f);
        EXPECT_EQ(b.level(), before + 1);
        EXPECT_EQ(all("video_ads_watch").size(), 1u);
        // The button may be hidden or gone altogether after the reward; either one means the offer
        // is closed.
        const engine::GameObject* free = engine::ui::findByPath(button);
        EXPECT_TRUE(free == nullptr || !free->activeSelf()) << "the window took the reward and closed the offer";
    }
}

TEST_F(RewardedPlacementsTest, AFailedContinueRestartsTheLevelIntoAFreshTry) {
    ASSERT_NO_FATAL_FAILURE(loadLevel());
    controller().heroDead();
    // The try has to be really lost before the continue is asked for, so the delay is waited out
    // in full.
    engine->runSeconds(controller().waitToLose + 0.1f);
    ASSERT_TRUE(controller().LevelEnd());
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::displayFailed(-23));
    // The answer is still Shown, because the display failure arrives later, as an answer of the
    // SDK.
    ASSERT_EQ(ads().showAdsContinue(), Show::Shown);
    engine->runSeconds(1.0f);
    // The restart replaces the level, so the test first makes sure that a controller exists again
    // before it reads from one.
    ASSERT_NE(game::GameController::gameController.get(), nullptr);
    EXPECT_FALSE(controller().LevelEnd()) << "a fresh try, not a lose window with no way on";
    EXPECT_EQ(controller().ContinueThisLevel(), 0);
    EXPECT_TRUE(game::LostTryMarker::exists());
    ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 3.0f));
    EXPECT_EQ(ads().showAdsFreeMoney(), Show::Shown) << "the new level's manager takes requests";
}

TEST_F(RewardedPlacementsTest, WithTheDeveloperSwitchAndAdsOffEveryPlacementGrantsAtOnceAndSendsNothing) {
    // Set together with setOff(true) below; the test covers the two in combination.
    game::StaticSetting::runTime().DevMenuEnable = true;
    for (const Placement& p : placements()) {
        SCOPED_TRACE(p.placement);
        ASSERT_NO_FATAL_FAILURE(loadLevel());
        // Repeated after each load because the switch is set on the ad manager of the level just
        // loaded, and it has to be on before the request.
        ads().setOff(true);
        p.prepare(*this);
        const int before = p.probe();
        analytics.clear();
        EXPECT_EQ(p.ask(ads()), Show::GrantedAtOnce);
        // A few frames are enough here: the grant must not wait for any answer of the SDK.
        engine->runFrames(3);
        EXPECT_EQ(p.probe(), p.granted(before));
        for (const sdk::AnalyticsEvent& event : analytics.events()) {
            // A result of 0 would mean that the name starts with this prefix. Other events are
            // allowed; only those of the ad flow must be missing.
            EXPECT_NE(event.name.rfind("video_ads_", 0), 0u) << event.name;
        }
        EXPECT_TRUE(services.mediation->shown().empty());
        ads().setOff(false);
    }
}

} // namespace
} // namespace sagebrush::test
