/*
 * Loads BiomSetting the way the game does, through a scene file read by a running engine. Each
 * test writes a content folder whose loader scene carries the list under test, next to a copy of
 * the shipped tables, then loads that scene and looks at the shared instance. A good list yields
 * an instance that survives the next scene load, while a refused one leaves no instance and puts
 * the reason in the log.
 */
#include "game/level/BiomSetting.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;

// A loader scene holding BiomSetting with the authored list, then a plain level, in a content folder that
// carries the shipped biome tables.
class BiomSettingScene : public ::testing::Test {
protected:
    void writeContent(const nlohmann::json& settingBioms) {
        const fs::path content = dir.path() / "content";
        // The parent folders must exist first: the copy below creates the "biomes" folder itself
        // but not the folder above it.
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "tables");
        fs::copy(sagebrush::test::contentDir() / "tables/biomes", content / "tables/biomes");
        write(content / "build.json", {{"scenes",
                                        {{{"index", 0}, {"name", "Loader"}, {"file", "scenes/Loader.json"}},
                                         {{"index", 1}, {"name", "1"}, {"file", "scenes/Level1.json"}}}}});
        write(content / "scenes/Loader.json",
              {{"objects",
                {{{"name", "BiomSetting"},
                  {"components", {{{"type", "BiomSetting"}, {"_settingBioms", settingBioms}}}}}}}});
        write(content / "scenes/Level1.json", {{"objects", {{{"name", "Level_stuff"}}}}});
        // Started last, when the build list, the scenes and the tables are all on disk.
        engine = sagebrush::test::startHeadlessEngine(content, dir.path() / "data", false);
    }

    static void write(const fs::path& file, const nlohmann::json& json) { std::ofstream(file) << json.dump(2); }

    sagebrush::test::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(BiomSettingScene, LoaderInstanceReadsTheShippedTablesAndOutlivesSceneLoads) {
    writeContent({"tables/biomes/Biom_1", "tables/biomes/Biom_2", "tables/biomes/Biom_3", "tables/biomes/Biom_4",
                  "tables/biomes/Biom_5"});
    engine::SceneManager::loadScene(0);
    engine->step();
    ASSERT_TRUE(BiomSetting::Instanse);
    EXPECT_EQ(BiomSetting::Instanse->settingBioms().size(), 5u);

    // The second scene has no BiomSetting of its own, so whatever answers afterwards is the
    // instance from the loader scene.
    engine::SceneManager::loadScene(1);
    engine->runFrames(2);
    ASSERT_TRUE(BiomSetting::Instanse) << "kept across scene loads";
    EXPECT_TRUE(BiomSetting::Instanse->NeedToShotUpgradeWindows(3));
    EXPECT_FALSE(BiomSetting::Instanse->NeedToShotUpgradeWindows(4));
    // Levels 1 to 15 read the first asset, so these answers depend on the shipped Biom_1 table:
    // editing its flags can change them.
    EXPECT_EQ(BiomSetting::Instanse->GetUpgradeCount(15), 4);
}

TEST_F(BiomSettingScene, TooShortListIsAContentErrorNamingFileAndField) {
    writeContent({"tables/biomes/Biom_1", "tables/biomes/Biom_2"});
    // Opened before the load, since the error is logged while the scene is being read.
    engine::Log::Capture capture;
    engine::SceneManager::loadScene(0);
    engine->step();
    EXPECT_FALSE(BiomSetting::Instanse);
    bool reported = false;
    for (const auto& line : capture.lines()) {
        // File, field and rule must stand on the same line: three lines with one part each would
        // not count.
        reported |= line.text.find("Loader.json") != std::string::npos &&
                    line.text.find("_settingBioms") != std::string::npos &&
                    line.text.find("at least 3") != std::string::npos;
    }
    EXPECT_TRUE(reported) << "no log line names the scene file, the field and the rule";
}

TEST_F(BiomSettingScene, MissingTableFileIsReportedByName) {
    // Three entries satisfy the minimum, so the missing Biom_9 file is the one thing wrong with
    // this list.
    writeContent({"tables/biomes/Biom_1", "tables/biomes/Biom_2", "tables/biomes/Biom_9"});
    engine::Log::Capture capture;
    engine::SceneManager::loadScene(0);
    engine->step();
    EXPECT_FALSE(BiomSetting::Instanse);
    EXPECT_TRUE(capture.contains("Biom_9.json"));
    EXPECT_TRUE(capture.contains("_settingBioms")) << "the scene field that names the table is reported too";
}

} // namespace
} // namespace game
