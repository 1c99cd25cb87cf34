/*
 * Runs one row of the sell window, from binding it to a resource kind to booking the sale. SetData
 * must come first: it finds the child widgets, sets the slider and subscribes to its changes,
 * which then go to ValueChangeCheck to refresh the texts. SellResurs and SellAll both sell through
 * sell(), which takes units from the ledger, measures what really left and credits main money for
 * it. The held count and the price are asked for at each use and not stored in the row.
 */
#include "game/arcade/SellSlotUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/SoundControllerArcade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

// Gives an empty reference when the child or its component is absent. The users of these
// references check them first, so a row lacking a widget works without it.
template <class T> engine::Ref<T> childComponent(const engine::Transform& root, const char* name) {
    if (engine::Transform* child = root.find(name)) {
        if (T* component = child->gameObject().getComponent<T>()) {
            return engine::Ref<T>(component);
        }
    }
    return {};
}

void write(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.get()) {
        text->setText(value);
    }
}

// Callers multiply in 64 bits and limit the result here: 100,000 units at 30,000 each make
// 3,000,000,000, which becomes 2,147,483,647.
int saturate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Integer division rounds down: 57 held gives 5, and 7 held gives 0, which is raised to 1. The
// early return is also needed for std::clamp, whose upper bound must not be below its lower bound
// of 1.
int SellSlotUi::StartAmount(int held) noexcept {
    if (held <= 0) {
        return 0;
    }
    return std::clamp(held / 10, 1, held);
}

// The lookups go by child name, so renaming a child in the row prefab leaves its reference empty
// without any message.
void SellSlotUi::init() {
    if (_init) {
        return;
    }
    _init = true;
    _gc = ArcadeGameController::Instance;
    const engine::Transform& root = transform();
    _iconMain = childComponent<engine::Image>(root, "Icon");
    _textResHave = childComponent<engine::Text>(root, "Text_res");
    // Field and child names do not line up in an obvious way: Text_money shows the money the sale
    // would bring, and Text_toMoney shows the number of units chosen.
    _textCountToSell = childComponent<engine::Text>(root, "Text_money");
    _textCountResursChoice = childComponent<engine::Text>(root, "Text_toMoney");
    _slider = childComponent<engine::Slider>(root, "Slider");
    _sellBtn = childComponent<engine::Button>(root, "SELL_btn");
    _iconTransform = engine::Ref<engine::Transform>(root.find("Icon_money"));
}

// Without a controller the row counts as holding nothing, which leaves the sell button off.
int SellSlotUi::held() const {
    const ArcadeGameController* gc = _gc.get();
    return gc != nullptr ? gc->GetResurse(_res) : 0;
}

// Without settings the price is 0, and sell() then credits no money.
int SellSlotUi::unitPrice() const {
    const ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    return setting != nullptr ? setting->GetCostResurs(_res) : 0;
}

// Falls back to the row's own transform, so the result is never null.
engine::Transform* SellSlotUi::IconTransform() const {
    engine::Transform* icon = _iconTransform.get();
    return icon != nullptr ? icon : &transform();
}

// Each call adds another slider listener, so a row is meant to be bound once; the window makes a
// new row for each kind.
void SellSlotUi::SetData(ResursTypeEnum res) {
    init();
    _res = res;
    if (engine::Image* icon = _iconMain.get()) {
        if (const ArcadeSetting* setting = ArcadeSetting::Instanse.get()) {
            // The first entry for the kind wins; with no entry the icon keeps the prefab's look.
            for (const ResursImage& entry : setting->ImageListForResurs) {
                if (entry.ResursType == res) {
                    icon->setSprite(entry.image);
                    icon->setColor(entry.color);
                    break;
                }
            }
        }
    }
    // The slider gets its start before the listener is attached, so this first setting does not go
    // through ValueChangeCheck; writeTexts below fills the labels instead.
    resetSlider();
    if (engine::Slider* slider = _slider.get()) {
        // The listener holds a reference it can test instead of a bare this, so a change that
        // arrives after the row has gone is ignored.
        const engine::Ref<SellSlotUi> self(this);
        slider->onValueChanged().addListener([self](float) {
            if (SellSlotUi* row = self.get()) {
                row->ValueChangeCheck();
            }
        });
    }
    writeTexts();
}

void SellSlotUi::resetSlider() {
    const int have = held();
    if (engine::Slider* slider = _slider.get()) {
        // The range is set before the value so that the start amount lies inside it. With 57 held
        // the slider runs to 57 and starts at 5.
        slider->setMaxValue(static_cast<float>(std::max(have, 0)));
        slider->setValue(static_cast<float>(StartAmount(have)));
    }
    if (engine::Button* button = _sellBtn.get()) {
        button->setInteractable(have > 0);
    }
}

// Shows the full held count, unlike ValueChangeCheck, which shows what would remain after the
// sale.
void SellSlotUi::writeTexts() {
    const engine::Slider* slider = _slider.get();
    const int chosen = slider != nullptr ? static_cast<int>(slider->value()) : 0;
    write(_textResHave, std::to_string(held()));
    write(_textCountResursChoice, std::to_string(chosen));
    write(_textCountToSell, "+" + std::to_string(saturate(static_cast<std::int64_t>(chosen) * unitPrice())));
}

// Changes labels and the button only, never the ledger. With 50 held, 12 chosen and a price of 3
// it shows 12, 38 and "+36". It works everything out afresh, so calling it twice for one change
// does no harm.
void SellSlotUi::ValueChangeCheck() {
    const engine::Slider* slider = _slider.get();
    const int chosen = slider != nullptr ? static_cast<int>(slider->value()) : 0;
    write(_textCountResursChoice, std::to_string(chosen));
    write(_textResHave, std::to_string(held() - chosen));
    if (chosen > 0) {
        write(_textCountToSell, "+" + std::to_string(saturate(static_cast<std::int64_t>(chosen) * unitPrice())));
    } else {
        write(_textCountToSell, "0");
    }
    if (engine::Button* button = _sellBtn.get()) {
        button->setInteractable(chosen > 0);
    }
}

// Returns the money credited, 0 when nothing could be sold. With 80 asked, 50 held and a price of
// 3, at most 50 units go and bring 150.
int SellSlotUi::sell(int amount, bool showMoney) {
    ArcadeGameController* gc = _gc.get();
    if (gc == nullptr || amount <= 0) {
        return 0;
    }
    // Only what actually leaves the ledger is paid for: the held count may have changed since the slider was set.
    const int before = gc->GetResurse(_res);
    gc->SpendResurse(_res, std::min(amount, before), showMoney, false);
    // Measured from the ledger after spending, so a spend that takes less than requested is paid
    // for at the smaller count.
    const int sold = before - gc->GetResurse(_res);
    const int money = saturate(static_cast<std::int64_t>(sold) * unitPrice());
    if (money > 0) {
        gc->SetResurse(ResursTypeEnum::mainMoney, money, false);
    }
    return money;
}

void SellSlotUi::SellResurs() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound("sound/Arcade_sounds/Get_coins", 1.0f, 0.0f, nullptr);
    }
    const engine::Slider* slider = _slider.get();
    // Rounds a fractional slider position down: 7.9 sells 7 units.
    const int asked = slider != nullptr ? static_cast<int>(std::floor(slider->value())) : 0;
    const int before = held();
    const int money = sell(asked, true);
    // The quest counts units while sell() returns money, so the units are worked out from the held
    // count before and after.
    const int sold = before - held();
    // The coins carry the money to the counter.
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        if (engine::Transform* icon = _iconTransform.get()) {
            hud->ShowMoneyEffect(*icon, 5, money);
        } else {
            hud->SetOnlyMainMoney();
        }
    }
    if (QuestController* quests = QuestController::Instance.get(); quests != nullptr && sold > 0) {
        quests->TrySetValue(QuestData::QuestTypeEnum::SELL_RESURS, "", sold, _res);
    }
    // Sets the slider up for what is left: after 5 of 57 are sold it runs to 52 and starts at 5
    // again.
    resetSlider();
    writeTexts();
}

// Starts no coin effect and no sound of its own; the window adds up the returned sums and does
// both once for all rows.
int SellSlotUi::SellAll() {
    const int before = held();
    const int money = sell(before, false);
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::SELL_RESURS, "", before - held(), _res);
    }
    // Everything held was put up for sale, so the row offers no further one.
    if (engine::Button* button = _sellBtn.get()) {
        button->setInteractable(false);
    }
    if (engine::Slider* slider = _slider.get()) {
        slider->setMaxValue(0.0f);
    }
    writeTexts();
    return money;
}

// Clears every listener on the slider, including those added by other code.
void SellSlotUi::OnDestroy() {
    if (engine::Slider* slider = _slider.get()) {
        slider->onValueChanged().removeAllListeners();
    }
}

void SellSlotUi::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("SellResurs", &SellSlotUi::SellResurs).method("ValueChangeCheck", &SellSlotUi::ValueChangeCheck);
}

REGISTER_COMPONENT(SellSlotUi);

} // namespace game
