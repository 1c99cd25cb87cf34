/*
 * Checks the sound player from path to audio source. Playing a path loads its clip if needed,
 * keeps it for later plays and puts a new source on the target, or on the player's own object when
 * the target is null. The source is removed once the clip is over. Delays, missing clips and the
 * saved music setting are covered as well.
 */
#include "LevelFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "game/level/SoundControll.h"

namespace {

using sagebrush::test::LevelFixture;

class SoundControllTest : public LevelFixture {
protected:
    game::SoundControll& makePlayer() {
        return engine::GameObject::create("Sound").addComponent<game::SoundControll>();
    }
    static int sourcesOn(const engine::GameObject& object) {
        return static_cast<int>(object.getComponents<engine::AudioSource>().size());
    }
};

TEST_F(SoundControllTest, PreloadsItsClipsAndLoadsANewPathOnce) {
    game::SoundControll& player = makePlayer();
    EXPECT_EQ(game::SoundControll::sound.get(), &player);
    for (const char* path : game::SoundControll::PreloadedClips) {
        EXPECT_NE(player.getClip(path), nullptr) << path;
    }
    // getClip only looks up what is already kept, so this path stays null until playSound has
    // loaded it.
    EXPECT_EQ(player.getClip("sound/other/win"), nullptr);
    player.playSound("sound/other/win", 1.0f, 0.0f, nullptr, 1.0f);
    const auto cached = player.getClip("sound/other/win");
    ASSERT_NE(cached, nullptr);
    player.playSound("sound/other/win", 1.0f, 0.0f, nullptr, 1.0f);
    EXPECT_EQ(player.getClip("sound/other/win"), cached); // the second play found it kept
    EXPECT_EQ(sourcesOn(player.gameObject()), 2);         // overlapping plays get a source each
}

TEST_F(SoundControllTest, SourceIsRemovedAfterTheClipAnd3DSettingsApply) {
    game::SoundControll& player = makePlayer();
    engine::GameObject& target = engine::GameObject::create("bandit");
    // The 0.3 is the volume asked for. Giving a target makes the sound 3D, and the check below
    // expects 1 instead.
    player.playSound("sound/Enemy_pistol/Enemy_revolver_1", 0.3f, 0.0f, &target, 0.6f);
    const engine::AudioSource* source = target.getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source->maxDistance, 100.0f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f); // a 3D sound keeps full volume
    EXPECT_FLOAT_EQ(source->pitch, 0.6f);
    engine->runSeconds(0.8f); // clip length 0.6 s
    EXPECT_EQ(sourcesOn(target), 0);
}

TEST_F(SoundControllTest, MissingClipIsLoggedAndPlaysNothing) {
    game::SoundControll& player = makePlayer();
    player.playSound("sound/no/such_clip", 1.0f, 0.0f, nullptr, 1.0f);
    EXPECT_EQ(sourcesOn(player.gameObject()), 0);
    EXPECT_TRUE(log.contains("sound/no/such_clip"));
}

TEST_F(SoundControllTest, DelayedSoundWhoseTargetWasDestroyedPlaysNothing) {
    game::SoundControll& player = makePlayer();
    engine::GameObject& target = engine::GameObject::create("barrel");
    player.playSound("sound/Explosions/explosion-1", 1.0f, 0.5f, &target, 1.0f);
    // The target goes away during the 0.5 s delay, so the pending start has to notice that before
    // touching it. It must not fall back to the player's own object either, as the count below
    // shows.
    engine::destroy(target);
    EXPECT_NO_FATAL_FAILURE(engine->runSeconds(1.0f));
    EXPECT_EQ(sourcesOn(player.gameObject()), 0);

    engine::GameObject& kept = engine::GameObject::create("barrel_2");
    player.playSound("sound/Explosions/explosion-2", 1.0f, 0.5f, &kept, 1.0f);
    // The source is added at once and stays silent until the delay has passed.
    EXPECT_FALSE(kept.getComponent<engine::AudioSource>()->isPlaying());
    engine->runSeconds(0.6f);
    EXPECT_TRUE(kept.getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(SoundControllTest, MusicOffMutesEverySoundFromTheFirstFrame) {
    game::Save record;
    record.musucEnable = false;
    // The record must be on disk before makeLevel(), so that the level starts with the music
    // setting already off. write() returns an error text, and empty means success.
    ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
    makeLevel();
    makePlayer();
    engine->step();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
}

} // namespace
