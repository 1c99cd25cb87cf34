/*
 * Exercises the arcade's part pools, hit effects and sound controller inside a running arcade
 * scene rather than on isolated objects. The fixture enters the arcade first, and the tests then
 * reach each object through its static instance. Reuse is proved by comparing object addresses and
 * by counting the children under a pool, so a part taken and never given back changes what later
 * draws in the same test return.
 */
#include "ArcadeFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/arcade/EffectPools.h"
#include "game/arcade/ResursPartPools.h"
#include "game/arcade/SoundControllerArcade.h"

namespace sagebrush::test {
namespace {

using game::ResursTypeEnum;

class ArcadePoolsTest : public ArcadeFixture {
protected:
    void SetUp() override {
        ArcadeFixture::SetUp();
        // The record has to be written before enterArcade, so that the scene starts from it.
        writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
        enterArcade();
        pools = game::ResursPartPools::Instance.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the
        // pointer without checking it again.
        ASSERT_NE(pools, nullptr);
    }
    // Counts direct children by exact name whether active or not, so parts waiting in the pool and
    // parts handed out both count as long as they stay under the pool.
    [[nodiscard]] int childrenNamed(const std::string& name) const {
        int count = 0;
        for (const engine::Transform* child : pools->transform().children()) {
            count += child->gameObject().name() == name ? 1 : 0;
        }
        return count;
    }
    game::ResursPartPools* pools = nullptr;
};

// Wood boards fly as rock objects and go back to the rock pool.
TEST_F(ArcadePoolsTest, BoardsUseTheRockPool) {
    engine::GameObject* board = pools->GetPoolPart(ResursTypeEnum::woodBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->name(), "Rock");
    EXPECT_FALSE(board->activeSelf());
    pools->SetToPool(ResursTypeEnum::woodBoard, *board);
    // The returned board waits behind the rocks already there: four draws bring out the others,
    // and the fifth brings the board. None of these draws is given back, otherwise the order would
    // shift.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(pools->GetPoolPart(ResursTypeEnum::rock), board);
    }
    EXPECT_EQ(pools->GetPoolPart(ResursTypeEnum::rock), board) << "given back to the rock pool, taken in turn";
    EXPECT_EQ(pools->GetPoolPart(ResursTypeEnum::none), nullptr);
}

// A sixth wood part with five prepared makes one more copy; all six go back.
TEST_F(ArcadePoolsTest, EmptyPoolGrows) {
    EXPECT_EQ(childrenNamed("Wood"), 5);
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 6; ++i) {
        taken.push_back(pools->GetPoolPart(ResursTypeEnum::wood));
        ASSERT_NE(taken.back(), nullptr);
        // Switched on by hand so that the inactive check after SetToPool proves the pool switched
        // the part off.
        taken.back()->setActive(true);
    }
    EXPECT_EQ(childrenNamed("Wood"), 6);
    for (engine::GameObject* part : taken) {
        pools->SetToPool(ResursTypeEnum::wood, *part);
        EXPECT_FALSE(part->activeSelf());
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(pools->GetPoolPart(ResursTypeEnum::wood), nullptr);
    }
    EXPECT_EQ(childrenNamed("Wood"), 6) << "six back, six out again, none made";
    engine::GameObject* coin = nullptr;
    // Keeps the last of five coins and leaves the others out. With another coin still waiting,
    // that one would come out ahead of the returned coin.
    for (int i = 0; i < 5; ++i) {
        coin = pools->GetPoolPart(ResursTypeEnum::MoneyCoin);
    }
    pools->SetToPool(ResursTypeEnum::MoneyCoin, *coin);
    EXPECT_EQ(pools->GetPoolPart(ResursTypeEnum::MoneyCoin), coin) << "a coin given back is the next one out";
}

// A hit effect plays at the point and returns after its duration; kinds without one play nothing.
TEST_F(ArcadePoolsTest, EffectsPlayAndReturn) {
    game::EffectPools& effects = *game::EffectPools::instance.get();
    effects.PlayEffectResurs(ResursTypeEnum::rock, {1.0f, 2.0f, 3.0f});
    effects.PlayEffectResurs(ResursTypeEnum::MoneyCoin, {0.0f, 0.0f, 0.0f});
    // The checks inside the loop pass untouched when no effect is active, so the count is what
    // proves that the rock effect appeared and the coin added none.
    int shown = 0;
    for (const engine::Transform* child : effects.transform().children()) {
        if (child->gameObject().activeSelf()) {
            ++shown;
            EXPECT_EQ(child->gameObject().name(), "Hit_Rock");
            EXPECT_EQ(child->position(), glm::vec3(1.0f, 2.0f, 3.0f));
        }
    }
    EXPECT_EQ(shown, 1);
    engine->runSeconds(0.7f);
    for (const engine::Transform* child : effects.transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf());
    }
}

// A sound with a target is 3D and ignores the volume; one without plays at it. A clip that does not exist is
// reported once and never played.
TEST_F(ArcadePoolsTest, SoundsAndMissingClips) {
    game::SoundControllerArcade& sound = *game::SoundControllerArcade::Sound.get();
    sound.playSound("sound/Arcade_sounds/Collect", 0.4f, 0.0f, nullptr);
    // Without a target the source sits on the controller's own object; the last one in the list is
    // taken as the one this call used.
    const auto* flat = sound.gameObject().getComponents<engine::AudioSource>().back();
    EXPECT_FLOAT_EQ(flat->volume, 0.4f);
    EXPECT_FLOAT_EQ(flat->spatialBlend, 0.0f);
    engine::GameObject& target = engine::GameObject::create("target");
    sound.playSound("sound/Arcade_sounds/Build", 0.4f, 0.0f, &target);
    const auto* placed = target.getComponent<engine::AudioSource>();
    ASSERT_NE(placed, nullptr);
    EXPECT_FLOAT_EQ(placed->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(placed->volume, 1.0f);

    // The number of sources is the evidence that nothing played: a missing clip must not leave an
    // extra component behind.
    const std::size_t before = sound.gameObject().getComponents<engine::AudioSource>().size();
    engine::Log::Capture missing;
    sound.playSound("sound/Arcade_sounds/Nope", 1.0f, 0.0f, nullptr);
    sound.playSound("sound/Arcade_sounds/Nope", 1.0f, 0.0f, nullptr);
    EXPECT_EQ(sound.gameObject().getComponents<engine::AudioSource>().size(), before);
    int reports = 0;
    for (const auto& line : missing.lines()) {
        // Counts log lines that mention the clip, so a second report from the repeated call would
        // give 2 and silence would give 0.
        reports += line.text.find("Arcade_sounds/Nope") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

} // namespace
} // namespace sagebrush::test
