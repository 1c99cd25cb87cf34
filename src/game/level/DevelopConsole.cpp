/*
 * Carries out the commands of the developer panel. Start fills the drop-downs and labels and keeps
 * references to the main UI and the level controller; after that each command looks up its control
 * by name under windows, reads it, and passes the value to the controller, the shared settings or
 * a service. A missing object makes a command do less or nothing instead of failing. Commands that
 * change the scene go through atEndOfFrame, so whatever they need later is captured by value.
 */
#include "game/level/DevelopConsole.h"

#include "engine/BuildList.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/hero/CameraControll.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/SlowBulletLevelSetting.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/services/MaxAds.h"
#include "game/ui/MainUI.h"
#include "sdk/IAdMediation.h"
#include "sdk/Services.h"

#include <cstdio>
#include <string>
#include <vector>

namespace game {

namespace {

std::string twoDecimals(float value) {
    char text[32];
    // The size limit makes snprintf cut an overlong number short rather than write past the
    // buffer.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

} // namespace

void DevelopConsole::Start() {
    // Without an object named Canvas both references stay empty, and their users must test for
    // that.
    if (engine::GameObject* canvas = engine::GameObject::find("Canvas")) {
        _mainCanvas = engine::Ref<engine::Canvas>(canvas->getComponent<engine::Canvas>());
        _mainUI = engine::Ref<MainUI>(canvas->getComponent<MainUI>());
    }
    _gc = GameController::gameController;
    if (auto* levels = childComponent<engine::Dropdown>("DropdownLevel")) {
        levels->clearOptions();
        std::vector<std::string> names;
        // Entry 0 is Level_1. loadLevelDropDown turns the chosen index back into a level by adding
        // 1, so the order and the starting number must stay in step with it.
        for (int level = 1; level <= StaticSetting::MaxLevel; ++level) {
            names.push_back("Level_" + std::to_string(level));
        }
        levels->addOptions(names);
    }
    if (auto* queue = childComponent<engine::Dropdown>("queueBandle"); queue != nullptr && _gc) {
        queue->clearOptions();
        queue->addOptions(_gc->QueueBandle());
    }
    if (auto* slowLevels = childComponent<engine::Dropdown>("DropdownSlowLevel")) {
        if (const SlowBulletLevelSetting* setting = SlowBulletLevelSetting::Live()) {
            slowLevels->clearOptions();
            // These entries are used unchanged as scene names by LoadLvlSlowBuller.
            slowLevels->addOptions(setting->AllLevel);
        }
    }
    if (auto* toggle = childComponent<engine::Toggle>("offAds"); toggle != nullptr && _gc) {
        // Set without notification, so that showing the current state does not count as a click
        // and call adsOff.
        toggle->setIsOnWithoutNotify(_gc->AdsOff());
    }
    if (auto* version = childComponent<engine::Text>("version")) {
        version->setText("v." + engine::Platform::current().version());
    }
}

// Null when the panel is gone or has no such child, so callers can chain lookups and test once.
engine::GameObject* DevelopConsole::child(std::string_view name) const {
    engine::GameObject* panel = windows.get();
    engine::Transform* found = panel != nullptr ? panel->transform().find(name) : nullptr;
    return found != nullptr ? &found->gameObject() : nullptr;
}

// The template is private, so its body can stay in this source file with the members that use it.
template <class T> T* DevelopConsole::childComponent(std::string_view name) const {
    engine::GameObject* object = child(name);
    return object != nullptr ? object->getComponent<T>() : nullptr;
}

// Writes to the text in the slider's own child called "value"; a slider without one is skipped.
void DevelopConsole::showValue(std::string_view slider, float value) const {
    engine::GameObject* object = child(slider);
    engine::Transform* label = object != nullptr ? object->transform().find("value") : nullptr;
    if (engine::Text* text = label != nullptr ? label->gameObject().getComponent<engine::Text>() : nullptr) {
        text->setText(twoDecimals(value));
    }
}

void DevelopConsole::openDevCons() {
    if (engine::GameObject* panel = windows.get()) {
        panel->setActive(true);
    }
    // The label is filled in on opening because changeBackTime writes it only when the slider is
    // used.
    showValue("Scrollbar", StaticSetting::runTime().WaitToBack);
    showValue("sensa", 0.05f);
}

void DevelopConsole::closeDevCons() {
    if (engine::GameObject* panel = windows.get()) {
        panel->setActive(false);
    }
}

void DevelopConsole::changeBackTime() {
    if (const auto* slider = childComponent<engine::Slider>("Scrollbar")) {
        StaticSetting::runTime().WaitToBack = slider->value();
        showValue("Scrollbar", slider->value());
    }
}

void DevelopConsole::changeSensa() {
    const auto* slider = childComponent<engine::Slider>("sensa");
    if (slider == nullptr) {
        return;
    }
    if (CameraControll* rig = EntitiesLocator::Instance().cameraControll.get()) {
        // The slider works on a scale ten times the camera's: 0.5 on the slider sets a speed of
        // 0.05.
        rig->cameraSpeed = slider->value() / 10.0f;
    }
    showValue("sensa", slider->value());
}

// The multiplier a player would have reached by winning every level before the chosen one.
void DevelopConsole::loadLevelDropDown() {
    const auto* levels = childComponent<engine::Dropdown>("DropdownLevel");
    GameController* controller = _gc.get();
    if (levels == nullptr || controller == nullptr) {
        return;
    }
    const int index = levels->value();
    controller->CurrLevel(index + 1);
    // Each level won adds 0.5 to a base of 5. Entry 4 means level 5, with four wins before it, so
    // the multiplier is 5 + 0.5 * 4 = 7.
    controller->MultiMoney(5.0f + 0.5f * static_cast<float>(index));
    // Level and multiplier are saved before the scene change is queued, so the progress file is
    // written from the new values.
    controller->saveGame();
    atEndOfFrame([index] { engine::SceneManager::loadScene(index + 1); });
}

void DevelopConsole::LoadLvlSlowBuller(const std::string& /*nn*/) {
    const auto* slowLevels = childComponent<engine::Dropdown>("DropdownSlowLevel");
    // An empty list has no valid index, so it is ruled out before the lookup below.
    if (slowLevels == nullptr || slowLevels->options().empty()) {
        return;
    }
    // The name is copied because the drop-down may be gone when the queued change runs.
    const std::string scene = slowLevels->options()[static_cast<std::size_t>(slowLevels->value())];
    // Checked before the controller is touched, so a scene absent from the build leaves the queue
    // as it was.
    if (engine::Engine::current().buildList().byName(scene) == nullptr) {
        engine::Log::error("DevelopConsole: no curved-bullet scene \"", scene, "\" in the build list");
        return;
    }
    if (GameController* controller = _gc.get()) {
        controller->FillFirstSlowBulletQueue();
    }
    atEndOfFrame([scene] { engine::SceneManager::loadScene(scene); });
}

void DevelopConsole::nextLevel() {
    // The reference is captured, not the pointer: it is resolved at the end of the frame, when the
    // controller may no longer exist.
    atEndOfFrame([controller = _gc] {
        if (GameController* level = controller.get()) {
            level->developNexLevel();
        }
    });
}

void DevelopConsole::atEndOfFrame(std::function<void()> action) {
    startRoutine(endOfFrame(std::move(action)));
}

// The action is a by-value parameter, so it lives in the coroutine's frame across the wait. It is
// called without a test, so callers must not pass an empty function.
engine::Routine DevelopConsole::endOfFrame(std::function<void()> action) {
    co_await engine::EndOfFrame{};
    action();
}

void DevelopConsole::winDev() {
    // The panel is hidden first, so it does not cover what follows the win.
    closeDevCons();
    if (GameController* controller = _gc.get()) {
        controller->win();
    }
}

void DevelopConsole::giveMeMoney() {
    if (GameController* controller = _gc.get()) {
        // The grant is booked as a spend of a negative amount, under an item id of the panel's
        // own.
        controller->moneySpend(-10000, "buy", MoneyItemId);
    }
}

void DevelopConsole::adsOff() {
    const auto* toggle = childComponent<engine::Toggle>("offAds");
    MaxAds* ads = EntitiesLocator::Instance().maxAds.get();
    if (toggle != nullptr && ads != nullptr) {
        // No inversion here: a ticked box means that ads are off.
        ads->setOff(toggle->isOn());
    }
}

// A ticked box hides the two helper images and an unticked one shows them again. Either image may
// be missing without stopping the other.
void DevelopConsole::offJoystik() {
    const auto* toggle = childComponent<engine::Toggle>("offJoystik");
    const MainUI* screen = _mainUI.get();
    engine::Transform* helper = screen != nullptr ? screen->transform().find("HELPER") : nullptr;
    if (toggle == nullptr || helper == nullptr) {
        return;
    }
    for (const std::string_view name : {std::string_view("Cross"), std::string_view("Hand")}) {
        if (engine::Transform* image = helper->find(name)) {
            image->gameObject().setActive(!toggle->isOn());
        }
    }
}

void DevelopConsole::ShowDebugger() {
    sdk::Services::adMediation().showMediationDebugger();
}

// Makes the same call as ShowDebugger, but is registered under its own name, so a button can be
// bound to either.
void DevelopConsole::ShowMediDebugger() {
    sdk::Services::adMediation().showMediationDebugger();
}

void DevelopConsole::ResetGame() {
    const std::filesystem::path folder = engine::Platform::current().dataFolder();
    // The file goes first because its removal can fail. Stopping here leaves the preferences
    // untouched, so a failed reset does not end with only half the data cleared.
    if (!ProgressFile::remove(ProgressFile::savePath(folder))) {
        engine::Log::warning("Developer reset stopped: the progress file is still there");
        return;
    }
    engine::Preferences& preferences = engine::Preferences::current();
    preferences.deleteAll();
    (void)preferences.save();
    engine::Log::info("Developer reset: the progress file and the preferences are cleared; the arcade's file ",
                      ProgressFile::ArcadeGameFileName, " is kept");
    // Scene 0 is loaded only after both stores have been cleared.
    atEndOfFrame([] { engine::SceneManager::loadScene(0); });
}

// The place after the last level holds the arcade in a player's build; only a developer build puts its gun range
// there.
void DevelopConsole::LoadGunLevel() {
    const engine::BuildScene* scene = engine::Engine::current().buildList().byIndex(GunTestBuildIndex);
    if (scene == nullptr || scene->name == StaticSetting::ArcadeScreenName) {
        engine::Log::warning("The gun test scene (build index ", GunTestBuildIndex, ") is not in this build");
        return;
    }
    atEndOfFrame([] { engine::SceneManager::loadScene(GunTestBuildIndex); });
}

void DevelopConsole::describe(engine::ComponentDescriptor& d) {
    // The quoted names are what gets registered; renaming a C++ method does not change them by
    // itself.
    d.field("windows", &DevelopConsole::windows)
        .method("openDevCons", &DevelopConsole::openDevCons)
        .method("closeDevCons", &DevelopConsole::closeDevCons)
        .method("changeBackTime", &DevelopConsole::changeBackTime)
        .method("changeSensa", &DevelopConsole::changeSensa)
        .method("loadLevelDropDown", &DevelopConsole::loadLevelDropDown)
        .method("LoadLvlSlowBuller", &DevelopConsole::LoadLvlSlowBuller)
        .method("nextLevel", &DevelopConsole::nextLevel)
        .method("winDev", &DevelopConsole::winDev)
        .method("giveMeMoney", &DevelopConsole::giveMeMoney)
        .method("adsOff", &DevelopConsole::adsOff)
        .method("offJoystik", &DevelopConsole::offJoystik)
        .method("ShowDebugger", &DevelopConsole::ShowDebugger)
        .method("ShowMediDebugger", &DevelopConsole::ShowMediDebugger)
        .method("ResetGame", &DevelopConsole::ResetGame)
        .method("LoadGunLevel", &DevelopConsole::LoadGunLevel);
}

REGISTER_COMPONENT(DevelopConsole);

} // namespace game
