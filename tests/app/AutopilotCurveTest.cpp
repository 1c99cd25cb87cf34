/*
 * Drives the autopilot through curved-bullet levels in a headless engine, frame by frame, and
 * judges the outcome from the level reports and the saved record. Each test first writes a record
 * into the temporary data folder and then loads a scene, so the level starts from known progress.
 * From there a fixed cycle runs: the pilot acts, the engine steps, and the watch looks for a
 * finished try. One test follows the offer from a main level and back, the other starts each
 * curved scene directly.
 */
#include "app/Autopilot.h"
#include "app/LevelWatch.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "game/hero/CameraControll.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/GameController.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sagebrush::test::TempDir;

// The autopilot past level 4 on a fresh record: the curved-bullet offer, the curved level itself, the way back.
class AutopilotCurveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine = sagebrush::test::startHeadlessEngine(sagebrush::test::contentDir(), data.path(), true);
    }
    // The engine is dropped here, while the data folder it was started on still exists.
    void TearDown() override { engine.reset(); }

    // The record must be on disk before the scene is loaded, since the level is meant to start
    // from this progress and not from an earlier one.
    void start(const game::Save& save, const std::string& scene) {
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), save), "");
        engine::SceneManager::loadScene(scene);
    }
    [[nodiscard]] game::Save saved() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path())).record;
    }
    [[nodiscard]] static std::string scene() { return engine::SceneManager::activeScene().name; }

    // Plays until the scene is `until` again after having left it, or the frames run out; the finished tries' lines.
    std::vector<app::LevelReport> play(app::Autopilot& pilot, int seconds, const std::string& backTo,
                                       bool* draggedInFlight = nullptr) {
        app::LevelWatch watch(data.path());
        std::vector<app::LevelReport> tries;
        bool left = false;
        // The limit is counted in frames, sixty for each requested second: 240 allows 14,400
        // frames. Running out is not reported here; the caller notices it from too few tries.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            // Input is chosen before the step so that this frame can process it, and the watch
            // runs after the step to see its result.
            pilot.act();
            engine->step();
            if (auto report = watch.afterFrame()) {
                tries.push_back(*report);
            }
            // Looked up anew each frame because scene changes replace the level, and there may be
            // none at the moment.
            const game::GameController* level = game::GameController::gameController.get();
            const bool curve = level != nullptr && level->gameType == game::GameController::GameTypes::SlowBullet;
            // Only touches during a curved level count, so an aiming drag in the main level cannot
            // satisfy the steering check.
            if (draggedInFlight != nullptr && curve) {
                for (const engine::Touch& touch : engine::InputSystem::current()->touches()) {
                    *draggedInFlight = *draggedInFlight || touch.phase == engine::TouchPhase::Moved;
                }
            }
            // Play begins in the scene it must return to, so the name alone proves nothing. Once
            // set, the flag stays set, and the loop then also waits for two reports: the main
            // level left by the offer and the curved level.
            left = left || scene() != backTo;
            if (left && scene() == backTo && tries.size() >= 2) {
                break;
            }
        }
        return tries;
    }

    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(AutopilotCurveTest, AcceptsTheFirstOfferWinsTheCurvedLevelByDragsAndComesBack) {
    game::Save fresh;
    fresh.currLevel = 5;
    start(fresh, "level_5");
    app::Autopilot::Style style;
    style.takeFirstOffer = true;
    app::Autopilot pilot(style);
    bool dragged = false;
    const std::vector<app::LevelReport> tries = play(pilot, 240, "level_5", &dragged);
    // Stops the test before the entries are indexed; the message itself prints the first try only
    // if there is one.
    ASSERT_GE(tries.size(), 2u) << scene() << (tries.empty() ? std::string() : " " + tries[0].line());
    EXPECT_EQ(tries[0].result, "offer") << "the offer taken before the first shot leaves the main level";
    const app::LevelReport& curve = tries[1];
    EXPECT_EQ(curve.type, "SlowBullet");
    EXPECT_EQ(curve.result, "win") << curve.line();
    EXPECT_GE(curve.bullets, 1);
    EXPECT_LE(curve.bullets, 4);
    EXPECT_NE(curve.line().find("type=SlowBullet"), std::string::npos);
    EXPECT_NE(curve.line().find(" bullets=" + std::to_string(curve.bullets)), std::string::npos);
    EXPECT_TRUE(dragged) << "the bullet was steered through drags";
    EXPECT_EQ(scene(), "level_5") << "back to the main level";
    const game::Save file = saved();
    ASSERT_EQ(file.SlowBulletSaveData->size(), 2u);
    // The curved win moves its own entry on to 2, while the main level checked next stays at 5.
    EXPECT_EQ(file.SlowBulletSaveData->front().CurrLevel, 2);
    EXPECT_EQ(file.currLevel, 5);
    EXPECT_GT(file.money, 0);
}

// Every curved-bullet scene of the list can be won by steering alone.
TEST_F(AutopilotCurveTest, WinsEveryCurvedScene) {
    for (int number = 1; number <= 12; ++number) {
        const std::string name = "curve_" + std::to_string(number);
        game::Save save;
        save.currLevel = 9;
        save.FirstCurveBulletStart = true;
        // The optional list has to be created before an entry can be pushed into it.
        save.SlowBulletSaveData.emplace();
        // Scene and entry use the same number, so curve_7 runs with an entry made for 7.
        save.SlowBulletSaveData->push_back(game::GameController::MakeSlowBulletEntry(number, 0));
        start(save, name);
        // A new pilot and watch for each scene keep taps, shots and reports from carrying over,
        // although the engine and data folder are shared by all twelve rounds.
        app::Autopilot pilot(app::Autopilot::Style{});
        app::LevelWatch watch(data.path());
        std::optional<app::LevelReport> report;
        // Ends at the first finished try, won or lost, or after 9,000 frames, so a scene gets no
        // second attempt.
        for (int frame = 0; frame < 150 * 60 && !report; ++frame) {
            pilot.act();
            engine->step();
            report = watch.afterFrame();
        }
        // Gathered for the failure text, which tells a stuck level from a slow one; without a rig
        // the flags print 0 and the bullet figures print -9.
        const game::GameController* gc = game::GameController::gameController.get();
        const game::CameraControll* rig = gc ? gc->CameraController().get() : nullptr;
        ASSERT_TRUE(report.has_value()) << name << " " << scene() << " pause=" << (gc && gc->pause)
                                        << " rig=" << (rig != nullptr) << " mod=" << (rig && rig->SlowBulletMod())
                                        << " ready=" << (rig && rig->ReadyToAttack())
                                        << " fov=" << (rig && rig->FovOut()) << " end=" << (rig && rig->LevelEnd())
                                        << " taps=" << pilot.taps().size() << " shots=" << pilot.shotsReleased()
                                        << " started=" << (rig && rig->SlowBulletMod()->IsStarted())
                                        << " endanim=" << (rig && rig->SlowBulletMod()->IsEndAnim())
                                        << " count=" << (rig ? rig->SlowBulletMod()->BulletCount() : -9) << " pos="
                                        << (rig ? rig->SlowBulletMod()->Bullet()->transform().position().z : -9.0f)
                                        << " scale=" << engine::Time::timeScale();
        EXPECT_EQ(report->result, "win") << name << ": " << report->line();
    }
}

} // namespace
