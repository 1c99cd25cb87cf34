#pragma once

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/ui/MainUI.h"

#include "support/GameFixture.h"

#include <string>
#include <string_view>

namespace sagebrush::test {

// The bundled level scenes, played headless through the frame loop with the local ad SDK (every load fills) and
// clicks by object path, as the autopilot plays them.
class LevelScreenFixture : public GameFixture {
protected:
    static constexpr const char* kCanvas = "UI/Canvas";

    void SetUp() override {
        GameFixture::SetUp();
        installLocalAds();
    }

    void writeRecord(int level, int money) {
        game::Save record;
        record.currLevel = level;
        record.money = money;
        // A player who has been through the curved-bullet offer and has nothing queued: no offer covers the screen.
        record.FirstCurveBulletStart = true;
        ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
    }
    [[nodiscard]] game::Save readRecord() const {
        auto loaded = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path()));
        EXPECT_EQ(loaded.status, game::ProgressFile::Status::Read);
        return loaded.record;
    }

    void load(std::string_view scene) {
        engine::SceneManager::loadScene(scene);
        engine->runFrames(2);
        ASSERT_NE(game::GameController::gameController.get(), nullptr);
    }
    [[nodiscard]] static game::GameController& controller() { return *game::GameController::gameController.get(); }
    [[nodiscard]] static game::MainUI& screen() { return *controller().MainUI().get(); }

    // An object of the level canvas by its path below "UI/Canvas".
    [[nodiscard]] static engine::GameObject* object(std::string_view path) {
        return engine::ui::findByPath(std::string(kCanvas) + "/" + std::string(path));
    }
    [[nodiscard]] static bool shown(std::string_view path) {
        const engine::GameObject* found = object(path);
        return found != nullptr && found->activeInHierarchy();
    }
    [[nodiscard]] static std::string text(std::string_view path) {
        const engine::GameObject* found = object(path);
        const engine::Text* label = found != nullptr ? found->getComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text() : "<no text>";
    }
    [[nodiscard]] static engine::ui::ClickResult click(std::string_view path) {
        return engine::ui::click(std::string(kCanvas) + "/" + std::string(path));
    }

    // Wins the level and waits for the win window.
    void winAndWaitForWindow() {
        killOpponents();
        ASSERT_TRUE(runUntil([] { return shown("VICTORY_window"); }, 8.0f)) << "the win window never opened";
    }
    [[nodiscard]] static std::string param(const sdk::AnalyticsEvent& event, std::string_view key) {
        for (const auto& [name, value] : RecordingAnalytics::texts(event)) {
            if (name == key) {
                return value;
            }
        }
        return "<none>";
    }
};

} // namespace sagebrush::test
