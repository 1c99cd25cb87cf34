/*
 * Draws one upgrade entry into its slot's labels and button, and carries out the purchase when
 * that button is tapped. The window hands over the entry through SetData, which redraws at once;
 * Upgrade then charges the controller, has it raise the level, and asks the window to bind and
 * redraw the slots again. Price and values come from ArcadeSetting, while money comes from
 * ArcadeGameController, so drawing and buying both need the two singletons. Child objects are
 * found by name, and a missing one is skipped.
 */
#include "game/arcade/HeroUpdateSlotUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroUpgradeWindowsUI.h"
#include "game/arcade/QuestController.h"

namespace game {
namespace {

engine::Text* label(const engine::Transform& root, std::string_view path) {
    const engine::Transform* child = root.find(path);
    return child != nullptr ? child->gameObject().getComponent<engine::Text>() : nullptr;
}

void write(const engine::Transform& root, std::string_view path, std::string text) {
    if (engine::Text* target = label(root, path)) {
        target->setText(std::move(text));
    }
}

} // namespace

std::string_view HeroUpdateSlotUi::KindName(UpgrateType type) noexcept {
    switch (type) {
    case UpgrateType::Tools:
        return "Tools";
    case UpgrateType::Speed:
        return "Speed";
    case UpgrateType::Weapon:
        return "Weapon";
    case UpgrateType::BackPack:
        return "BackPack";
    }
    return "";
}

// The cap is inclusive and tied to the kind: Speed at level 5 can still be bought, Speed at level
// 6 cannot, and Tools at level 6 can.
bool HeroUpdateSlotUi::IsMaxLevel(const HeroUpgradeData& data) noexcept {
    return data.Type == UpgrateType::Speed && data.Level >= SpeedMaxLevel;
}

void HeroUpdateSlotUi::SetData(std::shared_ptr<HeroUpgradeData> data, HeroUpgradeWindowsUI& windows) {
    _data = std::move(data);
    _mainWindows = engine::Ref<HeroUpgradeWindowsUI>(windows);
    SetText();
}

void HeroUpdateSlotUi::SetText() {
    const ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    const ArcadeGameController* controller = ArcadeGameController::Instance.get();
    // A list the file left short has nothing for this slot to offer.
    gameObject().setActive(_data != nullptr);
    if (!_data || setting == nullptr || controller == nullptr) {
        return;
    }
    const engine::Transform& root = transform();
    const int price = setting->GetCostUpgrade(*_data);
    const bool max = IsMaxLevel(*_data);
    write(root, "Text_name", std::string(KindName(_data->Type)));
    write(root, "Text_param", setting->GetValueUpgrade(*_data, 0));
    // At the cap there is no next value to show, so the label is cleared instead of keeping the
    // text of an earlier draw.
    write(root, "Text_nextParam", max ? std::string() : setting->GetValueUpgrade(*_data, 1));
    write(root, "Btn_upgrade/Txt", max ? std::string("MAX") : std::to_string(price));
    if (engine::Transform* arrow = root.find("Img")) {
        arrow->gameObject().setActive(!max);
    }
    if (engine::Transform* button = root.find("Btn_upgrade")) {
        if (auto* control = button->gameObject().getComponent<engine::Button>()) {
            // Exact money is enough: with a price of 100, a balance of 100 turns the button on and
            // 99 turns it off. Upgrade applies the same test.
            control->setInteractable(!max && controller->GetResurse(ResursTypeEnum::mainMoney) >= price);
        }
    }
}

void HeroUpdateSlotUi::Upgrade() {
    ArcadeGameController* controller = ArcadeGameController::Instance.get();
    const ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (!_data || controller == nullptr || setting == nullptr) {
        return;
    }
    // Read before the level goes up, so the player pays the price that the slot was showing.
    const int price = setting->GetCostUpgrade(*_data);
    // The button is off at the cap, and the purchase refuses it too: a tap that reaches it by any road buys
    // nothing past the highest level.
    if (IsMaxLevel(*_data) || controller->GetResurse(ResursTypeEnum::mainMoney) < price) {
        return;
    }
    controller->SpendResurse(ResursTypeEnum::mainMoney, price, true, false);
    // Raises the level and writes both files, so the money spent and the level bought reach the disk together.
    controller->HeroUpgradeComplite(*_data);
    const std::string kind(KindName(_data->Type));
    if (HeroUpgradeWindowsUI* window = _mainWindows.get()) {
        // Redraws through the window and not just this slot, because the money spent may also put
        // the other slots' prices out of reach.
        window->SetDataAll();
        window->HideFingers();
    }
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::UPGRADE_LEVEL, kind, 1, ResursTypeEnum::none);
    }
}

void HeroUpdateSlotUi::describe(engine::ComponentDescriptor& d) {
    d.method("Upgrade", &HeroUpdateSlotUi::Upgrade);
}

REGISTER_COMPONENT(HeroUpdateSlotUi);

} // namespace game
