#include "LevelScreenFixture.h"

#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "game/level/BiomSetting.h"
#include "game/level/BiomSettingScriptableObject.h"
#include "game/ui/UpdateUI.h"
#include "sdk/AdBehaviour.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using sagebrush::test::LevelScreenFixture;

constexpr const char* kWindow = "UPDATE_windows";
constexpr const char* kBulletButton = "UPDATE_windows/BulletPanel/Bullet/Bullet_Button";

// The upgrade window as the player reaches it: a bundled level won at a block position that the biome tables
// follow with the window, the reward claimed, then the window's own buttons.
class UpgradeWindowTest : public LevelScreenFixture {
protected:
    // The biome tables live in the loader scene on a device; here the level gets them directly.
    static void addBiomes() {
        std::vector<game::BiomSettingScriptableObject> bioms;
        for (const char* name : {"Biom_1", "Biom_2", "Biom_3"}) {
            std::string error;
            auto biom = game::BiomSettingScriptableObject::loadFile(
                sagebrush::test::contentDir() / "tables/biomes" / (std::string(name) + ".json"), error);
            ASSERT_TRUE(biom) << error;
            bioms.push_back(*biom);
        }
        game::BiomSetting& setting = engine::GameObject::create("BiomSetting").addComponent<game::BiomSetting>();
        std::string error;
        ASSERT_TRUE(setting.setSettingBioms(std::move(bioms), error)) << error;
    }

    // Level 6 of the first block is followed by the upgrade window.
    void winAndOpenTheWindow() {
        writeRecord(6, 0);
        load("level_1");
        ASSERT_NO_FATAL_FAILURE(addBiomes());
        ASSERT_NO_FATAL_FAILURE(winAndWaitForWindow());
        ASSERT_FALSE(shown("VICTORY_window/CLAIM_NO_AD_Button")) << "the window follows: the ad claim claims plainly";
        const engine::ui::ClickResult claim = click("VICTORY_window/CLAIM_AD_Button");
        ASSERT_TRUE(claim) << claim.describe();
        ASSERT_TRUE(runUntil([] { return shown(kWindow); }, 4.0f)) << "the claim never opened the upgrade window";
        engine->step(); // the window sets itself up on its first frame
    }

    [[nodiscard]] static game::UpdateUI& window() { return *object(kWindow)->getComponent<game::UpdateUI>(); }
    [[nodiscard]] static int magazineShown() {
        const std::string line = text("UPDATE_windows/Stats/bullet/Text");
        EXPECT_TRUE(line.ends_with("/12")) << line;
        return std::stoi(line);
    }
    // Positions of the analytics events of one name (and, when given, one parameter value), in sending order.
    [[nodiscard]] std::vector<std::size_t> positions(const std::string& name, const char* key = nullptr,
                                                     const char* value = nullptr) const {
        std::vector<std::size_t> found;
        const auto& events = analytics.events();
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].name == name && (key == nullptr || param(events[i], key) == value)) {
                found.push_back(i);
            }
        }
        return found;
    }
};

TEST_F(UpgradeWindowTest, TheExtraBulletAdGivesOneBulletShowsItAndCannotBeBoughtTwice) {
    ASSERT_NO_FATAL_FAILURE(winAndOpenTheWindow());
    const int magazine = controller().BulletRifl();
    const int before = magazineShown();
    ASSERT_TRUE(shown(kBulletButton));
    ASSERT_TRUE(runUntil([] { return !shown("UPDATE_windows/BulletPanel/Bullet/LOCK"); }, 5.0f))
        << "the offer stays locked while no rewarded ad is loaded";

    services.mediation->scriptShow(sdk::AdFormat::Rewarded, sdk::ShowScript::rewardThenHidden());
    const std::size_t shows = services.mediation->shown().size();
    const engine::ui::ClickResult press = click(kBulletButton);
    ASSERT_TRUE(press) << press.describe();
    ASSERT_TRUE(runUntil([] { return !shown(kBulletButton); }, 2.0f)) << "the paid offer hides its button";
    EXPECT_EQ(controller().BulletRifl(), magazine + 1);
    EXPECT_EQ(readRecord().bulletRifl, magazine + 1) << "the magazine is saved at once";

    // The bullet icon flies to its place, lands, and the stat line is written again.
    EXPECT_FALSE(shown("UPDATE_windows/BulletPanel/BulletFX"));
    ASSERT_TRUE(runUntil([] { return shown("UPDATE_windows/BulletPanel/BulletFX"); }, 3.0f)) << "the icon never landed";
    EXPECT_EQ(magazineShown(), before + 1);

    // Once per showing: the button is gone, and a press that still arrives (a stale click list) asks for no ad.
    EXPECT_FALSE(click(kBulletButton));
    window().showAdsBullet();
    engine->runSeconds(1.0f);
    EXPECT_EQ(services.mediation->shown().size(), shows + 1);
    EXPECT_EQ(controller().BulletRifl(), magazine + 1);

    ASSERT_TRUE(click("UPDATE_windows/CLOSE_Button"));
    const auto closed = analytics.named("upgrade_window");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(param(closed[0], "more_bullets"), "1");
    EXPECT_EQ(param(closed[0], "level_number"), "6");
}

TEST_F(UpgradeWindowTest, TheCloseReportsTheWindowOnceBeforeTheLevelMovesOnOnce) {
    // A finger's tap lands inside a frame, where the next-level step runs at once; the two quick presses between
    // frames must neither report the window nor start the next level twice.
    for (const bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "a finger's tap" : "two presses between frames");
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(winAndOpenTheWindow());
        analytics.clear();
        if (finger) {
            const auto point = engine::ui::screenPoint(std::string(kCanvas) + "/UPDATE_windows/CLOSE_Button");
            ASSERT_TRUE(point.has_value());
            engine::InputSystem::current()->pressFinger(0, *point);
            engine->step();
            engine::InputSystem::current()->releaseFinger(0);
            engine->step();
        } else {
            ASSERT_TRUE(click("UPDATE_windows/CLOSE_Button"));
            static_cast<void>(click("UPDATE_windows/CLOSE_Button"));
        }
        ASSERT_TRUE(runUntil([] { return engine::SceneManager::activeScene().buildIndex == 7; }, 10.0f))
            << "the close never led to level 7";

        const std::vector<std::size_t> reported = positions("upgrade_window");
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(param(analytics.events()[reported[0]], "more_bullets"), "0");
        // The next-level step reports the level's end; the window's report comes before it.
        const std::vector<std::size_t> nextLevel = positions("technical", "step_name", "6_endLevel");
        ASSERT_EQ(nextLevel.size(), 1u) << "the next-level step ran once";
        EXPECT_LT(reported[0], nextLevel[0]);
        EXPECT_EQ(readRecord().currLevel, 7);
    }
}

} // namespace
