/*
 * Covers what the player sees and hears around a shot: tracers that fly to a point and the sounds
 * of a revolver reload. A tracer is instantiated from its prefab, given its target with setVector
 * and then moved by the frame loop until it expires or meets a wall, where it stops and makes a
 * sound. The reload tests build a small content folder with two scenes that differ in name alone,
 * and judge the result by the audio sources on the object and by the engine's record of played
 * clips.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/hero/BulletTrailEffect.h"
#include "game/hero/BulletTrailEffectSniper.h"
#include "game/hero/ReloadPistolsound.h"
#include "game/level/SoundControll.h"

#include "support/GameFixture.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <fstream>
#include <string>

namespace {

using sagebrush::test::GameFixture;

// Counts plays recorded so far whose clip path lies in the wall impact folder, whichever of the
// clips was picked.
int wallSounds() {
    int count = 0;
    for (const engine::AudioPlay& play : engine::AudioRecord::plays()) {
        count += play.clip.starts_with("sound/Impact_walls/") ? 1 : 0;
    }
    return count;
}

// Tracers flying in a bare scene with the level's sound player.
class TracerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Stepped once before a tracer appears, so the sound player has had a frame to start.
        engine::GameObject::create("Sound").addComponent<game::SoundControll>();
        engine->step();
    }
    static engine::GameObject& tracer(const char* resource, const glm::vec3& at) {
        // glm takes w first, so this quaternion is the identity: the tracer starts unturned.
        return engine::instantiate(*engine::Resources::load(resource), at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    static engine::GameObject& wall(const glm::vec3& at) {
        engine::GameObject& wall = engine::GameObject::create("wall_collider");
        wall.transform().setPosition(at);
        // The box is 0.5 deep and centred on the given point, so its near face lies 0.25 in front
        // of it: at 7.75 for a wall placed at z = 8.
        wall.addComponent<engine::BoxCollider>().setSize({10.0f, 10.0f, 0.5f});
        return wall;
    }
};

TEST_F(TracerTest, ARevolverTracerThatMeetsNoWallVanishesSilently) {
    engine::GameObject& bullet = tracer("prebaf/VFX/Bullet", {0, 1, 0});
    bullet.getComponent<game::BulletTrailEffect>()->setVector(glm::vec3(0, 1, 200));
    // The reference turns false once the object is destroyed. The plain reference `bullet` would
    // dangle by then and must not be used for the check.
    const engine::Ref<engine::GameObject> alive(bullet);
    // The two runs put the tracer's end between 1.9 and 2.1 seconds after launch.
    engine->runSeconds(1.9f);
    EXPECT_TRUE(alive);
    engine->runSeconds(0.2f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(wallSounds(), 0);
}

TEST_F(TracerTest, ASniperTracerMissesAPointByAtMostOneAndAHalf) {
    // The miss is random, so one shot would prove little. With the point at x = 3 and y = 2, the
    // 40 aims must stay within 1.5 to 4.5 and 0.5 to 3.5, while z is left exact. No frame runs, as
    // the aim is fixed by setVector.
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& bullet = tracer("VFX/sniper_bullet_trail", {0, 1, 0});
        auto* trail = bullet.getComponent<game::BulletTrailEffectSniper>();
        trail->setVector(glm::vec3(3, 2, 40));
        const glm::vec3 aim = trail->TargetForEffect();
        EXPECT_LE(std::abs(aim.x - 3.0f), 1.5f);
        EXPECT_LE(std::abs(aim.y - 2.0f), 1.5f);
        EXPECT_FLOAT_EQ(aim.z, 40.0f);
    }
}

TEST_F(TracerTest, ASniperTracerStopsJustShortOfAWallWithASoundAndASpark) {
    wall({0, 1, 8});
    engine::GameObject& bullet = tracer("VFX/sniper_bullet_trail", {0, 1, 0});
    auto* trail = bullet.getComponent<game::BulletTrailEffectSniper>();
    trail->setVector(glm::vec3(0, 1, 40));
    const engine::Ref<engine::GameObject> alive(bullet);
    engine->runFrames(3);
    // Fatal because the held position read below means nothing unless the wall has been hit.
    ASSERT_TRUE(trail->OnHitWall());
    EXPECT_EQ(wallSounds(), 1);
    const float held = bullet.transform().position().z;
    EXPECT_LT(held, 7.75f);
    engine->runFrames(3);
    EXPECT_FLOAT_EQ(bullet.transform().position().z, held) << "held in front of the wall";
    EXPECT_NE(engine::GameObject::find("B_enemy"), nullptr);
    // After the hit the tracer is removed within a quarter of a second, much sooner than the
    // revolver tracer that meets no wall.
    engine->runSeconds(0.25f);
    EXPECT_FALSE(alive);
}

// The revolver reload sounds play only in the first-person level scenes, whose names carry "(b)": a content
// folder of its own holds one.
class ReloadSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path content = folder.path() / "content";
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "audio");
        // Both scenes load the same file, so any difference between the two tests comes from the
        // scene name. Each stream is a temporary that closes at its semicolon, so the files are
        // complete before the engine starts on the folder.
        std::ofstream(content / "build.json")
            << R"json({"scenes": [{"index": 0, "name": "hands(b)", "file": "scenes/hands.json"},
                              {"index": 1, "name": "street", "file": "scenes/hands.json"}]})json";
        std::ofstream(content / "scenes" / "hands.json")
            << R"({"objects": [{"name": "Hands", "components": [{"type": "ReloadPistolsound"}]}]})";
        std::ofstream(content / "audio" / "clips.json")
            << R"([{"path": "sound/Hero_pistol/Revolver_reload", "length": 1.1},
                   {"path": "sound/Hero_pistol/Revolvers_close", "length": 0.5}])";
        std::filesystem::create_directories(folder.path() / "data");
        engine = sagebrush::test::startHeadlessEngine(content, folder.path() / "data", false);
    }
    // Looks the object up afresh on each call, so a scene holding "Hands" must be loaded first;
    // otherwise a null pointer is dereferenced.
    static game::ReloadPistolsound& hands() {
        return *engine::GameObject::find("Hands")->getComponent<game::ReloadPistolsound>();
    }
    static int loopsPlaying() {
        int playing = 0;
        for (const engine::AudioSource* source :
             engine::GameObject::find("Hands")->getComponents<engine::AudioSource>()) {
            // Looping sources are the reload sound; the closing click does not loop and is left
            // out of the count.
            playing += source->loop && source->isPlaying() ? 1 : 0;
        }
        return playing;
    }

    sagebrush::test::TempDir folder;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(ReloadSoundTest, AReloadCutShortLeavesNoLoopPlaying) {
    engine::SceneManager::loadScene("hands(b)");
    engine->step();
    hands().startReloadSound();
    engine->runFrames(5);
    hands().startReloadSound(); // the next reload, the first one never stopped
    engine->step();
    // One and not two: the second start has to end the loop that the first one left running.
    EXPECT_EQ(loopsPlaying(), 1);
    hands().stopReloadSound();
    engine->step();
    EXPECT_EQ(loopsPlaying(), 0);
    // Stopping plays the click once, however many starts came before it.
    EXPECT_EQ(engine::AudioRecord::count("sound/Hero_pistol/Revolvers_close"), 1);
    // Longer than the click's length of 0.5 seconds given in clips.json.
    engine->runSeconds(0.6f);
    EXPECT_TRUE(engine::GameObject::find("Hands")->getComponents<engine::AudioSource>().empty())
        << "the closing click's source goes once it has played";
}

TEST_F(ReloadSoundTest, OtherScenesPlayNoReloadSound) {
    engine::SceneManager::loadScene("street");
    engine->step();
    hands().startReloadSound();
    hands().stopReloadSound();
    engine->step();
    EXPECT_TRUE(engine::AudioRecord::plays().empty());
}

} // namespace
