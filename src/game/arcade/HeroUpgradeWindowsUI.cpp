/*
 * Opens and closes the upgrade window and keeps its slots in step with the controller's upgrade
 * list and money. Open redraws the slots before the window becomes active, then plays the entry
 * animation and picks the hint finger; Hide blocks input at once but leaves the object active
 * until deactivateLater has waited out the exit animation. SetDataAll is the shared redraw path,
 * used by Open, by Update when the balance changes, and by a slot after a purchase. Cached
 * references are filled on the first Open or Hide.
 */
#include "game/arcade/HeroUpgradeWindowsUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/HeroUpdateSlotUi.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/SoundControllerArcade.h"

#include <string>

namespace game {
namespace {

void playSound() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound("sound/Arcade_sounds/UI_window", 1.0f, 0.0f, nullptr);
    }
}

void showChild(const engine::Transform& root, std::string_view name, bool active) {
    if (engine::Transform* child = root.find(name)) {
        child->gameObject().setActive(active);
    }
}

} // namespace

void HeroUpgradeWindowsUI::init() {
    _init = true;
    _gc = ArcadeGameController::Instance;
    _anim = engine::Ref<engine::Animation>(getComponent<engine::Animation>());
    _canvasGroup = engine::Ref<engine::CanvasGroup>(getComponent<engine::CanvasGroup>());
    _questContr = QuestController::Instance;
}

void HeroUpgradeWindowsUI::Open() {
    if (!_init) {
        init();
    }
    playSound();
    // A close still fading out is called off: the window opened again stays open.
    stopRoutine(_hiding);
    _hiding = {};
    SetDataAll();
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        // Hide turned both of these off, and the same object is reused, so each opening has to
        // restore them.
        group->setInteractable(true);
        group->setBlocksRaycasts(true);
    }
    gameObject().setActive(true);
    if (engine::Animation* animation = _anim.get()) {
        animation->play("IN_window");
    }
    const QuestController* quests = _questContr ? _questContr.get() : QuestController::Instance.get();
    // The fingers depend on an unfinished upgrade quest and on its item name, so at most one of
    // the two is shown, and both are switched off when neither name matches.
    const bool upgradeAsked = quests != nullptr &&
                              quests->GetCurrentTypeQuest() == QuestData::QuestTypeEnum::UPGRADE_LEVEL &&
                              !quests->GetCurrentQuestIsComplited();
    const std::string item = quests != nullptr ? quests->GetCurrentQuestTextItemForComplited() : std::string();
    showChild(transform(), "FingerBackPack", upgradeAsked && item == "BackPack");
    showChild(transform(), "FingerTools", upgradeAsked && item == "Tools");
}

void HeroUpgradeWindowsUI::Update() {
    const ArcadeGameController* controller = _gc ? _gc.get() : ArcadeGameController::Instance.get();
    // The comparison keeps the redraw to frames where the balance really moved, instead of
    // rewriting the labels each frame.
    if (controller != nullptr && controller->GetResurse(ResursTypeEnum::mainMoney) != _moneyShown) {
        SetDataAll();
    }
}

void HeroUpgradeWindowsUI::SetDataAll() {
    const ArcadeGameController* controller = _gc ? _gc.get() : ArcadeGameController::Instance.get();
    if (controller == nullptr) {
        return;
    }
    // Recorded before the slots are drawn, so a purchase that already redrew them does not trigger
    // a second redraw from the next Update.
    _moneyShown = controller->GetResurse(ResursTypeEnum::mainMoney);
    const auto& upgrades = controller->HeroUpgrade();
    for (int i = 0; i < SlotCount; ++i) {
        // Child names count from 1 while the list counts from 0: i = 0 binds Slot_Upgrade_1 to
        // entry 0, and i = 3 binds Slot_Upgrade_4 to entry 3.
        engine::Transform* slot = transform().find("Slot_Upgrade_" + std::to_string(i + 1));
        auto* ui = slot != nullptr ? slot->gameObject().getComponent<HeroUpdateSlotUi>() : nullptr;
        if (ui == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        // With a list of three entries the fourth slot gets null and hides itself. The entry is
        // shared with the slot, not copied.
        ui->SetData(index < upgrades.size() ? upgrades[index] : nullptr, *this);
    }
}

void HeroUpgradeWindowsUI::HideFingers() {
    showChild(transform(), "FingerBackPack", false);
    showChild(transform(), "FingerTools", false);
}

void HeroUpgradeWindowsUI::Hide() {
    if (!gameObject().activeSelf()) {
        return;
    }
    if (!_init) {
        init();
    }
    playSound();
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
    if (engine::Animation* animation = _anim.get()) {
        animation->play("OUT_window");
    }
    // A second Hide during the fade replaces the first wait, so one routine at a time is left to
    // deactivate the window.
    stopRoutine(_hiding);
    _hiding = startRoutine(deactivateLater());
}

engine::Routine HeroUpgradeWindowsUI::deactivateLater() {
    co_await engine::Wait{HideSeconds};
    // The handle is dropped first, so it no longer names a routine that is about to end.
    _hiding = {};
    gameObject().setActive(false);
}

void HeroUpgradeWindowsUI::describe(engine::ComponentDescriptor& d) {
    d.method("Open", &HeroUpgradeWindowsUI::Open).method("Hide", &HeroUpgradeWindowsUI::Hide);
}

REGISTER_COMPONENT(HeroUpgradeWindowsUI);

} // namespace game
