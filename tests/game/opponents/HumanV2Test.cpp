/*
 * Checks how figures of the newer opponent logic shoot, wait and throw while they follow named
 * points. Apart from one table test of point-name parsing, each test builds a level, spawns
 * figures from their templates, sets fields on them, steps the engine once and then raises the
 * alarm through AttamptEnemy. From there it runs simulated time and judges by what can be
 * observed: muzzle effect plays, grenade objects, the countdown bar and positions. Point names
 * carry the instructions, so a renamed point changes a figure's behaviour.
 */
#include "game/level/LevelFixture.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/opponents/EnemyHideManager.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/Human_v2.h"
#include "game/ui/GrenadeWaitBar.h"

#include <limits>
#include <optional>
#include <string>

namespace {

using game::GameController;
using game::Human_v2;
using sagebrush::test::LevelFixture;

// A level built in code with the opponents' scene contract, for the newer figures from their content templates.
class HumanV2Test : public LevelFixture {
protected:
    // Call this before point(), because it sets the parent that the route markers are created
    // under.
    GameController& level() {
        GameController& controller = makeLevel();
        engine::GameObject& targets = engine::GameObject::create("targetForShot");
        engine::GameObject::create("point_head", &targets.transform()).transform().setPosition({0, 1.6f, 0});
        points = &engine::GameObject::create("points").transform();
        return controller;
    }

    // The figure is placed unrotated under the fixture's humans parent. Callers change its fields
    // through the returned reference before the first engine step.
    Human_v2& spawn(const std::string& path, const std::string& name, const glm::vec3& position) {
        const engine::Prefab* prefab = engine::Resources::load(path);
        EXPECT_NE(prefab, nullptr) << path;
        engine::GameObject& object = engine::instantiate(*prefab, position, glm::quat(1, 0, 0, 0), humans);
        object.setName(name);
        return *object.getComponent<Human_v2>();
    }

    engine::Ref<engine::Transform> point(const std::string& name, const glm::vec3& position) {
        engine::GameObject& object = engine::GameObject::create(name, points);
        object.transform().setPosition(position);
        return engine::Ref<engine::Transform>(object.transform());
    }

    // Counts plays of the muzzle effect since the figure was created, so later readings include
    // earlier shots. A figure without the effect reads as 0.
    static int muzzleShots(const game::Human& human) { return human.effectShot ? human.effectShot->playCount() : 0; }
    static int grenadesInFlight() {
        int count = 0;
        // Finished grenades are left out, so the count can fall back to zero after a throw.
        for (const game::GrenadeLogic* grenade : engine::findObjectsOfType<game::GrenadeLogic>()) {
            count += grenade->IsDone() ? 0 : 1;
        }
        return count;
    }

    // Null until level() has run.
    engine::Transform* points = nullptr;
};

TEST_F(HumanV2Test, ShotCountPointsReadTheDigitsAfterTheS) {
    struct Case {
        const char* name;
        std::optional<int> shots;
    };
    // A name counts when a lower-case "s" comes first and a digit follows directly; reading stops
    // at the first other character, so "s3a" gives 3. Zero is a real count, "s0" gives 0, and
    // differs from no count at all. The twelve-digit case is far beyond a 32-bit int and must come
    // out as the cap.
    const Case cases[] = {
        {"s3", 3},
        {"s12", 12},
        {"s12_porch", 12},
        {"s3a", 3},
        {"s0", 0},
        {"s123456789012", Human_v2::kMaxShotsAtPoint}, // no overflow, however long
        {"s", std::nullopt},
        {"sx", std::nullopt},
        {"start", std::nullopt},
        {"spawn", std::nullopt},
        {"", std::nullopt},
        {"S3", std::nullopt},
        {"p_s3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Human_v2::shotCountOf(c.name), c.shots) << c.name;
    }
}

// A figure that reaches an "s2" point fires two shots there, runs on, and at its last point fires for good; a
// point whose name merely starts with "s" is passed like any other.
TEST_F(HumanV2Test, AFigureFiresTheShotsItsPointAsksForThenRunsOnAndHoldsItsEnd) {
    GameController& controller = level();
    Human_v2& bandit = spawn("prebaf/Enemies/Bandit_v2_rifle", "bandit_rifl", {0, 0, 10});
    bandit.shotWait = 0.5f;
    bandit.wayPointsBandit = {point("start_gate", {2, 0, 10}), point("s2", {4, 0, 10}), point("end", {4, 0, 14})};
    engine->step();
    controller.AttamptEnemy();

    // Stays at -1 if the figure never comes near the counted point, so the later comparison with 2
    // fails in that case too.
    int shotsAtCountedPoint = -1;
    ASSERT_TRUE(runUntil(
        [&] {
            // The value is overwritten for as long as the figure is within one unit, so what
            // remains is the total as it leaves, not as it arrives.
            if (glm::distance(bandit.transform().position(), glm::vec3(4, 0, 10)) < 1.0f) {
                shotsAtCountedPoint = muzzleShots(bandit);
            }
            return glm::distance(bandit.transform().position(), glm::vec3(4, 0, 14)) < 0.5f;
        },
        20.0f))
        << "ran on from the counted point to the end";
    EXPECT_EQ(shotsAtCountedPoint, 2);
    // The count is cumulative: one shot at "start_gate" plus two at "s2" would give 3. Still
    // reading 2 on arrival also rules out shots on the last leg.
    EXPECT_EQ(muzzleShots(bandit), 2) << "no shot at a point named like \"start_gate\"";
    engine->runSeconds(8.0f);
    // Five means at least three shots from the end, more than the two that the counted point
    // allowed.
    EXPECT_GE(muzzleShots(bandit), 5) << "fires on and on from the route's end";
    EXPECT_TRUE(bandit.AtEndPosition());
    EXPECT_LT(glm::distance(bandit.transform().position(), glm::vec3(4, 0, 14)), 0.5f);
}

TEST_F(HumanV2Test, DelayedStartsWaitTheirTimeOrForAnotherFiguresDeath) {
    GameController& controller = level();
    Human_v2& late = spawn("prebaf/Enemies/Bandit_v2_pistol", "late", {-3, 0, 12});
    // The checks below straddle this delay: no attempt at 2.5 seconds, an attempt by 3.5, and
    // shots by 4.5.
    late.waitForStart = 3.0f;
    late.humanBanditType = game::Human::HumanBanditType::idleShot;
    Human_v2& watcher = spawn("prebaf/Enemies/Bandit_v2_pistol", "watcher", {3, 0, 12});
    watcher.humanBanditType = game::Human::HumanBanditType::idleShot;
    Human_v2& watched = spawn("prebaf/Enemies/Bandit_v2_pistol", "watched", {6, 0, 14});
    // The reference has to be in place before the alarm, otherwise nothing would hold the watcher
    // back.
    watcher.deadHumanWait = engine::Ref<engine::GameObject>(watched.gameObject());
    engine->step();
    controller.AttamptEnemy();

    engine->runSeconds(2.5f);
    EXPECT_FALSE(late.IsAttempt());
    EXPECT_EQ(muzzleShots(late), 0);
    engine->runSeconds(1.0f);
    EXPECT_TRUE(late.IsAttempt());
    engine->runSeconds(1.0f);
    EXPECT_GT(muzzleShots(late), 0);

    // This brings the time since the alarm to 9.5 seconds, well past the other figure's 3 second
    // delay, so only the living figure can explain the watcher's silence.
    engine->runSeconds(5.0f);
    EXPECT_FALSE(watcher.IsAttempt()) << "waits as long as the other figure lives";
    EXPECT_EQ(muzzleShots(watcher), 0);
    kill(watched);
    engine->runSeconds(1.0f);
    EXPECT_TRUE(watcher.IsAttempt());
    EXPECT_GT(muzzleShots(watcher), 0);
}

// The countdown bar runs before each throw; after its throws at a mid-route point the grenadier runs to the next
// point (it does not skip it) and keeps throwing from its last one.
TEST_F(HumanV2Test, AGrenadierCountsDownThrowsAndRunsOnThroughEveryPoint) {
    GameController& controller = level();
    engine::GameObject& landing = engine::GameObject::create("landing", points);
    engine::GameObject::create("land_1", &landing.transform()).transform().setPosition({0, 0, 2});
    Human_v2& grenadier = spawn("prebaf/Enemies/Grenadier", "grenadier", {0, 0, 12});
    // The grenadier is given the parent object, and the landing spot itself is its child "land_1".
    grenadier.PointForTargetGrenade = engine::Ref<engine::Transform>(landing.transform());
    grenadier.WaitAttackTime = 1.0f;
    grenadier.WaitAfterAttackTime = 1.0f;
    grenadier.wayPointsBandit = {point("s2_left", {-3, 0, 12}), point("middle", {-3, 0, 16}), point("end", {0, 0, 16})};
    engine->step();
    game::GrenadeWaitBar* bar = grenadier.WaitBarAttackObject.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "hidden until a countdown";
    controller.AttamptEnemy();

    ASSERT_TRUE(runUntil([&] { return bar->gameObject().activeSelf(); }, 5.0f)) << "the countdown shows its bar";
    const float full = bar->fill();
    // Half of the one second countdown, so the bar must have moved from its starting fill without
    // running out.
    engine->runSeconds(0.5f);
    EXPECT_LT(bar->fill(), full);
    EXPECT_GT(bar->fill(), 0.0f);
    // About half a second of countdown remains here; the two second limit leaves room for the
    // throw itself.
    ASSERT_TRUE(runUntil([] { return grenadesInFlight() > 0; }, 2.0f)) << "a throw after the countdown";
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "the bar goes at the throw";

    // Starts at the largest float so that the first measured distance replaces it.
    float closestToMiddle = std::numeric_limits<float>::max();
    int throwsBeforeLeaving = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            const glm::vec3 at = grenadier.transform().position();
            if (glm::distance(at, glm::vec3(-3, 0, 12)) < 0.5f) {
                // Refreshed only within half a unit of the first point, so throws made later on
                // the route do not count.
                throwsBeforeLeaving = static_cast<int>(engine::findObjectsOfType<game::GrenadeLogic>(true).size());
            }
            // Keeps the nearest approach over the whole run. A straight run from (-3, 12) to (0,
            // 16) in x and z would pass no closer than 2.4 units to the middle point at (-3, 16),
            // so the 0.5 limit below tells a skipped point from a visited one.
            closestToMiddle = std::min(closestToMiddle, glm::distance(at, glm::vec3(-3, 0, 16)));
            return glm::distance(at, glm::vec3(0, 0, 16)) < 0.5f;
        },
        30.0f))
        << "reached the route's end";
    EXPECT_LT(closestToMiddle, 0.5f) << "passed through the point after the counted one";
    EXPECT_GE(throwsBeforeLeaving, 1);
    engine->runSeconds(8.0f);
    // The position check that follows matters as well: the attack has to go on without the figure
    // leaving its last point.
    EXPECT_TRUE(grenadier.GrenadeAttackRunning()) << "keeps throwing from its last point";
    EXPECT_LT(glm::distance(grenadier.transform().position(), glm::vec3(0, 0, 16)), 0.5f);
}

TEST_F(HumanV2Test, AGrenadierKilledDuringItsCountdownNeverThrows) {
    GameController& controller = level();
    Human_v2& grenadier = spawn("prebaf/Enemies/Grenadier", "grenadier", {0, 0, 12});
    // With a single point the route's end is also its first stop, so the countdown starts after a
    // short run.
    grenadier.wayPointsBandit = {point("end", {0, 0, 13})};
    engine->step();
    controller.AttamptEnemy();
    game::GrenadeWaitBar* bar = grenadier.WaitBarAttackObject.get();
    // The visible bar marks the countdown as under way, which is the moment the kill has to hit.
    ASSERT_TRUE(runUntil([&] { return bar->gameObject().activeSelf(); }, 5.0f));
    kill(grenadier);
    // Covers a full countdown, the pause after it and one second more, so a throw left pending by
    // the death would have time to appear.
    engine->runSeconds(grenadier.WaitAttackTime + grenadier.WaitAfterAttackTime + 1.0f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    // Looks for any grenade object instead of using grenadesInFlight(), which would also read zero
    // for a grenade that was thrown and had already finished.
    EXPECT_TRUE(engine::findObjectsOfType<game::GrenadeLogic>(true).empty());
}

} // namespace
