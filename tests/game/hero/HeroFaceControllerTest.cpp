/*
 * Watches the hero's face in a loaded level through the texture offset and scale of its material.
 * Each face shows a part of the texture a quarter wide, and closed eyes are the same offset moved
 * down by a quarter. The chosen face comes from the progress file, so the helper writes the file,
 * loads the level and then looks up the renderer. The tests run frames through blinks, a shop
 * choice, death and a continue.
 */
#include "../ui/LevelScreenFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"

#include <glm/glm.hpp>

namespace {

using sagebrush::test::LevelScreenFixture;

// The hero's face in the first level scene, with the face the progress file holds.
class HeroFaceControllerTest : public LevelScreenFixture {
protected:
    void play(int face) {
        game::Save record;
        record.currLevel = 1;
        record.currFace = face;
        ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
        load("level_1");
        engine::GameObject* hero = controller().hero.get();
        ASSERT_NE(hero, nullptr);
        engine::Transform* found = hero->transform().find("Face");
        ASSERT_NE(found, nullptr);
        faceRenderer = found->gameObject().getComponent<engine::MeshRenderer>();
        ASSERT_NE(faceRenderer, nullptr);
    }
    [[nodiscard]] glm::vec2 offset() const { return faceRenderer->material()->mainTextureOffset(); }
    [[nodiscard]] glm::vec2 scale() const { return faceRenderer->material()->mainTextureScale(); }
    // With open eyes at {0.75, 0.75} the closed ones are at {0.75, 0.5}. The small tolerance
    // covers float rounding and is far below the quarter between two rows.
    [[nodiscard]] bool eyesClosed(glm::vec2 open) const {
        return glm::distance(offset(), open - glm::vec2(0, 0.25f)) < 1e-4f;
    }
    [[nodiscard]] bool eyesOpen(glm::vec2 open) const { return glm::distance(offset(), open) < 1e-4f; }
    static game::HeroController& hero() { return *game::EntitiesLocator::Instance().heroController.get(); }
    static void shootDown() {
        // Eight hits fell a hero with 100 health; the bound of 20 keeps the loop from running
        // forever if hits stop counting. They are enemy rifle shots, so they count in cover too.
        for (int i = 0; i < 20 && !hero().HeroDead(); ++i) {
            hero().setDamage(20, {0, 1, 30}, false, true);
        }
        ASSERT_TRUE(hero().HeroDead());
    }

    engine::MeshRenderer* faceRenderer = nullptr;
};

TEST_F(HeroFaceControllerTest, TheChosenFaceBlinksNowAndThen) {
    play(2);
    const glm::vec2 open{0.25f, 0.25f};
    EXPECT_TRUE(eyesOpen(open));
    EXPECT_FLOAT_EQ(scale().x, 0.25f);
    ASSERT_TRUE(runUntil([&] { return eyesClosed(open); }, 5.2f)) << "a blink within 3 to 5 seconds";
    engine->runSeconds(0.2f);
    EXPECT_TRUE(eyesOpen(open)) << "the blink lasts 0.15 s";
}

TEST_F(HeroFaceControllerTest, NoFaceHidesTheFaceAndAShopChoiceShowsAtOnce) {
    play(-1);
    // A width of zero is how no face is shown; the renderer and its material stay in place, so a
    // later choice only has to restore the scale.
    EXPECT_FLOAT_EQ(scale().x, 0.0f);
    controller().SwichFace(4);
    engine->runFrames(2);
    EXPECT_FLOAT_EQ(scale().x, 0.25f);
    EXPECT_TRUE(eyesOpen({0.5f, 0.25f}));
}

TEST_F(HeroFaceControllerTest, EyesCloseAtDeathEvenMidBlinkAndOpenAfterAContinue) {
    play(1);
    const glm::vec2 open{0.75f, 0.75f};
    ASSERT_TRUE(runUntil([&] { return eyesClosed(open); }, 5.2f));
    shootDown(); // mid-blink
    engine->runFrames(2);
    // The blink has already moved the offset to {0.75, 0.5}. Lowering it again from there would
    // give {0.75, 0.25}, a wrong picture, so death must start from the open position.
    EXPECT_TRUE(eyesClosed(open)) << "one row down, not two";
    controller().SwichFace(3);
    // Six seconds is longer than the longest pause between blinks, so a blink or a late change of
    // face would have shown by now.
    engine->runSeconds(6.0f);
    EXPECT_TRUE(eyesClosed(open)) << "a dead hero's face neither blinks nor follows the shop";

    controller().continueWithAds();
    engine->runFrames(2);
    EXPECT_TRUE(eyesOpen({0.25f, 0.75f})) << "alive again, with the face chosen meanwhile";
    EXPECT_TRUE(runUntil([&] { return eyesClosed({0.25f, 0.75f}); }, 5.2f)) << "and blinking again";
}

} // namespace
