/*
 * Drives the upgrade window on a level assembled in code and checks its step counting, spending,
 * ad rewards, countdown locks and closing report. The fixture builds the level for each test, and
 * open() puts a new window from the prefab on the level's UI. Tests then call the window's button
 * and ad methods directly and read the outcome from its child objects, the GameController and the
 * recorded analytics. Whatever decides what a showing offers, such as the heal flag or the
 * magazine, has to be set before open(), because the window makes that choice while it sets itself
 * up.
 */
#include "../level/LevelFixture.h"

#include "engine/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UpdateUI.h"

#include <string>

namespace {

using game::UpdateUI;
using sagebrush::test::LevelFixture;

// The upgrade window from its template, opened on a level built in code the way the win claim opens it.
class UpdateUITest : public LevelFixture {
protected:
    // The base set-up comes first because installUi works on the engine it leaves behind. The two
    // frames at the end let the level run before a test opens the window on it.
    void SetUp() override {
        LevelFixture::SetUp();
        engine::installUi(*engine);
        controller = &makeLevel();
        engine->runFrames(2);
    }

    // Each call is a new showing. The previous window is destroyed and a step run so that it is
    // gone before its successor appears, which means a reference returned by an earlier call must
    // not be used after the next one.
    UpdateUI& open() {
        if (windowObject != nullptr) {
            engine::destroy(*windowObject);
            engine->step();
        }
        const engine::Prefab* prefab = engine::Resources::load("prebaf/UI/UPDATE_windows");
        EXPECT_NE(prefab, nullptr);
        windowObject = &engine::instantiate(*prefab, &ui->transform());
        ui->updateWindows = engine::Ref<engine::GameObject>(*windowObject);
        // The window is switched off for a step and on again, so it goes through a real change
        // from inactive to active instead of simply existing from the start.
        windowObject->setActive(false);
        engine->step();
        windowObject->setActive(true);
        engine->step(); // set-up on the first active frame
        return *windowObject->getComponent<UpdateUI>();
    }

    // Paths are relative to the window's root. Inactive children are found too, which is why tests
    // can ask whether a hidden button's activeSelf() is false; a null result means that the path
    // does not exist.
    [[nodiscard]] engine::GameObject* at(const std::string& path) const {
        engine::Transform* found = windowObject->transform().find(path);
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    // A wrong path or an object without a Text gives "<missing>", so a comparison fails with a
    // readable value instead of a null dereference.
    [[nodiscard]] std::string text(const std::string& path) const {
        engine::GameObject* object = at(path);
        return object != nullptr && object->getComponent<engine::Text>() != nullptr
                   ? object->getComponent<engine::Text>()->text()
                   : std::string("<missing>");
    }
    [[nodiscard]] float fill(const std::string& panel) const {
        return at(panel + "/Progress_bar_2")->getComponent<engine::Image>()->fillAmount();
    }
    // Reads the price from the label, so spending is compared with what the player sees. std::stoi
    // throws when the label does not begin with a number, and "<missing>" does just that.
    [[nodiscard]] int price(const std::string& panel) const { return std::stoi(text(panel + "/UP_Button/MONEY_Text")); }

    game::GameController* controller = nullptr;
    // The current showing, null until the first open(). The engine owns the object; this is only a
    // pointer to it.
    engine::GameObject* windowObject = nullptr;
};

TEST_F(UpdateUITest, StepsPerLevelGrowToSixAndTheBarShowsTheStepsDone) {
    // One record is carried through all eight levels, so a wrong rollover at any level also upsets
    // the levels after it.
    UpdateUI::Counters c;
    const int expectedPerLevel[] = {1, 2, 3, 4, 5, 6, 6, 6};
    for (int level = 0; level < 8; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(c.stepsPerLevel, expectedPerLevel[level]);
        ASSERT_EQ(c.shownLevel, level + 1);
        for (int step = 1; step <= expectedPerLevel[level]; ++step) {
            // levelStep changes the record in place and returns where the bar should go. On level
            // 3 the targets are 1/3, 2/3 and 1; the last one is still 1 although the record has
            // already rolled over to level 4, which needs four steps.
            const float target = UpdateUI::levelStep(c);
            EXPECT_FLOAT_EQ(target, static_cast<float>(step) / static_cast<float>(expectedPerLevel[level]));
        }
    }
    // A record with no steps per level (or too many done) must not divide the bar by zero.
    UpdateUI::Counters broken{1, 0, 9};
    // The record holds the shown level, the steps per level and the steps done. Nine done of zero
    // counts as a finished level, so the bar goes to 1 and the level from 1 to 2.
    const float target = UpdateUI::levelStep(broken);
    EXPECT_FLOAT_EQ(target, 1.0f);
    EXPECT_EQ(broken.shownLevel, 2);
}

// Many showings in a row: the offer alternates, the money label is what is spent, a bought step moves the bar,
// and money never goes below zero however low it starts.
TEST_F(UpdateUITest, ShowingsAlternateAndSpendExactlyThePriceNeverBelowZero) {
    controller->Money(700);
    // Read before the window opens, because set-up flips the flag: the value from before the flip
    // names the panel that this showing offers.
    bool offeredHeal = controller->IsHealUpdateInUpdateWindows();
    int bought = 0;
    for (int showing = 0; showing < 12; ++showing) {
        SCOPED_TRACE(showing);
        controller->CurrLevel(controller->CurrLevel() + 1);
        UpdateUI& window = open();
        EXPECT_NE(controller->IsHealUpdateInUpdateWindows(), offeredHeal) << "the flag flips at every showing";
        const std::string panel = offeredHeal ? "UpdateHeal" : "UpdateDamage";
        EXPECT_TRUE(at(panel)->activeSelf());
        EXPECT_FALSE(at(offeredHeal ? "UpdateDamage" : "UpdateHeal")->activeSelf());
        const int cost = price(panel);
        const int before = controller->Money();
        // Taken before the press, so that the counter can be compared after the upgrade.
        const int stepsBefore = offeredHeal ? controller->HealLevelExpInner() : controller->DamageLevelExpInner();
        if (offeredHeal) {
            window.updateHealBtn();
            window.updateHealBtn(); // a double tap
        } else {
            window.updateDamageBtn();
            window.updateDamageBtn();
        }
        if (before >= cost) {
            ++bought;
            EXPECT_EQ(controller->Money(), before - cost) << "spent once";
            EXPECT_EQ(offeredHeal ? window.CostHeal() : window.CostDamage(), cost);
            EXPECT_FALSE(at(panel + "/UP_Button")->activeSelf());
            // Long enough for the bar to sit out its 0.3 s wait and finish moving before its fill
            // is read.
            engine->runSeconds(1.5f);
            const UpdateUI::Counters now{offeredHeal ? controller->HealLevelExp() : controller->DamageLevelExp(),
                                         offeredHeal ? controller->HealLevelExpMax() : controller->DamageLevelExpMax(),
                                         offeredHeal ? controller->HealLevelExpInner()
                                                     : controller->DamageLevelExpInner()};
            EXPECT_FLOAT_EQ(fill(panel), static_cast<float>(now.stepsDone) / static_cast<float>(now.stepsPerLevel));
            // A step either adds one to the counter or completes the level and returns it to zero,
            // in which case the bar checked above is empty again.
            EXPECT_TRUE(now.stepsDone == stepsBefore + 1 || now.stepsDone == 0);
        } else {
            EXPECT_EQ(controller->Money(), before) << "short of money: nothing spent";
            EXPECT_TRUE(at("NotMoney_window")->activeSelf());
        }
        EXPECT_GE(controller->Money(), 0);
        offeredHeal = !offeredHeal;
    }
    // Without this the test could pass with every showing short of money and no purchase checked.
    EXPECT_GT(bought, 0);
}

TEST_F(UpdateUITest, MoneyEqualToThePriceBuysAndOneLessOpensTheAdOffer) {
    controller->IsHealUpdateInUpdateWindows(true);
    UpdateUI& window = open();
    const int cost = price("UpdateHeal");
    // Set after opening, once the price is known, so the window has to look at the money when the
    // button is pressed.
    controller->Money(cost - 1);
    const int health = controller->MaxHPHero();
    window.updateHealBtn();
    EXPECT_EQ(controller->Money(), cost - 1);
    EXPECT_TRUE(at("NotMoney_window")->activeSelf());
    EXPECT_EQ(text("NotMoney_window/Prize_bar/SKILL_NAME_text"), "HEALTH");
    EXPECT_FALSE(at("NotMoney_window/Prize_bar/Skills_icon/damage")->activeSelf());

    // The ad route: a reward reported twice grants one step.
    window.AdsHealOrDamgeComplited();
    window.AdsHealOrDamgeComplited();
    EXPECT_EQ(controller->MaxHPHero(), health + 10);
    EXPECT_EQ(window.CostHeal(), 0) << "nothing spent on the ad route";
    EXPECT_FALSE(at("NotMoney_window")->activeSelf());

    // The first showing flipped the flag, so it is set again to get the heal offer a second time.
    // The price is also read anew from the new window.
    controller->IsHealUpdateInUpdateWindows(true);
    UpdateUI& again = open();
    controller->Money(price("UpdateHeal"));
    again.updateHealBtn();
    EXPECT_EQ(controller->Money(), 0) << "money equal to the price buys";
}

TEST_F(UpdateUITest, CompletedLevelFillsTheBarShowsTheBadgeAndEmptiesIt) {
    // Level 1 with one step needed and none done: a single grant completes it, and level 2 then
    // needs two steps.
    controller->ReloadSpeedLevelExp(1);
    controller->ReloadSpeedLevelExpMax(1);
    controller->ReloadSpeedLevelExpInner(0);
    UpdateUI& window = open();
    window.AdsReloadComplited();
    window.AdsReloadComplited(); // one grant per showing
    EXPECT_FALSE(at("UpdateReload/FREE_Button")->activeSelf());
    EXPECT_EQ(controller->ReloadSpeedLevelExp(), 2);
    EXPECT_EQ(controller->ReloadSpeedLevelExpMax(), 2);
    engine->runSeconds(0.2f);
    EXPECT_FLOAT_EQ(fill("UpdateReload"), 0.0f) << "the bar waits 0.3 s";
    engine->runSeconds(1.0f);
    EXPECT_EQ(text("UpdateReload/Level_UP/LVEL_Text"), "LVL\n2");
    // The bar has filled and emptied again by now, since level 2 starts with none of its two steps
    // done.
    EXPECT_FLOAT_EQ(fill("UpdateReload"), 0.0f);
    EXPECT_EQ(text("UpdateReload/UPGRADE_TO_Text"), "");
    EXPECT_EQ(text("UpdateReload/UPGRADE_NUM_Text"), std::to_string(controller->ReloadSpeedLevel() * 12 + 88));
}

TEST_F(UpdateUITest, LocksCountDownWhileNoAdIsReadyAndHoldAfterAPress) {
    UpdateUI& window = open(); // the ad SDK is not started here: no rewarded ad is ready
    EXPECT_TRUE(at("UpdateAim/LOCK")->activeSelf());
    // The label is sampled at opening and then once a second. The first four samples read 3, 2, 1
    // and 3 again, so the count wraps round without passing through 0.
    std::string digits = text("UpdateAim/LOCK/Text");
    for (int tick = 0; tick < 4; ++tick) {
        engine->runSeconds(1.0f);
        digits += text("UpdateAim/LOCK/Text");
    }
    EXPECT_EQ(digits.substr(0, 4), "3213");
    window.showAdsAim();
    const std::string held = text("UpdateAim/LOCK/Text");
    engine->runSeconds(2.5f);
    EXPECT_EQ(text("UpdateAim/LOCK/Text"), held) << "the poll rests for 3 s after a press";
    engine->runSeconds(1.5f);
    EXPECT_NE(text("UpdateAim/LOCK/Text"), held) << "and counts again afterwards";
}

TEST_F(UpdateUITest, CloseSendsOneEventWithWhatWasTaken) {
    controller->BulletRifl(12);
    controller->CountAmo(12);
    controller->IsHealUpdateInUpdateWindows(false);
    // Far more than the price, so that the purchase below goes through.
    controller->Money(100000);
    UpdateUI& window = open();
    EXPECT_FALSE(at("BulletPanel/Bullet/Bullet_Button")->activeSelf()) << "a full magazine hides the bullet offer";
    const int cost = price("UpdateDamage");
    window.updateDamageBtn();
    window.AdsAimComplited();
    // Drops what was sent while opening and upgrading, leaving only the events of the close.
    analytics.clear();
    window.closeWindow();
    window.closeWindow();
    const auto events = analytics.named("upgrade_window");
    ASSERT_EQ(events.size(), 1u);
    const auto params = sagebrush::test::RecordingAnalytics::texts(events.front());
    auto value = [&](const std::string& name) {
        for (const auto& [key, text] : params) {
            if (key == name) {
                return text;
            }
        }
        return std::string("<none>");
    };
    EXPECT_EQ(value("more_bullets"), "0");
    EXPECT_EQ(value("upgrade_1_value"), "0");
    // An upgrade taken through an ad is reported as "ads", a bought one as the price paid, and one
    // not taken as "0".
    EXPECT_EQ(value("upgrade_3_value"), "ads");
    EXPECT_EQ(value("upgrade_2_value"), "0");
    EXPECT_EQ(value("upgrade_4_value"), std::to_string(cost));
    // The controller already stands on the next level here, so the level just won is one less.
    EXPECT_EQ(value("level_number"), std::to_string(controller->CurrLevel() - 1));
    EXPECT_EQ(params.front().first, "level_number");
    EXPECT_EQ(params.back().first, "upgrade_4_value");
}

} // namespace
