#include "engine/BuildList.h"
#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

// The level type a scene file's controller is authored with.
int gameTypeOf(const std::string& file) {
    std::ifstream in(sagebrush::test::contentDir() / file);
    const nlohmann::json scene = nlohmann::json::parse(in);
    for (const nlohmann::json& root : scene.at("objects")) {
        for (const nlohmann::json& component : root.value("components", nlohmann::json::array())) {
            if (component.value("type", "") == "GameController") {
                return component.value("gameType", 0);
            }
        }
    }
    return -1;
}

// The first-person scenes are told apart by "(b)" after the level's name (their reload sounds play only there;
// the analytics drop it); no other level carries the mark.
TEST(LevelSceneNamesTest, OnlyTheBonusLevelsCarryTheMark) {
    const engine::BuildList list = engine::BuildList::load(sagebrush::test::contentDir());
    int bonus = 0;
    for (int level = 1; level <= game::StaticSetting::MaxLevel; ++level) {
        const engine::BuildScene* scene = list.byIndex(level);
        ASSERT_NE(scene, nullptr) << level;
        const bool isBonus = gameTypeOf(scene->file) == static_cast<int>(game::GameController::GameTypes::Bonus);
        bonus += isBonus ? 1 : 0;
        const bool marked = scene->name.ends_with("(b)");
        EXPECT_EQ(marked, isBonus) << scene->name << " plays " << scene->file;
        if (isBonus) {
            EXPECT_EQ(scene->name, "level_" + std::to_string(level) + "(b)");
        }
    }
    EXPECT_GT(bonus, 0);
}

} // namespace
