#pragma once

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerActions.h"
#include "game/hero/CameraControll.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/ui/MainUI.h"

#include "support/GameFixture.h"

#include <string>
#include <vector>

namespace sagebrush::test {

// The bundled curved-bullet and main levels on a progress record the test writes first; the player's finger and
// taps go through the input layer, frame by frame.
class CurvedBulletFixture : public GameFixture {
protected:
    static constexpr const char* kShotButton = "UI/Canvas/Shot_Button";

    // A record at main level `level` whose queue holds the given entries (number, offered from).
    game::Save record(int level, std::vector<std::pair<int, int>> queue = {{1, 0}, {2, 0}, {3, 0}}) const {
        game::Save save;
        save.currLevel = level;
        save.FirstCurveBulletStart = !queue.empty();
        save.CurrentSlowBulletLevel = 4;
        save.SlowBulletSaveData.emplace();
        for (const auto& [number, open] : queue) {
            save.SlowBulletSaveData->push_back(game::GameController::MakeSlowBulletEntry(number, open));
        }
        return save;
    }
    void write(const game::Save& save) const {
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), save), "");
    }
    [[nodiscard]] game::Save saved() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path())).record;
    }

    void load(const std::string& scene) {
        engine::SceneManager::loadScene(scene);
        engine->runFrames(2);
        rig = game::EntitiesLocator::Instance().cameraControll.get();
        ui = game::EntitiesLocator::Instance().mainUI.get();
        controller = game::GameController::gameController.get();
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(controller, nullptr);
        flight = rig->SlowBulletMod();
    }

    static engine::InputSystem& input() { return *engine::InputSystem::current(); }

    // A tap on the shot button: the launch follows 0.5 s of game time later.
    void tapShotButton() {
        const auto point = engine::ui::screenPoint(kShotButton);
        ASSERT_TRUE(point.has_value());
        input().pressFinger(0, *point);
        engine->step();
        input().releaseFinger(0);
        engine->step();
    }
    // Until the launch clip is over and the bullet steers.
    bool untilSteering(float seconds = 8.0f) {
        return runUntil([this] { return flight != nullptr && flight->IsEndAnim(); }, seconds);
    }
    // Until the bullet launched by the last tap has ended its flight.
    bool untilStopped(float seconds = 30.0f) {
        return runUntil([this] { return flight != nullptr && flight->IsStarted(); }, 2.0f) &&
               runUntil([this] { return !flight->gameObject().activeSelf(); }, seconds);
    }
    // A drag of finger 0 over the screen by a viewport amount, in steps of one frame each.
    void drag(glm::vec2 viewport, int frames) {
        const engine::EngineConfig& config = engine->config();
        const glm::vec2 size(static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight));
        glm::vec2 finger = glm::vec2(0.5f, 0.3f) * size;
        input().pressFinger(0, finger);
        engine->step();
        for (int i = 0; i < frames; ++i) {
            finger += viewport / static_cast<float>(frames) * size;
            input().moveFinger(0, finger);
            engine->step();
        }
        input().releaseFinger(0);
        engine->step();
    }
    // Turns the aiming head so the view looks at a point.
    void aimAt(const glm::vec3& point) const {
        engine::GameObject* head = rig->OperatorObject();
        ASSERT_NE(head, nullptr);
        head->transform().lookAt(point);
    }
    [[nodiscard]] static game::Human* human(const std::string& name) {
        engine::GameObject* object = engine::GameObject::find("Level_stuff/human/" + name);
        return object != nullptr ? object->getComponent<game::Human>() : nullptr;
    }
    [[nodiscard]] bool shown(const std::string& pathUnderCanvas) const {
        const engine::Transform* found = ui != nullptr ? ui->transform().find(pathUnderCanvas) : nullptr;
        return found != nullptr && found->gameObject().activeInHierarchy();
    }
    // The row's own lights (the hint that holds the row hides while a bullet flies).
    [[nodiscard]] int bulletsLit() const {
        int lit = 0;
        for (const char* name : {"b1", "b2", "b3", "b4"}) {
            const engine::Transform* bullet = ui->transform().find(std::string("HELPER/Helper/Bullets_cont/") + name);
            lit += bullet != nullptr && bullet->gameObject().activeSelf() ? 1 : 0;
        }
        return lit;
    }
    [[nodiscard]] int logLines(const std::string& text) const {
        int count = 0;
        for (const auto& line : log.lines()) {
            count += line.text == text ? 1 : 0;
        }
        return count;
    }

    game::CameraControll* rig = nullptr;
    game::MainUI* ui = nullptr;
    game::GameController* controller = nullptr;
    game::SlowmoBulletFlyController* flight = nullptr;
};

} // namespace sagebrush::test
