#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class CanvasGroup;
class ComponentDescriptor;
} // namespace engine

namespace game {

class ArcadeGameController;
class QuestController;

// The hero upgrade window of the arcade: four slots bound to the controller's upgrade list (now, next, price),
// bought with the shooting mode's money. Two hint fingers point at the backpack and tools slots while the current
// quest asks for those upgrades. Authored inactive; the upgrade zone opens it and closes it.
class HeroUpgradeWindowsUI final : public engine::Component {
public:
    static constexpr int SlotCount = 4;
    static constexpr float HideSeconds = 0.2f;

    void Open();
    void Hide();
    // Binds slot N to entry N - 1 of the upgrade list and redraws it.
    void SetDataAll();
    void HideFingers();
    // Money that came in (or went) while the window is open turns its buttons on or off at once.
    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void init();
    engine::Routine deactivateLater();

    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<engine::Animation> _anim;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<QuestController> _questContr;
    engine::RoutineHandle _hiding;
    bool _init = false;
    int _moneyShown = -1; // the money the slots were last drawn for
};

} // namespace game
