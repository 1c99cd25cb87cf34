/*
 * Sends bursts of coins from one object to another on a simulated clock and checks how often, when
 * and with what arguments the arrival callback runs. The fixture builds the effect with one
 * particle system as its original, and each test starts a burst, runs the engine for a set time
 * and then reads what the callbacks collected. The same pattern covers a target lost in flight,
 * reuse of pooled systems and the effect's two helpers for delayed actions.
 */
#include "game/level/CollectResourceFx.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

#include "support/GameFixture.h"

#include <string>
#include <vector>

namespace {

using sagebrush::test::GameFixture;

// Coins flying from a chest to a counter 10 units away.
class CollectResourceFxTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject& effects = engine::GameObject::create("Effects");
        engine::GameObject& coins = engine::GameObject::create("Coins", &effects.transform());
        // Inactive while the system is configured, so playOnAwake is already false when the object
        // is switched on.
        coins.setActive(false);
        auto& system = coins.addComponent<engine::ParticleSystem>();
        system.playOnAwake = false;
        // With no speed and no emission rate of its own, the system leaves both to the bursts. The
        // 30 s lifetime outlasts the time any test runs, so a coin does not expire before it
        // lands.
        system.startSpeed = 0.0f;
        system.startLifetime = 30.0f;
        system.rateOverTime = 0.0f;
        coins.setActive(true);
        fx = &effects.addComponent<game::CollectResourceFx>();
        fx->originalPs = engine::Ref<engine::ParticleSystem>(system);
        fx->speedCurve = engine::AnimationCurve::constant(0.0f, 100.0f, 5.0f);
        fx->destRadius = 0.1f;
        from = &engine::GameObject::create("Chest");
        to = &engine::GameObject::create("Counter");
        to->transform().setPosition({10.0f, 0.0f, 0.0f});
        engine->step();
    }

    game::CollectResourceFx* fx = nullptr;
    engine::GameObject* from = nullptr;
    engine::GameObject* to = nullptr;
};

TEST_F(CollectResourceFxTest, EveryParticleArrivesOnceWithItsNumberAndTheStartsName) {
    std::vector<std::pair<int, std::string>> arrivals;
    fx->SpawnParticlesBlast2(5, &from->transform(), &to->transform(),
                             [&](int n, const std::string& name) { arrivals.emplace_back(n, name); });
    // The start is gone before the coins land: its name was taken at the burst.
    engine::destroy(*from);
    engine->runSeconds(2.5f);
    // Asserted rather than expected, because the loop below indexes five entries.
    ASSERT_EQ(arrivals.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(arrivals[static_cast<std::size_t>(i)], std::make_pair(i + 1, std::string("Chest")));
    }
}

TEST_F(CollectResourceFxTest, TwoBurstsAtOnceFlyFromTwoSystemsOfThePool) {
    int arrived = 0;
    fx->SpawnParticlesBlast2(3, &from->transform(), &to->transform(), [&](int, const std::string&) { ++arrived; });
    // Started before any frame has passed, while the first burst still holds its system. The pool
    // therefore has to grow to two, and the added system is a clone of the original.
    fx->SpawnParticlesBlast2(3, &from->transform(), &to->transform(), [&](int, const std::string&) { ++arrived; });
    EXPECT_EQ(fx->poolSize(), 2);
    EXPECT_NE(engine::GameObject::find("Coins(Clone)"), nullptr);
    engine->runSeconds(2.5f);
    EXPECT_EQ(arrived, 6);
    fx->SpawnParticlesBlast2(3, &from->transform(), &to->transform(), [&](int, const std::string&) { ++arrived; });
    EXPECT_EQ(fx->poolSize(), 2) << "a system whose particles have all landed is taken again";
}

TEST_F(CollectResourceFxTest, ATargetRemovedMidFlightEndsTheBurstWithoutFurtherCalls) {
    for (const bool swap : {false, true}) {
        engine::GameObject& counter = engine::GameObject::create("Counter2");
        // Four times as far as the fixture's counter, so the coins are still on their way when it
        // is destroyed after 0.5 s.
        counter.transform().setPosition({40.0f, 0.0f, 0.0f});
        int arrived = 0;
        if (swap) {
            fx->SpawnParticlesSwap(4, &from->transform(), &counter.transform(), [&](int) { ++arrived; });
        } else {
            fx->SpawnParticlesBlast2(4, &from->transform(), &counter.transform(),
                                     [&](int, const std::string&) { ++arrived; });
        }
        engine->runSeconds(0.5f);
        engine::destroy(counter);
        engine->runSeconds(3.0f);
        EXPECT_EQ(arrived, 0) << (swap ? "swap" : "blast");
        // The coins would live for 30 s, so a count of zero means the burst removed them.
        EXPECT_EQ(fx->originalPs->particleCount(), 0);
    }
}

TEST_F(CollectResourceFxTest, TheSwapBurstRisesAboveItsTargetAfterAPause) {
    std::vector<int> arrivals;
    fx->SpawnParticlesSwap(3, &from->transform(), &to->transform(), [&](int n) { arrivals.push_back(n); });
    engine->runSeconds(0.3f);
    // At 0.3 s nothing has landed yet; by 1.3 s all three have, numbered from 1 in order of
    // arrival.
    EXPECT_TRUE(arrivals.empty());
    engine->runSeconds(1.0f);
    EXPECT_EQ(arrivals, (std::vector<int>{1, 2, 3}));

    bool ran = false;
    bool ready = false;
    fx->WaitForCondition([&] { return ready; }, [&] { ran = true; });
    engine->runFrames(3);
    EXPECT_FALSE(ran);
    ready = true;
    engine->step();
    EXPECT_TRUE(ran);
    bool later = false;
    fx->InvokeAfterTime([&] { later = true; }, 0.5f);
    // Brackets the 0.5 s delay: nothing at 0.45 s, done by 0.55 s.
    engine->runSeconds(0.45f);
    EXPECT_FALSE(later);
    engine->runSeconds(0.1f);
    EXPECT_TRUE(later);
}

} // namespace
