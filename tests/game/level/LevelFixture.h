#pragma once

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/save/ProgressFile.h"
#include "game/services/MaxAds.h"
#include "game/ui/MainUI.h"

#include "support/GameFixture.h"

#include <string>
#include <string_view>

namespace sagebrush::test {

// A level built in code: controller first (as in every level scene), then the hero, the aim camera, the level
// screen and the "Level_stuff"/"human" folder. Frames are driven through the engine's loop.
class LevelFixture : public GameFixture {
protected:
    using Kind = game::Human::HumanBanditType;

    // The controller, with the level type set before its creation runs.
    game::GameController&
    makeController(game::GameController::GameTypes type = game::GameController::GameTypes::Sniper) {
        engine::GameObject& object = engine::GameObject::create("GameController");
        object.setActive(false);
        game::GameController& controller = object.addComponent<game::GameController>();
        controller.gameType = type;
        object.setActive(true);
        return controller;
    }

    // Controller, hero, camera, screen and an empty opponent folder.
    game::GameController& makeLevel(game::GameController::GameTypes type = game::GameController::GameTypes::Sniper) {
        game::GameController& controller = makeController(type);
        engine::GameObject& heroObject = engine::GameObject::create("Hero");
        heroObject.setTag("Hero");
        hero = &heroObject.addComponent<game::HeroController>();
        controller.hero = engine::Ref<engine::GameObject>(heroObject);
        camera = &engine::GameObject::create("CameraRig").addComponent<game::CameraControll>();
        ui = &makeScreen();
        ads = &engine::GameObject::create("Ads").addComponent<game::MaxAds>();
        engine::GameObject& stuff = engine::GameObject::create("Level_stuff");
        humans = &engine::GameObject::create("human", &stuff.transform()).transform();
        engine::GameObject::create("helper", &stuff.transform());
        return controller;
    }

    game::Human& addHuman(const std::string& name, Kind kind, engine::Transform* parent = nullptr,
                          const glm::vec3& position = glm::vec3(0.0f)) {
        engine::GameObject& object = engine::GameObject::create(name, parent != nullptr ? parent : humans);
        object.transform().setPosition(position);
        game::Human& human = object.addComponent<game::Human>();
        human.humanBanditType = kind;
        return human;
    }

    static void kill(game::Human& human) { human.addDamage(nullptr, glm::vec3(0.0f), 100000); }

    // What the player sees of the level screen: an object below "Canvas" by path, whether it shows, its text.
    [[nodiscard]] engine::GameObject* onScreen(std::string_view path) const {
        engine::Transform* found = ui != nullptr ? ui->transform().find(path) : nullptr;
        return found != nullptr ? &found->gameObject() : nullptr;
    }
    [[nodiscard]] bool shownOnScreen(std::string_view path) const {
        const engine::GameObject* found = onScreen(path);
        return found != nullptr && found->activeInHierarchy();
    }
    [[nodiscard]] std::string screenText(std::string_view path) const {
        const engine::GameObject* found = onScreen(path);
        const engine::Text* label = found != nullptr ? found->getComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text() : "<no text>";
    }
    // The skip offer shows its image while it is offered; the object itself stays for the layout.
    [[nodiscard]] static bool skipOfferedOn(const game::MainUI& screen) {
        const engine::Transform* skip = screen.transform().find("SkipLevel");
        const engine::Image* image = skip != nullptr ? skip->getComponent<engine::Image>() : nullptr;
        return image != nullptr && image->enabled();
    }
    [[nodiscard]] bool skipOffered() const { return ui != nullptr && skipOfferedOn(*ui); }

    // The level screen with the parts a player reads: the bandit counter, the money label, the skip offer and
    // the win, lose, lose-by-escape and rate windows (closed), under the names the level scenes use.
    game::MainUI& makeScreen() {
        engine::GameObject& canvas = engine::GameObject::create("Canvas");
        canvas.setActive(false); // the screen finds its widgets when it wakes, so they come first
        const auto make = [&canvas](std::string_view path) -> engine::GameObject& {
            engine::Transform* parent = &canvas.transform();
            std::string_view rest = path;
            for (;;) {
                const std::size_t slash = rest.find('/');
                const std::string name(rest.substr(0, slash));
                engine::Transform* next = parent->find(name);
                if (next == nullptr) {
                    next = &engine::GameObject::create(name, parent).transform();
                }
                parent = next;
                if (slash == std::string_view::npos) {
                    return parent->gameObject();
                }
                rest.remove_prefix(slash + 1);
            }
        };
        const auto ref = [](engine::GameObject& object) { return engine::Ref<engine::GameObject>(object); };
        make("HUD/Targets_icons/Bandits_icon/Bandits_num").addComponent<engine::Text>();
        make("HUD/Targets_icons/Bandits_icon/Done_2").addComponent<engine::Image>().setEnabled(false);
        make("HUD/Targets_icons/Target_icon/Done_1").addComponent<engine::Image>().setEnabled(false);
        make("MONEY_count/Money_count_Text").addComponent<engine::Text>();
        engine::GameObject& skip = make("SkipLevel");
        skip.addComponent<engine::Image>().setEnabled(false);
        skip.addComponent<engine::Button>().setEnabled(false);
        make("SkipLevel/Text").addComponent<engine::Text>().setEnabled(false);
        for (const char* label :
             {"Header/Level_num_Text", "Rewards/reward/Reward_Text", "Rewards/headShot/Headshot_Text"}) {
            make(std::string("VICTORY_window/") + label).addComponent<engine::Text>();
        }
        for (const char* window : {"VICTORY_window", "LOSE_window", "LOSE_escape_window", "rate_window"}) {
            make(window).setActive(false);
        }
        game::MainUI& screen = canvas.addComponent<game::MainUI>();
        screen.shotWindows = ref(make("HUD"));
        screen.winWindows = ref(make("VICTORY_window"));
        screen.loseWindows = ref(make("LOSE_window"));
        screen.loseWindowsEscape = ref(make("LOSE_escape_window"));
        screen.rate_window = ref(make("rate_window"));
        canvas.setActive(true);
        return screen;
    }
    game::HeroController* hero = nullptr;
    game::CameraControll* camera = nullptr;
    game::MainUI* ui = nullptr;
    game::MaxAds* ads = nullptr;
    engine::Transform* humans = nullptr;
};

} // namespace sagebrush::test
