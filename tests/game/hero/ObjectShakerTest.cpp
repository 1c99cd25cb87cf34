/*
 * Checks that the scope image shakes with a rifle shot, comes back to where it rested, and stays
 * still when there is nothing to shake it with. The fixture loads a level and finds the shaker on
 * the image inside the scope. The tests then step the engine and record how far the image moves.
 */
#include "game/hero/ObjectShaker.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/hero/CamShake.h"

#include "game/hero/CameraRigFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sagebrush::test {
namespace {

class ObjectShakerTest : public CameraRigFixture {
protected:
    void SetUp() override {
        CameraRigFixture::SetUp();
        loadLevel("level_1");
        engine::Transform* image = ui->scope ? ui->scope->transform().find("Scope_image") : nullptr;
        scopeImage = image != nullptr ? &image->gameObject() : nullptr;
        ASSERT_NE(scopeImage, nullptr);
        shaker = scopeImage->getComponent<game::ObjectShaker>();
        ASSERT_NE(shaker, nullptr);
    }
    // How far the image has moved from where it rests over the next frames.
    float largestOffset(float seconds) {
        // The resting place is wherever the image is at the call, so call this while it is still
        // or at the very start of a shake; later, distances would be measured from a shaken
        // position.
        const glm::vec3 rest = scopeImage->transform().localPosition();
        float largest = 0.0f;
        // Assumes 60 frames a second: 0.2 s makes 12 steps.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            engine->step();
            largest = std::max(largest, glm::distance(scopeImage->transform().localPosition(), rest));
        }
        return largest;
    }

    engine::GameObject* scopeImage = nullptr;
    game::ObjectShaker* shaker = nullptr;
};

TEST_F(ObjectShakerTest, ARifleShotShakesTheScopeImageAndItSettlesBackWhereItWas) {
    const glm::vec3 rest = scopeImage->transform().localPosition();
    aimAndFire();
    EXPECT_GT(largestOffset(0.2f), 0.1f) << "the scope image shook with the shot";
    engine->runSeconds(1.5f);
    EXPECT_NEAR(glm::distance(scopeImage->transform().localPosition(), rest), 0.0f, 1e-3f);
    EXPECT_FALSE(shaker->Shaking());
}

TEST_F(ObjectShakerTest, AnEmptyKindOrALevelWithoutTheCameraShakerLeavesTheImageStill) {
    shaker->Shake(game::ShakeType::empty);
    EXPECT_FLOAT_EQ(largestOffset(0.3f), 0.0f);
    // The shaker's templates belong to the level's camera shaker; without one there is nothing to shake with.
    if (game::CamShake* service = game::CamShake::Instance.get()) {
        engine::destroy(*service);
    }
    // The instance reference turns empty once a frame has processed the destruction, which the
    // next line confirms before the shake is tried.
    engine->step();
    ASSERT_FALSE(game::CamShake::Instance);
    shaker->Shake(game::ShakeType::ScopeUI);
    EXPECT_FLOAT_EQ(largestOffset(0.3f), 0.0f);
}

} // namespace
} // namespace sagebrush::test
