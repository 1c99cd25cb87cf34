/*
 * Fills the window's single slot from the head of the controller's curved-bullet queue and the
 * player's current level. Init looks up the references once, then each enabling runs LoadData,
 * which puts the slot in its locked or its open state. Only the open state wires the start button
 * to PlaySlowMod, which passes the start on to the controller. Exit lifts the controller's pause
 * and hides the window.
 */
#include "game/ui/ChalangeWindowsUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/ui/TweenAlpha.h"

namespace game {
namespace {

void setChildActive(engine::Transform& parent, const char* name, bool active) {
    if (engine::Transform* child = parent.find(name)) {
        child->gameObject().setActive(active);
    }
}

void setChildText(engine::Transform& parent, const char* name, std::string text) {
    if (engine::Transform* child = parent.find(name)) {
        if (engine::Text* label = child->gameObject().getComponentInChildren<engine::Text>(true)) {
            label->setText(std::move(text));
        }
    }
}

// Wraps text in a rich-text colour tag: "#FF3636" and "12" give "<color=#FF3636>12</color>".
std::string coloured(const char* colour, const std::string& text) {
    return std::string("<color=") + colour + ">" + text + "</color>";
}

} // namespace

void ChalangeWindowsUi::Awake() {
    Init();
}

void ChalangeWindowsUi::Init() {
    _gc = GameController::gameController;
    _tween = engine::Ref<TweenAlpha>(getComponent<TweenAlpha>());
    _canvasGroup = engine::Ref<engine::CanvasGroup>(getComponent<engine::CanvasGroup>());
    _slotSlowBullet = engine::Ref<engine::Transform>(transform().find("Prize_bar/SlotBulletMod"));
    _init = true;
}

void ChalangeWindowsUi::OnEnable() {
    // LoadData returns early without the slot and the controller, so they are looked up here if
    // Awake has not done it.
    if (!_init) {
        Init();
    }
    LoadData();
}

void ChalangeWindowsUi::Start() {
    if (engine::Button* button = _exitBtn.get()) {
        button->onClick().removeAllListeners();
        button->onClick().addListener([this] { Exit(); });
    }
}

void ChalangeWindowsUi::LoadData() {
    // Rearms the start button for this showing; it comes before the early return, so it happens
    // even when nothing can be drawn.
    started_ = false;
    engine::Transform* slot = _slotSlowBullet.get();
    const GameController* controller = _gc.get();
    if (slot == nullptr || controller == nullptr) {
        return;
    }
    const SlowBulletDescription* head = controller->SlowBulletHead();
    // Both state texts go off first and one comes back below, so a slot that was locked at the
    // last showing keeps no old text.
    setChildActive(*slot, "NotAvailable", false);
    setChildActive(*slot, "Available", false);
    engine::Transform* start = slot->find("Button_Start");
    engine::Button* button = start != nullptr ? start->gameObject().getComponent<engine::Button>() : nullptr;
    engine::Animator* animator = start != nullptr ? start->gameObject().getComponent<engine::Animator>() : nullptr;
    // An empty queue (an old or damaged record) shows the slot locked with nothing to start.
    const bool locked = head == nullptr || controller->CurrLevel() < head->OpenLevel;
    setChildText(*slot, "LvlDescription", titleCaption + (head != nullptr ? std::to_string(head->CurrLevel) : ""));
    // With OpenLevel 12 the slot is locked at level 11 and open from level 12 on.
    if (locked) {
        if (start != nullptr) {
            setChildActive(*start, "Attention_shop", false);
            setChildActive(*start, "Mask", true);
        }
        setChildActive(*slot, "NotAvailable", true);
        if (button != nullptr) {
            button->setInteractable(false);
            // A listener left from an earlier, open showing must not stay on a locked button.
            button->onClick().removeAllListeners();
        }
        if (animator != nullptr) {
            startRoutine(playButtonState(engine::Ref<engine::Animator>(animator), "idle"));
        }
        // The contract to finish is the one before the opening level: OpenLevel 12 reads "FINISH
        // CONTRACT 11". The cast comes first so that the subtraction is done in the wider type.
        // Without a head the number is left blank.
        const std::string contract = head != nullptr ? std::to_string(static_cast<long long>(head->OpenLevel) - 1) : "";
        setChildText(*slot, "NotAvailable", coloured("#987758", lockedCaption) + coloured("#FF3636", contract));
        return;
    }
    if (button != nullptr) {
        button->setInteractable(true);
        // LoadData runs at every showing; without the clearing, listeners would pile up on the
        // button.
        button->onClick().removeAllListeners();
        button->onClick().addListener([this] { PlaySlowMod(); });
    }
    if (start != nullptr) {
        setChildActive(*start, "Mask", false);
        setChildActive(*start, "Attention_shop", true);
    }
    setChildActive(*slot, "Available", true);
    if (animator != nullptr) {
        startRoutine(playButtonState(engine::Ref<engine::Animator>(animator), "start"));
    }
    const auto& queue = controller->GetSave().SlowBulletSaveData;
    // An unset queue counts as zero; three entries read "AVAILABLE 3 TASKS", with the number in
    // its own colour.
    const std::size_t queued = queue ? queue->size() : 0;
    setChildText(*slot, "Available",
                 coloured("#987758", availableCaption) + coloured("#FF3636", std::to_string(queued)) +
                     coloured("#987758", taskCaption));
}

// The window is enabled before its children have woken: the button's animator takes its state a frame later.
engine::Routine ChalangeWindowsUi::playButtonState(engine::Ref<engine::Animator> animator, const char* state) {
    // Only the pointer to the state name lives across the wait, so callers must pass text that
    // outlasts it, as LoadData does with literals. The animator is looked up again afterwards
    // because it may be gone by then.
    co_await engine::NextFrame{};
    if (engine::Animator* live = animator.get()) {
        live->play(state);
    }
}

void ChalangeWindowsUi::PlaySlowMod() {
    GameController* controller = _gc.get();
    // The head is read at the press, not kept from LoadData, so a queue emptied meanwhile starts
    // nothing.
    const SlowBulletDescription* head = controller != nullptr ? controller->SlowBulletHead() : nullptr;
    if (head == nullptr || started_) {
        return;
    }
    // Set before the controller is called, so a second press in the same showing is ignored until
    // LoadData clears it.
    started_ = true;
    engine::Log::info("Play SlowMod " + std::to_string(head->CurrLevel));
    controller->PopupSlowBullerTryNow();
}

void ChalangeWindowsUi::Exit() {
    if (GameController* controller = _gc.get()) {
        controller->pause = false;
    }
    gameObject().setActive(false);
}

void ChalangeWindowsUi::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_exitBtn", &ChalangeWindowsUi::_exitBtn)
        .field("titleCaption", &ChalangeWindowsUi::titleCaption)
        .field("lockedCaption", &ChalangeWindowsUi::lockedCaption)
        .field("availableCaption", &ChalangeWindowsUi::availableCaption)
        .field("taskCaption", &ChalangeWindowsUi::taskCaption)
        .method("PlaySlowMod", &ChalangeWindowsUi::PlaySlowMod)
        .method("Exit", &ChalangeWindowsUi::Exit);
}

REGISTER_COMPONENT(ChalangeWindowsUi);

} // namespace game
