/*
 * Checks the camera shake by starting it on a small holder and child built in code and reading
 * both the channels' values and the child's local position and rotation. Shakes begin either with
 * raw vectors for power, speed and time per axis, or by kind, which looks up a template row by
 * name. The tests cover when a new shake replaces a running one, how distance weakens it, how it
 * dies out, and the haptic pulse that goes with it. Time moves only when a test steps the engine,
 * so calls made between two steps meet the same state.
 */
#include "../level/LevelFixture.h"

#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/hero/CamShake.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using game::CamShake;
using game::GameController;
using game::ShakeTemplates;
using game::ShakeType;
using sagebrush::test::LevelFixture;

// A shaker on a camera holder with its shake object as a child, driven through the frame loop.
class CamShakeTest : public LevelFixture {
protected:
    // Builds the pair with the holder switched off, so that the shaker first becomes active with
    // its shakeObject already set. It also points target at the new child, so target follows the
    // latest shaker and is stale once that holder is destroyed.
    CamShake& shaker(const glm::vec3& holderAt = glm::vec3(0.0f)) {
        engine::GameObject& holder = engine::GameObject::create("CameraHolder");
        holder.transform().setPosition(holderAt);
        engine::GameObject& shakeObject = engine::GameObject::create("Shake", &holder.transform());
        holder.setActive(false);
        CamShake& shake = holder.addComponent<CamShake>();
        shake.shakeObject = engine::Ref<engine::Transform>(shakeObject.transform());
        holder.setActive(true);
        target = &shakeObject.transform();
        return shake;
    }

    // Fills the x axis only and zeroes rotation outright, because a fresh row's rotation defaults
    // do turn the camera. The distance fields keep their defaults.
    static ShakeTemplates positionOnly(const char* name, float power, float speed, float time) {
        ShakeTemplates row;
        row.name = name;
        row.power = glm::vec3(power, 0.0f, 0.0f);
        row.speed = glm::vec3(speed, 0.0f, 0.0f);
        row.time = glm::vec3(time, 0.0f, 0.0f);
        row.powerRot = glm::vec3(0.0f);
        row.speedRot = glm::vec3(0.0f);
        row.timeRot = glm::vec3(0.0f);
        return row;
    }

    engine::Transform* target = nullptr;
};

TEST_F(CamShakeTest, OnlyAStrongerShakeRestartsARunningChannel) {
    CamShake& shake = shaker();
    shake.ShakeShoot({1, 0, 0}, {10, 0, 0}, {1, 0, 0}, {}, {}, {});
    engine->runFrames(6); // a tenth of the time gone: 0.9 of the amplitude is left
    const float started = shake.positionChannel(0).timeStart;

    // 0.85 is below the 0.9 still left, so the whole request is dropped: its lower speed and
    // longer time must not leak into the running channel.
    shake.ShakeShoot({0.85f, 0, 0}, {3, 0, 0}, {4, 0, 0}, {}, {}, {});
    EXPECT_EQ(shake.positionChannel(0).power, 1.0f);
    EXPECT_EQ(shake.positionChannel(0).speed, 10.0f);
    EXPECT_EQ(shake.positionChannel(0).timeStart, started);

    // 0.95 is less than the original 1.0 but more than the 0.9 left at this moment, so it wins.
    // The comparison is with the faded amplitude, not with the one the shake began with.
    shake.ShakeShoot({0.95f, 0, 0}, {3, 0, 0}, {4, 0, 0}, {}, {}, {});
    EXPECT_EQ(shake.positionChannel(0).power, 0.95f);
    EXPECT_EQ(shake.positionChannel(0).speed, 3.0f);
    EXPECT_EQ(shake.positionChannel(0).time, 4.0f);
    EXPECT_FLOAT_EQ(shake.positionChannel(0).factor, 0.0f);
    // The six frames run earlier make this a real check, as a restart in the same frame would
    // carry the same start time.
    EXPECT_GT(shake.positionChannel(0).timeStart, started);
}

TEST_F(CamShakeTest, ARotationSwingBelowZeroGivesWayToAnyNewShake) {
    CamShake& shake = shaker();
    shake.ShakeShoot({}, {}, {}, {4, 0, 0}, {20, 0, 0}, {2, 0, 0});
    // Run until the swing has turned and the target angle is negative.
    for (int frame = 0; frame < 60 && shake.rotationChannel(0).rotate >= 0.0f; ++frame) {
        engine->step();
    }
    ASSERT_LT(shake.rotationChannel(0).rotate, 0.0f);
    // 0.01 is far weaker than the running 4, yet it takes over, because the swing now stands below
    // zero and any positive power exceeds that.
    shake.ShakeShoot({}, {}, {}, {0.01f, 0, 0}, {5, 0, 0}, {1, 0, 0});
    EXPECT_EQ(shake.rotationChannel(0).powerRotate, 0.01f);
    EXPECT_EQ(shake.rotationChannel(0).speedRotate, 5.0f);
}

TEST_F(CamShakeTest, AnExplosionFadesWithDistanceToNothingAtTheRangesEnd) {
    struct Case {
        glm::vec3 at;
        float expected; // share of the template's power
    };
    // The shaker stands at x = 5, so a source 5 away in z gives 1 - 5/10 = 0.5, and a power of 2
    // becomes 1. The last row shows that a source at the origin counts as none: by distance it
    // would be 5 away and give 0.5, not full power.
    const Case cases[] = {
        {{5, 0, 0}, 1.0f},  // at the shake object itself
        {{5, 0, 5}, 0.5f},  // half the range
        {{5, 0, 10}, 0.0f}, // exactly at the range
        {{5, 0, 30}, 0.0f}, // beyond it
        {{0, 0, 0}, 1.0f},  // no source point: full power
    };
    for (const Case& c : cases) {
        CamShake& shake = shaker({5, 0, 0});
        ShakeTemplates row = positionOnly("Explosion", 2.0f, 10.0f, 1.0f);
        row.powerRot = glm::vec3(1.0f, 0.0f, 0.0f);
        row.speedRot = glm::vec3(10.0f, 0.0f, 0.0f);
        row.timeRot = glm::vec3(1.0f, 0.0f, 0.0f);
        row.useDistance = true;
        row.maxDistance = 10.0f;
        shake.shakeTemplates = {row};
        shake.Shake(ShakeType::Explosion, false, c.at);
        EXPECT_FLOAT_EQ(shake.power.x, 2.0f * c.expected) << c.at.z;
        // At a share of exactly zero the channels must not start at all, rather than run with no
        // amplitude.
        EXPECT_EQ(shake.positionChannel(0).isShaking, c.expected > 0.0f) << c.at.z;
        EXPECT_EQ(shake.rotationChannel(0).isRotating, c.expected > 0.0f) << c.at.z;
        // Removes this case's shaker and runs a frame before the next one is built, so two shakers
        // never overlap.
        engine::destroy(shake.gameObject());
        engine->step();
    }
}

TEST_F(CamShakeTest, ATemplateWithoutARangeShakesNothingRatherThanBreakingTheCamera) {
    CamShake& shake = shaker({5, 0, 0});
    ShakeTemplates row = positionOnly("Explosion", 2.0f, 10.0f, 1.0f);
    row.useDistance = true;
    // A share worked out as distance over range would divide 3 by 0 here, and the result would end
    // up in the camera's position. The row must count as out of reach instead.
    row.maxDistance = 0.0f;
    shake.shakeTemplates = {row};
    shake.Shake(ShakeType::Explosion, false, {5, 0, 3});
    engine->runFrames(10);
    const glm::vec3 local = target->localPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    EXPECT_FALSE(shake.positionChannel(0).isShaking);
}

TEST_F(CamShakeTest, FirstSwingGoesPositiveWithoutRandomDirectionsAndTheShakeDiesOut) {
    // Several seeds, so that a first swing to the positive side cannot pass by the luck of one
    // random sequence.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        engine::Random::setSeed(seed);
        CamShake& shake = shaker();
        shake.shakeTemplates = {positionOnly("Hero hit", 0.5f, 4.0f, 0.6f)};
        shake.Shake(ShakeType::Hero_hit);
        // Starts at rest, so it drops below zero only if some frame moves the object to the
        // negative side. The 14 frames below last about 0.23 seconds, just short of the swing's
        // 0.25.
        float lowest = 0.0f;
        // The first swing takes a quarter second.
        for (int frame = 0; frame < 14; ++frame) {
            engine->step();
            lowest = std::min(lowest, target->localPosition().x);
        }
        EXPECT_GE(lowest, 0.0f) << "seed " << seed;
        EXPECT_GE(shake.positionChannel(0).move, 0.0f) << "seed " << seed;
        // Five times the template's 0.6 seconds, so the shake must have ended and brought the
        // object back to rest.
        engine->runSeconds(3.0f);
        EXPECT_NEAR(target->localPosition().x, 0.0f, 1e-4f) << "seed " << seed;
        EXPECT_FALSE(shake.positionChannel(0).isShaking) << "seed " << seed;
        engine::destroy(shake.gameObject());
        engine->step();
    }
}

TEST_F(CamShakeTest, AnAxisWithNoTimeNeverMovesAndRotationReturnsToRest) {
    CamShake& shake = shaker();
    ShakeTemplates row;
    row.name = "Hero_gun_shoot";
    // The y axis gets power and speed but no time, so only the missing time can hold it still.
    // Rotation is left at the row's defaults, which are what turns the camera here.
    row.power = glm::vec3(0.5f, 0.5f, 0.0f);
    row.speed = glm::vec3(10.0f, 10.0f, 0.0f);
    row.time = glm::vec3(0.5f, 0.0f, 0.0f);
    shake.shakeTemplates = {row};
    shake.Shake(ShakeType::Hero_gun_shoot);
    // Collected over all 20 frames, because a swing passes through rest and a single sample could
    // catch it there.
    bool xMoved = false;
    bool turned = false;
    for (int frame = 0; frame < 20; ++frame) {
        engine->step();
        xMoved |= target->localPosition().x != 0.0f;
        turned |= glm::degrees(glm::angle(target->localRotation())) > 0.05f;
        EXPECT_EQ(target->localPosition().y, 0.0f);
    }
    EXPECT_TRUE(xMoved);
    EXPECT_TRUE(turned);
    engine->runSeconds(3.0f);
    EXPECT_LT(glm::degrees(glm::angle(target->localRotation())), 0.01f);
}

TEST_F(CamShakeTest, UnknownOrEmptyKindsShakeNothingButAPulseStillHappens) {
    GameController& controller = makeLevel();
    controller.VibroEnable(true);
    CamShake& shake = shaker();
    shake.shakeTemplates = {positionOnly("Explosion", 1.0f, 10.0f, 1.0f)};
    // Pulses are counted from here, so any sent earlier do not matter.
    const std::size_t before = engine::Platform::current().hapticPulses().size();
    shake.Shake(ShakeType::empty, true);
    // Neither kind has a row in the templates, so no channel starts, but each call asks for a
    // pulse and the count must rise by two.
    shake.Shake(ShakeType::Cannon_shot, true);
    EXPECT_FALSE(shake.positionChannel(0).isShaking);
    ASSERT_EQ(engine::Platform::current().hapticPulses().size(), before + 2);
    EXPECT_EQ(engine::Platform::current().hapticPulses().back(), "soft");

    controller.VibroEnable(false);
    shake.Vibrate();
    // The other half of the rule: with vibration off the pulse is dropped while the shake itself
    // still runs.
    shake.Shake(ShakeType::Explosion, true);
    EXPECT_EQ(engine::Platform::current().hapticPulses().size(), before + 2) << "the player turned vibration off";
    EXPECT_TRUE(shake.positionChannel(0).isShaking);
}

TEST_F(CamShakeTest, AnEndedSniperLevelFreezesTheShakeWhereItIs) {
    makeLevel(GameController::GameTypes::Sniper);
    CamShake& shake = shaker();
    shake.ShakeShoot({1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 0, 0});
    engine->runFrames(10);
    camera->levelEnd = true;
    const glm::vec3 frozenAt = target->localPosition();
    const glm::quat frozenTurn = target->localRotation();
    // Longer than the 2 seconds both shakes were given, so a shake that kept running would have
    // returned to rest and no longer match the frozen pose.
    engine->runSeconds(3.0f);
    EXPECT_EQ(target->localPosition(), frozenAt);
    EXPECT_EQ(target->localRotation(), frozenTurn);
}

TEST_F(CamShakeTest, TheLevelShakerTemplateHasEveryKindTheGameAsksFor) {
    const engine::Prefab* prefab = engine::Resources::load("prebaf/Hero/CamShake");
    ASSERT_NE(prefab, nullptr);
    const CamShake* shake = engine::instantiate(*prefab).getComponent<CamShake>();
    ASSERT_NE(shake, nullptr);
    // The empty kind is left out, since it stands for no shake and needs no row.
    for (const ShakeType type : {ShakeType::Hero_gun_shoot, ShakeType::Explosion, ShakeType::ScopeUI,
                                 ShakeType::Hero_hit, ShakeType::Cannon_shot}) {
        EXPECT_NE(shake->findTemplate(type), nullptr) << game::shakeTypeName(type);
    }
    // Waking the template must also register it as the shared instance.
    EXPECT_EQ(CamShake::Instance.get(), shake);
}

} // namespace
