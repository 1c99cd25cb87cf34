/*
 * Follows the game's start from the loader scene through logo, consent window and progress bar
 * into a level, driven by the engine clock. The first run has to answer the consent window before
 * loading goes on; later runs find the answer stored and go straight to the saved level. The
 * progress file links these runs, and it is also edited or damaged here to steer where the start
 * leads. Waits are generous, since several timed steps follow one another. The remaining checks
 * cover music that carries on across scenes and the fill of the bar.
 */
#include "../services/StartupFixture.h"

#include "engine/SceneManager.h"
#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerActions.h"
#include "game/level/GameController.h"
#include "game/level/LoadSceneBoot.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"

#include <fstream>

namespace {

using game::LoadScene;
using game::ProgressFile;

// Adds short readers for the three things the tests keep asking: where the save lies, which scene
// is active and whether the loader exists.
class LoadSceneTest : public sagebrush::test::StartupFixture {
protected:
    [[nodiscard]] std::filesystem::path saveFile() const { return ProgressFile::savePath(data.path()); }
    [[nodiscard]] static int scene() { return engine::SceneManager::activeScene().buildIndex; }
    // Passing true includes inactive objects; the loader has to be found while the logo still
    // keeps it switched off.
    [[nodiscard]] static LoadScene* loader() { return engine::findObjectOfType<LoadScene>(true); }
};

TEST_F(LoadSceneTest, FirstRunGoesFromTheLoaderThroughConsentToLevelOne) {
    ASSERT_TRUE(game::bootFromLoader(*engine));
    EXPECT_EQ(scene(), 0);
    engine->runSeconds(3.0);
    ASSERT_NE(loader(), nullptr);
    EXPECT_FALSE(loader()->gameObject().activeInHierarchy()) << "the loader waits for the logo splash";
    // Far longer than a normal start takes, to show that time alone does not get past the window.
    engine->runSeconds(20.0);
    EXPECT_EQ(scene(), 0) << "the consent window holds the loader without a time-out";
    ASSERT_NE(loader(), nullptr);
    EXPECT_FLOAT_EQ(loader()->scrolIm->fillAmount(), 0.0f);
    // Attribution must not start while the consent question is open.
    EXPECT_EQ(attribution->startCount(), 0);

    bool adConsent = false;
    // Set before the click so that the answer cannot be missed. The flag becomes true only for
    // consent given without an age restriction.
    LoadScene::adConsentSink = [&adConsent](bool given, bool ageRestricted) { adConsent = given && !ageRestricted; };
    ASSERT_TRUE(engine::ui::click(game::ConsentAcceptPath));
    // Unscaled time, so the 2 s check below does not depend on the game's time scale.
    const double accepted = engine::Time::unscaledTimeAsDouble();
    float lastFill = 0.0f;
    // Stops at the scene change or after 600 frames, so a loader that hangs fails the check below
    // and does not block the run.
    for (int frame = 0; frame < 600 && scene() == 0; ++frame) {
        engine->step();
        // Looked up again in each frame, because the loader may be gone once the level replaces
        // its scene.
        if (LoadScene* current = loader(); current != nullptr && current->scrolIm) {
            lastFill = current->scrolIm->fillAmount();
            ASSERT_GE(lastFill, 0.0f);
            ASSERT_LE(lastFill, 1.0f);
        }
    }
    EXPECT_EQ(scene(), 1);
    // The bar started at 0, so a last fill above 0 shows that it moved before the level took over.
    EXPECT_GT(lastFill, 0.0f);
    EXPECT_TRUE(adConsent);
    const ProgressFile::Loaded<game::Save> saved = ProgressFile::read<game::Save>(saveFile());
    EXPECT_TRUE(saved.record.setGDPR);
    // Longer than the 2 s delay of attribution, so its single start has happened by the checks
    // below.
    engine->runSeconds(3.0);
    EXPECT_EQ(attribution->startCount(), 1);
    EXPECT_GE(attribution->startedAt() - accepted, 2.0) << "attribution starts 2 s after the consent step";
    EXPECT_NE(game::ABConfig::Instance.get(), nullptr) << "the services persist into the level";

    // Start-up analytics: the level's technical step, after the services came up.
    ASSERT_FALSE(analytics.events().empty());
    // The first event of all: nothing may be sent ahead of the level's technical step.
    EXPECT_EQ(analytics.events().front().name, "technical");
    EXPECT_EQ(*analytics.events().front().text("step_name"), "1_startLevel");
    // The continuation runs on a worker, so the workers are waited for before its thread is
    // compared with this one.
    dependencies->waitForWorkers();
    EXPECT_NE(dependencies->continuationThread(), std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(dependencies->defaultApp()->sessionTimeout(), 300.0);
}

TEST_F(LoadSceneTest, SecondRunResumesWithoutTheWindowAtTheSavedLevel) {
    game::bootFromLoader(*engine);
    engine->runSeconds(5.0);
    ASSERT_TRUE(engine::ui::click(game::ConsentAcceptPath));
    engine->runSeconds(5.0);
    ASSERT_EQ(scene(), 1);

    // The record of the first run is changed in one field, so everything else in it stays as the
    // game wrote it.
    game::Save save = ProgressFile::read<game::Save>(saveFile()).record;
    save.currLevel = 2;
    ASSERT_EQ(ProgressFile::write(saveFile(), save), "");
    restart();
    game::bootFromLoader(*engine);
    engine->runSeconds(5.0);
    // In the first run the window could be clicked after the same 5 s, so its absence now comes
    // from the stored answer.
    EXPECT_EQ(engine::ui::findByPath("GDPRWindow"), nullptr);
    engine->runSeconds(5.0);
    EXPECT_EQ(scene(), 2);
}

TEST_F(LoadSceneTest, AnUnreadableProgressFileIsSetAsideAndTheGameStartsFresh) {
    std::ofstream(saveFile(), std::ios::binary) << "not a progress file";
    // With this preference set, the start reaches the level without a click on the window.
    engine->preferences().setInt("cons", 1);
    game::bootFromLoader(*engine);
    engine->runSeconds(10.0);
    EXPECT_EQ(scene(), 1);
    std::size_t lines = 0;
    for (const auto& line : log.lines()) {
        // The comparison adds 1 or 0. Both phrases must stand in the same log line, so two
        // separate messages would not count.
        lines += line.text.find("Progress file could not be read") != std::string::npos &&
                 line.text.find("starting fresh") != std::string::npos;
    }
    EXPECT_EQ(lines, 1u);
    // The damaged file is renamed, not overwritten, so its content remains available beside the
    // new save.
    EXPECT_TRUE(std::filesystem::exists(saveFile().string() + ".unreadable-1"));
}

// The music starts at the loader and plays on through the levels as one track, the one the level pauses for ads.
TEST_F(LoadSceneTest, TheLoaderMusicPlaysOnThroughTheLevelsAsTheOnlyTrack) {
    engine->preferences().setInt("cons", 1);
    game::bootFromLoader(*engine);
    engine->runSeconds(10.0);
    ASSERT_EQ(scene(), 1);
    const auto musicPlays = [] {
        std::vector<const engine::AudioPlay*> plays;
        for (const engine::AudioPlay& play : engine::AudioRecord::plays()) {
            // Position 0 as the start makes this a test for the prefix, which leaves other sounds
            // of the level out of the count.
            if (play.clip.rfind("sound/music/", 0) == 0) {
                plays.push_back(&play);
            }
        }
        return plays;
    };
    for (const int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // The loader has already brought up level 1; loading it again would test a different path.
        if (level != 1) {
            engine::SceneManager::loadScene(level);
            engine->runSeconds(1.0);
        }
        const game::GameController* controller = game::GameController::gameController.get();
        ASSERT_NE(controller, nullptr);
        const engine::AudioSource* music = controller->backGraundMusic.get();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->isPlaying());
        const auto plays = musicPlays();
        // The record covers the whole run, so at level 2 a count of one also means that neither
        // level started the music anew.
        ASSERT_EQ(plays.size(), 1u) << "one start of the music, at the loader";
        EXPECT_TRUE(plays.front()->loop);
        EXPECT_EQ(plays.front()->source.get(), music) << "the level controls the track that plays";
    }
}

TEST(LoadSceneFill, StaysWithinTheBar) {
    // The load progress is divided by 0.9 and kept between 0 and 1: 0.45 / 0.9 = 0.5, while 1.0 /
    // 0.9 is about 1.11 and is cut to 1. The negative input ends at 0, so the bar cannot leave its
    // frame.
    EXPECT_FLOAT_EQ(LoadScene::fillFor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(LoadScene::fillFor(0.45f), 0.5f);
    EXPECT_FLOAT_EQ(LoadScene::fillFor(0.9f), 1.0f);
    EXPECT_FLOAT_EQ(LoadScene::fillFor(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(LoadScene::fillFor(-0.3f), 0.0f);
}

} // namespace
