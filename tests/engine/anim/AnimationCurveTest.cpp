/*
 * Checks keyframe curves and the Animation clip player. Curves are built in code or read from JSON
 * by FieldCodec, then sampled with evaluate(); a key lists time, value, in tangent and out
 * tangent, and an infinite tangent holds the value until the next key. The clip test advances the
 * engine by frames, 60 to the second, and watches isPlaying() change as clip time runs out.
 */
#include "../EngineFixture.h"

#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace sagebrush::test {
namespace {

using engine::AnimationCurve;

TEST(AnimationCurveTest, LinearHermiteAndStepKeys) {
    const AnimationCurve line = AnimationCurve::linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.evaluate(-1.0f), 0.0f); // holds before the first key
    EXPECT_FLOAT_EQ(line.evaluate(3.0f), 4.0f);  // and after the last
    const AnimationCurve smooth = AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 0.5f);
    // With flat tangents the curve is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.evaluate(0.25f), 0.15625f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, inf, 0.0f}});
    EXPECT_FLOAT_EQ(step.evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.evaluate(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(1.0f), 0.0f);
    // addKey puts the key in time order, not at the end, so it becomes index 1 between the keys at
    // 0 and 1.
    step.addKey(0.5f, 10.0f);
    EXPECT_EQ(step.keys()[1].time, 0.5f);
}

TEST(AnimationCurveTest, AuthoredCurvesAndTheirErrors) {
    engine::FieldReadContext context;
    context.file = "resources/prebaf/VFX/coins.json";
    context.object = "coins";
    context.field = "speedCurve";
    AnimationCurve curve;
    engine::FieldCodec<AnimationCurve>::read(
        nlohmann::json::parse(R"({"keys": [{"time": 1, "value": 2}, {"time": 0, "value": 0, "outTangent": "inf"}]})"),
        curve, context);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0].time, 0.0f); // sorted
    // The key at time 0 has an infinite out tangent, so its value 0 still holds at 0.5, where a
    // linear ramp would give 1.
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 0.0f);
    EXPECT_THROW(engine::FieldCodec<AnimationCurve>::read(nlohmann::json::parse(R"([{"time": 1}])"), curve, context),
                 engine::ContentError);
    EXPECT_THROW(engine::FieldCodec<AnimationCurve>::read(nlohmann::json::parse(R"(3)"), curve, context),
                 engine::ContentError);
}

class LegacyAnimationTest : public EngineTest {};

TEST_F(LegacyAnimationTest, PlaysClipsForTheirLength) {
    writeContent("assets.json", R"({"clips": {"Open": {"length": 0.5}, "Spin": {"length": 1, "loop": true}}})");
    restart();
    engine::Log::Capture capture;
    engine::GameObject& object = engine::GameObject::create("gate");
    auto& animation = object.addComponent<engine::Animation>();
    animation.addClip("Open", 0.5f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_TRUE(animation.play("Open"));
    // 29 frames are about 0.483 s, just short of the 0.5 s clip; the two frames after the next
    // check pass its end.
    engine().runFrames(29);
    EXPECT_TRUE(animation.isPlaying("Open"));
    engine().runFrames(2);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FALSE(animation.play("Close"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no clip \"Close\""));
    animation.addClip("Spin", 1.0f, true);
    animation.play("Spin");
    // 200 frames are more than three lengths of the 1 s clip, so it is the loop flag that keeps it
    // playing.
    engine().runFrames(200);
    EXPECT_TRUE(animation.isPlaying("Spin"));
    animation.stop();
    EXPECT_FALSE(animation.isPlaying());
}

} // namespace
} // namespace sagebrush::test
