/*
 * Checks that clips load from a JSON manifest, that a source's playing state follows game time,
 * and that plays are recorded with their settings. The fixture writes the manifest before a test
 * body runs; the tests load clips by path, hand them to a source and step the engine by a chosen
 * number of frames, 60 to the second. What happened is then read from the source itself or from
 * AudioRecord. That record is shared between sources, so a test that counts plays has to know what
 * was played before.
 */
#include "../EngineFixture.h"

#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioSource.h"
#include <nlohmann/json.hpp>

namespace sagebrush::test {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

class AudioTest : public EngineTest {
protected:
    AudioTest() {
        // One manifest holds two usable entries, one without a length and a second sound/shot with
        // another length, so a single read meets both kinds of fault. The fixture's constructor
        // runs before SetUp and the test body, so the file is in place for the first load.
        writeContent("audio/clips.json", R"([
            {"path": "sound/shot", "length": 0.8},
            {"path": "sound/boom", "length": 2.0},
            {"path": "sound/bad"},
            {"path": "sound/shot", "length": 5.0}])");
    }
    // The position has three different, non-zero coordinates, so a recorded position cannot be
    // mistaken for the origin or for swapped axes.
    AudioSource& makeSource(const std::string& clip) {
        GameObject& object = GameObject::create("speaker");
        object.transform().setPosition({1.0f, 2.0f, 3.0f});
        AudioSource& source = object.addComponent<AudioSource>();
        source.setClip(AudioClip::load(clip));
        return source;
    }
};

TEST_F(AudioTest, ManifestIsReadOnceAndItsFaultsReported) {
    // Capturing has to begin before the first load: the manifest's faults are expected in the log
    // from here on, not from the fixture's setup.
    engine::Log::Capture capture;
    const auto shot = AudioClip::load("sound/shot");
    ASSERT_TRUE(shot);
    EXPECT_FLOAT_EQ(shot->length(), 0.8f); // the first of a duplicate pair is kept
    EXPECT_EQ(shot->name(), "shot");
    // Compares pointers, not contents: a second load must hand out the same clip object.
    EXPECT_EQ(AudioClip::load("sound/shot"), shot);
    // The entry without a length yields no clip, so its path behaves like an unknown one.
    EXPECT_EQ(AudioClip::load("sound/bad"), nullptr);
    EXPECT_EQ(AudioClip::load("../../etc/passwd"), nullptr);
    // Entries are counted from zero, so the third one, sound/bad, is entry 2.
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "entry 2"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "twice"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no clip \"sound/bad\""));
}

TEST_F(AudioTest, BrokenManifestLeavesNoClipsAndNoCrash) {
    writeContent("audio/clips.json", "{ not json");
    // The restart comes after the rewrite so that the engine starts over with the broken text
    // instead of the fixture's manifest.
    restart();
    engine::Log::Capture capture;
    EXPECT_EQ(AudioClip::load("sound/shot"), nullptr);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "is not a JSON array"));
}

TEST_F(AudioTest, IsPlayingFollowsLengthOverPitchInGameTime) {
    AudioSource& normal = makeSource("sound/shot");
    AudioSource& fast = makeSource("sound/shot");
    // Double pitch halves the 0.8 s clip to 0.4 s, which is 24 frames. The checks at 23 and 25
    // frames stand one frame to either side of that edge.
    fast.pitch = 2.0f;
    normal.play();
    fast.play();
    engine().runFrames(23); // 0.383 s
    EXPECT_TRUE(normal.isPlaying());
    EXPECT_TRUE(fast.isPlaying());
    engine().runFrames(2); // 0.417 s: past 0.8 / 2
    EXPECT_FALSE(fast.isPlaying());
    // 23 + 2 + 22 makes 47 frames, one short of the 48 that 0.8 s takes at normal pitch; the last
    // check is at 49.
    engine().runFrames(22); // 0.783 s
    EXPECT_TRUE(normal.isPlaying());
    EXPECT_NEAR(normal.time(), 47.0f / 60.0f, 1e-4f);
    engine().runFrames(2);
    EXPECT_FALSE(normal.isPlaying());
}

TEST_F(AudioTest, PauseDelayLoopAndDisableStop) {
    AudioSource& source = makeSource("sound/shot");
    source.play();
    engine().runFrames(30);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    engine().runFrames(120);
    source.unPause();
    engine().runFrames(15); // 0.75 s played: the two paused seconds do not count
    EXPECT_TRUE(source.isPlaying());
    engine().runFrames(5);
    EXPECT_FALSE(source.isPlaying());
    // Empties the record so that the size of 1 expected below counts the delayed play alone.
    engine::AudioRecord::clear();

    AudioSource& later = makeSource("sound/boom");
    later.playDelayed(1.0f);
    EXPECT_TRUE(later.isPlaying()); // scheduled counts as playing
    EXPECT_EQ(later.time(), 0.0f);
    // One second of delay and two of sound end at frame 180, so the source still plays at 170 and
    // is done at 190.
    engine().runFrames(60 + 110);
    EXPECT_TRUE(later.isPlaying());
    engine().runFrames(20);
    EXPECT_FALSE(later.isPlaying());
    ASSERT_EQ(engine::AudioRecord::plays().size(), 1u);
    EXPECT_NEAR(engine::AudioRecord::plays()[0].delay, 1.0f, 1e-6f);

    AudioSource& looped = makeSource("sound/shot");
    looped.loop = true;
    looped.play();
    // Five seconds is more than six lengths of the clip, so only looping can keep it playing.
    engine().runFrames(300);
    EXPECT_TRUE(looped.isPlaying());
    looped.setEnabled(false);
    EXPECT_FALSE(looped.isPlaying());
}

TEST_F(AudioTest, PlaysAreRecordedWithTheirSettings) {
    // Volume is clamped to 1 at the top. The zero set next shows that a muted listener does not
    // keep plays out of the record.
    engine::AudioListener::setVolume(2.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    engine::AudioListener::setVolume(0.0f);
    AudioSource& source = makeSource("sound/shot");
    source.volume = 0.5f;
    source.spatialBlend = 1.0f;
    // Six frames move game time to 0.1 s, so the recorded time is told apart from a zero default.
    engine().runFrames(6);
    source.play();
    source.playOneShot(AudioClip::load("sound/boom"), 0.5f);
    EXPECT_TRUE(source.isPlaying());
    // Holds a reference, not a copy, so the size check at the end of the test also sees later
    // plays.
    const auto& plays = engine::AudioRecord::plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "sound/shot");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[0].spatialBlend, 1.0f);
    EXPECT_EQ(plays[0].listenerVolume, 0.0f);
    EXPECT_EQ(plays[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(plays[0].time, 0.1, 1e-6);
    EXPECT_EQ(plays[0].source.get(), &source);
    EXPECT_EQ(plays[0].object, "speaker");
    EXPECT_TRUE(plays[1].oneShot);
    // A one-shot's own scale multiplies the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_EQ(engine::AudioRecord::count("sound/boom"), 1);

    engine::Log::Capture capture;
    // Neither the null one-shot nor the play without a clip may add to the record, and between
    // them they log exactly one error.
    source.playOneShot(nullptr);
    source.setClip(nullptr);
    source.play();
    EXPECT_EQ(plays.size(), 2u);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1u);
}

TEST_F(AudioTest, PlayOnAwakeAndAuthoredClipField) {
    GameObject& object = GameObject::create("music");
    // The object is inactive before the source is added, so the source wakes only once its clip is
    // set. Nothing here calls play(); activation alone must start the sound.
    object.setActive(false);
    AudioSource& source = object.addComponent<AudioSource>();
    source.setClip(AudioClip::load("sound/boom"));
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());

    engine::FieldReadContext context;
    context.file = "scenes/Level.json";
    context.object = "music";
    context.field = "clip";
    std::shared_ptr<const AudioClip> clip;
    engine::FieldCodec<std::shared_ptr<const AudioClip>>::read(nlohmann::json("sound/shot"), clip, context);
    EXPECT_EQ(clip, AudioClip::load("sound/shot"));
    // An unknown path in authored content throws, whereas AudioClip::load returns null for one.
    EXPECT_THROW(
        engine::FieldCodec<std::shared_ptr<const AudioClip>>::read(nlohmann::json("sound/none"), clip, context),
        engine::ContentError);
}

} // namespace
} // namespace sagebrush::test
