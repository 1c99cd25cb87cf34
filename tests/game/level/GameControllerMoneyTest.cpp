/*
 * Drives a GameController inside a test level and checks how money, cosmetic choices, skill steps
 * and reward calls show up in its getters, the progress file, the on-screen label, the analytics
 * records and the hero's models. The tests share one pattern: optionally write a progress record,
 * build the level, step the engine so the first frame runs, call the controller, then step again
 * where the effect needs frames. A record has to be on disk before the level is built, because the
 * controller takes its starting values from it. Reading the file back separately from the getters
 * tells saved state from state held only in memory.
 */
#include "LevelFixture.h"

#include "engine/Transform.h"
#include "game/hero/RiflesTemplates.h"
#include "game/save/ProgressFile.h"

#include <string>
#include <vector>

namespace {

using game::GameController;
using sagebrush::test::LevelFixture;
using sagebrush::test::RecordingAnalytics;
using Types = game::GameController::GameTypes;

class GameControllerMoneyTest : public LevelFixture {
protected:
    // Takes the record by value, so the queue fields filled in here don't change the caller's
    // copy. An empty result from the write counts as success. A failing ASSERT leaves only this
    // helper, not the test that called it.
    void writeRecord(game::Save record) {
        record.newBandleQueue = true;
        record.newBandleRiffleQueue = true;
        record.queueBandle = std::vector<std::string>{"hat,3"};
        ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
    }
    [[nodiscard]] game::Save readRecord() const {
        auto loaded = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path()));
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(loaded.status, game::ProgressFile::Status::Read);
        return loaded.record;
    }
    // A level whose hero has the hat holder "hat_holder"/"Hats" and the rifle holder of the level scenes, with two
    // hat templates and a rifle table of three rows.
    GameController& dressableLevel() {
        // The holders and tables below are added before the caller's first step, since that step
        // already dresses the hero from them.
        GameController& controller = makeLevel();
        engine::GameObject& hatHolder = engine::GameObject::create("hat_holder", &hero->transform());
        hats = &engine::GameObject::create("Hats", &hatHolder.transform()).transform();
        engine::GameObject::create("hat_0", hats);
        engine::GameObject& rifleHolder = engine::GameObject::create("riffle_holder", &hero->transform());
        rifles = &rifleHolder.transform();
        engine::GameObject::create("riffle_0", rifles);
        hero->hat = engine::Ref<engine::GameObject>(hatHolder);
        hero->riffle = engine::Ref<engine::GameObject>(rifleHolder);
        // Skin 0 takes Riffle_10 and skin 1 takes Riffle_11. These names don't occur among the
        // rifle rows 0 to 2, so a model landing in the wrong holder shows up by name.
        controller.allHeroHadMaterial = {engine::PrefabRef{"prebaf/Weapons/Riffle_10"},
                                         engine::PrefabRef{"prebaf/Weapons/Riffle_11"}};
        std::vector<game::HeroRifles> rows(3);
        for (int i = 0; i < 3; ++i) {
            rows[static_cast<std::size_t>(i)].weaponPrefab =
                engine::PrefabRef{"prebaf/Weapons/Riffle_" + std::to_string(i)};
        }
        engine::GameObject::create("Rifles").addComponent<game::RiflesTemplates>().Rifles(rows);
        return controller;
    }
    // Lists the children in holder order. Comparing the whole list also catches an old model left
    // beside the new one, which looking for a single name would miss.
    [[nodiscard]] static std::vector<std::string> childNames(const engine::Transform& holder) {
        std::vector<std::string> names;
        for (const engine::Transform* child : holder.children()) {
            names.push_back(child->gameObject().name());
        }
        return names;
    }

    // Non-owning pointers into the scene, set by dressableLevel() and null in tests that use plain
    // makeLevel(). They must not be used once their objects are destroyed.
    engine::Transform* hats = nullptr;
    engine::Transform* rifles = nullptr;
};

TEST_F(GameControllerMoneyTest, SpendingSavesTellsTheLabelAndReportsTheAmount) {
    game::Save record;
    record.money = 1000;
    writeRecord(record);
    GameController& controller = makeLevel();
    engine->step();

    const std::string label = "MONEY_count/Money_count_Text";
    ASSERT_EQ(screenText(label), "1000");
    // The balance and the file change at once, while the label needs frames to catch up. After 30
    // frames it is strictly between 700 and 1000, and after 62 it has passed its 60-frame count
    // and rests at 700.
    controller.moneySpend(300, "buy", "hat_3");
    EXPECT_EQ(controller.Money(), 700);
    EXPECT_EQ(readRecord().money, 700);
    engine->runFrames(30);
    const int counting = std::stoi(screenText(label));
    EXPECT_GT(counting, 700) << "the label counts down over 60 frames";
    EXPECT_LT(counting, 1000);
    engine->runFrames(32);
    EXPECT_EQ(screenText(label), "700");
    controller.moneySpend(-50, "buy", "refund"); // a negative amount adds and reports a positive value
    EXPECT_EQ(controller.Money(), 750);

    const auto spent = analytics.named("soft_currency");
    // Fatal on purpose: the lines below index both entries.
    ASSERT_EQ(spent.size(), 2u);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The reported value is the change in balance, so its sign is opposite to the argument:
    // spending 300 reports -300, and spending -50 reports 50.
    EXPECT_EQ(RecordingAnalytics::texts(spent[0]),
              (Pairs{{"category", "buy"}, {"item_id", "hat_3"}, {"value", "-300"}}));
    EXPECT_EQ(RecordingAnalytics::texts(spent[1]),
              (Pairs{{"category", "buy"}, {"item_id", "refund"}, {"value", "50"}}));
}

TEST_F(GameControllerMoneyTest, FreeMoneyIsInTheFileBeforeTheLabelShowsIt) {
    GameController& controller = makeLevel();
    engine->step();
    const std::string label = "MONEY_count/Money_count_Text";
    // No record was written, so the balance starts at 0 and the reward makes it 300. The checks
    // then fall at 0.4 s, still waiting, 0.6 s, counting, and 1.7 s, finished.
    controller.setAdsMoney();
    EXPECT_EQ(readRecord().money, 300);
    EXPECT_EQ(screenText(label), "0");
    engine->runSeconds(0.4f);
    EXPECT_EQ(screenText(label), "0") << "the label waits half a second";
    engine->runSeconds(0.2f);
    EXPECT_LT(std::stoi(screenText(label)), 300) << "then counts up";
    engine->runSeconds(1.1f);
    EXPECT_EQ(screenText(label), "300");
}

TEST_F(GameControllerMoneyTest, CosmeticIdsAreRangeChecked) {
    GameController& controller = makeLevel(Types::Bonus); // no dressing: only the record matters here
    engine->step();

    controller.setSkinPers(3);
    EXPECT_TRUE(controller.OpenSkinPers()[3]);
    EXPECT_EQ(controller.CurrSkinPers(), 3);
    // Rifle ids run on across two arrays: 14 lands in entry 2 of the second, so that array starts
    // at id 12, while id 5 below stays in the first.
    controller.setSkinRiffle(14); // second rifle array, entry 2
    EXPECT_TRUE(controller.OpenSkinRiffleThreeSlot()[2]);
    EXPECT_EQ(controller.CurrSkinRiffle(), 14);
    controller.setSkinRiffle(5);
    EXPECT_TRUE(controller.OpenSkinRiffle()[5]);
    controller.OpenFace(2);
    EXPECT_TRUE(controller.OpenSkinFace()[2]);
    EXPECT_EQ(controller.CurrFace(), 2);
    // For faces -1 is an accepted choice, unlike for skins and rifles, where negative ids are
    // refused below. The first refused negative face is -2.
    controller.SwichFace(-1);
    EXPECT_EQ(controller.CurrFace(), -1);

    // Snapshot taken after the accepted calls, so comparing whole records shows that none of the
    // seven refused ids touched any field.
    const game::Save before = readRecord();
    controller.setSkinPers(12);
    controller.setSkinPers(-1);
    controller.swichSkinPers(40);
    controller.setSkinRiffle(18);
    controller.swichSkinRiffle(-3);
    controller.OpenFace(6);
    controller.SwichFace(-2);
    EXPECT_EQ(controller.CurrSkinPers(), 3);
    EXPECT_EQ(controller.CurrSkinRiffle(), 5);
    EXPECT_EQ(controller.CurrFace(), -1);
    EXPECT_EQ(readRecord(), before) << "a refused id writes nothing";

    const game::Save after = readRecord();
    EXPECT_EQ(after.currSkinPers, 3);
    EXPECT_EQ(after.currSkinRiffle, 5);
    // Choosing rifle 5 later moved the current id but did not close rifle 14, which stays open in
    // the saved record.
    EXPECT_TRUE((*after.openSkinRiffleThreeSlot)[2]);
}

TEST_F(GameControllerMoneyTest, DressingReplacesTheHatAndRifleOnceEvenTwiceInOneFrame) {
    GameController& controller = dressableLevel();
    engine->step(); // first frame: dressed with skin 0 and rifle 0
    EXPECT_EQ(childNames(*hats), std::vector<std::string>{"Riffle_10"});
    EXPECT_EQ(childNames(*rifles), std::vector<std::string>{"Riffle_0"});

    // Three changes fall before a single step. The last rifle call wins, so the holder ends with
    // Riffle_1 alone and no Riffle_2 from the call before it.
    controller.swichSkinPers(1);
    controller.setSkinRiffle(2);
    controller.swichSkinRiffle(1);
    engine->step();
    EXPECT_EQ(childNames(*hats), std::vector<std::string>{"Riffle_11"});
    EXPECT_EQ(childNames(*rifles), std::vector<std::string>{"Riffle_1"});
}

TEST_F(GameControllerMoneyTest, DressingWithoutOldModelsOrTemplatesKeepsWhatThereIs) {
    GameController& controller = dressableLevel();
    engine->step();
    // Empty holders: the new models simply arrive.
    for (engine::Transform* holder : {hats, rifles}) {
        // The step after this loop lets the removal settle, so the next dressing finds no old
        // model to replace.
        engine::destroy(holder->child(0)->gameObject());
    }
    engine->step();
    // Only the skin is switched, yet a rifle model is expected as well: dressing covers both
    // holders.
    controller.swichSkinPers(0);
    engine->step();
    EXPECT_EQ(childNames(*hats).size(), 1u);
    EXPECT_EQ(childNames(*rifles).size(), 1u);

    // A skin id without a hat template, and a rifle without a row, keep the models the hero wears.
    controller.swichSkinPers(7);
    controller.swichSkinRiffle(9);
    engine->step();
    EXPECT_EQ(childNames(*hats), std::vector<std::string>{"Riffle_10"});
    EXPECT_EQ(childNames(*rifles), std::vector<std::string>{"Riffle_0"});

    // No hat holder at all.
    engine::destroy(hats->parent()->gameObject());
    engine->step();
    EXPECT_NO_FATAL_FAILURE(controller.swichSkinPers(1));
    engine->step();
}

TEST_F(GameControllerMoneyTest, UpgradeStepsFollowTheirTablesAndLimits) {
    GameController& controller = makeLevel();
    engine->step();
    // Fixed starting values make the expected numbers independent of the defaults. The amount
    // passed is 0, so the changes come from the step tables: ten steps add 0.96, an average of
    // 0.096, and the eleventh adds 0.064. The 30 further steps run into the upper limit of 2.6.
    controller.ReloadSpeed(1.0f);
    controller.ReloadSpeedLevel(1);
    for (int i = 0; i < 10; ++i) {
        controller.setSkillUpdate("reload", 0.0f);
    }
    EXPECT_NEAR(controller.ReloadSpeed(), 1.96f, 1e-4f);
    controller.setSkillUpdate("reload", 0.0f);
    EXPECT_NEAR(controller.ReloadSpeed(), 2.024f, 1e-4f);
    for (int i = 0; i < 30; ++i) {
        controller.setSkillUpdate("reload", 0.0f);
    }
    EXPECT_FLOAT_EQ(controller.ReloadSpeed(), 2.6f);

    // Aim speed goes down as it improves: ten steps take 30 to 15, the eleventh takes 0.5 more,
    // and further steps stop at the lower limit of 10.
    controller.AimSpeed(30.0f);
    controller.AimSpeedLevel(1);
    for (int i = 0; i < 10; ++i) {
        controller.setSkillUpdate("aim", 0.0f);
    }
    EXPECT_FLOAT_EQ(controller.AimSpeed(), 15.0f);
    controller.setSkillUpdate("aim", 0.0f);
    EXPECT_FLOAT_EQ(controller.AimSpeed(), 14.5f);
    for (int i = 0; i < 30; ++i) {
        controller.setSkillUpdate("aim", 0.0f);
    }
    EXPECT_FLOAT_EQ(controller.AimSpeed(), 10.0f);

    const int health = controller.MaxHPHero();
    const int healthLevel = controller.HeroHealthLevel();
    // Health does use the amount passed, cut to a whole number: 12.9 adds 12.
    controller.setSkillUpdate("heal", 12.9f);
    EXPECT_EQ(controller.MaxHPHero(), health + 12);
    EXPECT_EQ(controller.HeroHealthLevel(), healthLevel + 1);
    controller.setSkillUpdate("damage", std::numeric_limits<float>::quiet_NaN()); // adds nothing, still a step
    // The level in memory is one ahead of the file, so a skill step alone does not save. The
    // reward calls in the next test do.
    EXPECT_EQ(controller.HeroDamageLevel(), 1 + readRecord().heroDamageLevel);
    controller.setSkillUpdate("speed", 5.0f);
    EXPECT_EQ(controller.MaxHPHero(), health + 12);
}

TEST_F(GameControllerMoneyTest, RewardPlacementsSaveAndTellTheScreens) {
    game::Save record;
    record.bulletRifl = 3;
    writeRecord(record);
    GameController& controller = makeLevel();
    // A bare object stands in for the window, which lets the rewards run and save while the
    // missing component is only logged.
    ui->updateWindows = engine::Ref<engine::GameObject>(engine::GameObject::create("UpdateWindows"));
    engine->step();

    controller.setBulletComplite(); // an old small magazine jumps to the floor
    EXPECT_EQ(controller.BulletRifl(), 4);
    // At 12 a further reward leaves the magazine size as it is.
    controller.BulletRifl(12);
    controller.setBulletComplite();
    EXPECT_EQ(readRecord().bulletRifl, 12);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no upgrade window")) << "a level without the window says so";

    const int reloadLevel = controller.ReloadSpeedLevel();
    controller.setReloadAdsComplite(); // the window here has no upgrade component: only the log hears it
    EXPECT_EQ(readRecord().reloadSpeedLevel, reloadLevel + 1);
    const int aimLevel = controller.AimSpeedLevel();
    controller.setAimAdsComplite();
    EXPECT_EQ(readRecord().aimSpeedLevel, aimLevel + 1);
    controller.setHealOrDamageAdsComplite();
    // Taken after the heal or damage reward, so whatever that call saved is not mistaken for an
    // effect of the bundle.
    const game::Save beforeBundle = readRecord();
    controller.setBandleRevart(); // the gift box that pays the bundle is not on the level: nothing changes
    EXPECT_EQ(readRecord().money, beforeBundle.money);
    controller.saveShowAds(true);
    EXPECT_TRUE(readRecord().showAdsXX);
    EXPECT_TRUE(controller.ShowAds());
}

} // namespace
