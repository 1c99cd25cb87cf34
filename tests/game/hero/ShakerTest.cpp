/*
 * Runs a shaker through real frames and checks its offset against power * sin(frequency * time +
 * phase). One test starts a timed run and follows it until the frequencies reach zero; the other
 * changes a frequency in mid-run and checks that the movement stays continuous. The fixture sets
 * the values before its first step, so the component's first frame already sees them.
 */
#include "game/hero/Shaker.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sagebrush::test {
namespace {

// A sine shaker on a prop of its own, run through the frame loop.
class ShakerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject& prop = engine::GameObject::create("Lantern");
        shaker = &prop.addComponent<game::Shaker>();
        shaker->power = {0.5f, 0.0f, 0.0f};
        shaker->powerRot = {0.0f, 0.0f, 8.0f};
        shaker->freq = {12.0f, 0.0f, 0.0f};
        shaker->freqRot = {0.0f, 0.0f, 9.0f};
        shaker->time = 1.0f;
        shaker->startRandom = 1.0f;
        engine->step();
    }
    [[nodiscard]] float x() const { return shaker->transform().localPosition().x; }

    game::Shaker* shaker = nullptr;
};

TEST_F(ShakerTest, ATestRunSwaysAndComesToRestOverItsTime) {
    EXPECT_FLOAT_EQ(x(), 0.0f) << "at rest before the test";
    shaker->TestShake();
    // The start values lie outside the reachable range of -0.5 to 0.5, so the first sample
    // replaces both.
    float low = 1.0f;
    float high = -1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        engine->step();
        low = std::min(low, x());
        high = std::max(high, x());
        EXPECT_LE(std::abs(x()), 0.5f + 1e-5f);
    }
    EXPECT_GT(high - low, 0.2f) << "it swung both ways during the first half second";
    EXPECT_NE(engine::Transform::toEuler(shaker->transform().localRotation()).z, 0.0f);
    // Together with the 30 frames above this makes about 1.5 seconds, well past the shaker's time
    // of 1.
    engine->runSeconds(1.0f);
    EXPECT_FLOAT_EQ(shaker->currentFreq.x, 0.0f) << "the frequencies fell to rest";
    const float rest = x();
    engine->runFrames(10);
    EXPECT_FLOAT_EQ(x(), rest) << "at zero frequency the offset holds at power x sin(phase)";
}

TEST_F(ShakerTest, AFrequencyChangedMidRunGoesOnWithoutAJump) {
    shaker->currentFreq = {6.0f, 0.0f, 0.0f};
    engine->runFrames(20);
    // Read before the step, because the frame that notices the new frequency still has to be
    // checked against the old phase. A phase lower by (25 - 6) * now gives the new sine the same
    // value at that moment.
    const float phaseBefore = shaker->phase.x;
    shaker->currentFreq.x = 25.0f;
    engine->step();
    const float now = engine::Time::time();
    EXPECT_NEAR(x(), 0.5f * std::sin(6.0f * now + phaseBefore), 1e-4f) << "the old sine's value at that moment";
    engine->step();
    EXPECT_NEAR(x(), 0.5f * std::sin(25.0f * engine::Time::time() + shaker->phase.x), 1e-5f)
        << "then the new frequency";
}

} // namespace
} // namespace sagebrush::test
