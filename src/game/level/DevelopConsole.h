#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Canvas;
class ComponentDescriptor;
} // namespace engine

namespace game {

class GameController;
class MainUI;

// The developer panel of a level's canvas: jump to a level, win, grant money, tune the return delay and the aim
// speed, switch ads off, open the ad SDK's debugger, reset the progress. The level controller removes it unless
// the developer switch is on; every control is bound in the scene to one of the methods below.
class DevelopConsole final : public engine::Component {
public:
    // The developer scene with the gun test range, when the build list has it.
    static constexpr int GunTestBuildIndex = 76;
    static constexpr std::string_view MoneyItemId = "dev_console_money";

    void Start() override;

    void openDevCons();
    void closeDevCons();
    void changeBackTime();
    void changeSensa();
    void loadLevelDropDown();
    // The curved-bullet level chosen in its drop-down; the queue is filled first so the level has its entry.
    void LoadLvlSlowBuller(const std::string& nn);
    void nextLevel();
    void winDev();
    void giveMeMoney();
    void adsOff();
    void offJoystik();
    void ShowDebugger();
    void ShowMediDebugger();
    void ResetGame();
    void LoadGunLevel();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> windows;

private:
    [[nodiscard]] engine::GameObject* child(std::string_view name) const;
    template <class T> [[nodiscard]] T* childComponent(std::string_view name) const;
    void showValue(std::string_view slider, float value) const;
    // Scene changes wait for the end of the frame: a click outside a frame would otherwise unload the clicked
    // button while it is still being pressed.
    void atEndOfFrame(std::function<void()> action);
    static engine::Routine endOfFrame(std::function<void()> action);

    engine::Ref<engine::Canvas> _mainCanvas;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<GameController> _gc;
};

} // namespace game
