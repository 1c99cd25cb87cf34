/*
 * Builds the wagon's sell window from the ledger at opening and takes it down again at closing.
 * Open fills the list with one row per offered kind and pads it with empty rows, then sizes the
 * container, shows the window and lets slideIn bring the list to rest. Sales happen inside the
 * rows; SellAll here only runs through them, adds up the money and passes the sum on for the coin
 * effect. HideWindows locks the input and leaves the teardown to the close routine, with _closing
 * marking the time between the two.
 */
#include "game/arcade/SellResursWindowsUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/SellSlotUi.h"
#include "game/arcade/SoundControllerArcade.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace game {
namespace {

// An empty reference plays nothing, so a window or confirmation without an Animation still opens
// and closes.
void playClip(const engine::Ref<engine::Animation>& animation, std::string_view clip) {
    if (engine::Animation* live = animation.get()) {
        live->play(clip);
    }
}

void playWindowSound() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound("sound/Arcade_sounds/UI_window", 1.0f, 0.0f, nullptr);
    }
}

// Kinds the wagon buys: the materials and arcade money, never the two moneys it pays in.
bool sellable(ResursTypeEnum kind) {
    return kind != ResursTypeEnum::none && kind != ResursTypeEnum::mainMoney && kind != ResursTypeEnum::MoneyCoin;
}

} // namespace

// Runs from Open, so the references gathered here stay empty until the first opening. The flag is
// set before the lookups: a part that is absent is not searched for again at later openings.
void SellResursWindowsUi::init() {
    if (_init) {
        return;
    }
    _init = true;
    _gc = ArcadeGameController::Instance;
    _anim = engine::Ref<engine::Animation>(gameObject().getComponent<engine::Animation>());
    _canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject().getComponent<engine::CanvasGroup>());
    if (const engine::GameObject* confirm = _sellAllConfirmObj.get()) {
        _animConfirm = engine::Ref<engine::Animation>(confirm->getComponent<engine::Animation>());
    }
    if (const engine::GameObject* rows = _slotsParent.get()) {
        _slotData = engine::Ref<engine::RectTransform>(rows->getComponent<engine::RectTransform>());
        // The row spacing comes from the layout on the rows' parent; without one it stays 0 and
        // the list height counts row heights alone.
        if (const auto* layout = rows->getComponent<engine::LayoutGroup>()) {
            _distanceBetweenChildren = layout->spacing().y;
        }
    }
}

bool SellResursWindowsUi::IsOpen() const {
    return gameObject().activeSelf();
}

// Without the controller or the rows' parent it returns before touching the rows or activating the
// window.
void SellResursWindowsUi::Open() {
    init();
    const ArcadeGameController* gc = _gc.get();
    engine::GameObject* rowsHolder = _slotsParent.get();
    if (gc == nullptr || rowsHolder == nullptr) {
        return;
    }
    _closing = false;
    clearRows(); // what a close cut short
    const engine::Prefab* rowTemplate = _slotObject.get();
    const engine::Prefab* emptyTemplate = _slotEmpty.get();
    // Counts sold and padding rows together, because both the list height and the slide's starting
    // point depend on the total.
    int rows = 0;
    float rowHeight = 0.0f;
    // Takes the height from the first row whose RectTransform gives a positive one and ignores
    // later rows, so the size assumes rows of equal height.
    const auto measure = [&rowHeight](const engine::GameObject& row) {
        if (rowHeight <= 0.0f) {
            if (const auto* rect = row.getComponent<engine::RectTransform>()) {
                rowHeight = rect->sizeDelta().y;
            }
        }
    };
    if (rowTemplate != nullptr) {
        const ArcadeSetting* setting = ArcadeSetting::Instanse.get();
        for (const ResursData& entry : gc->AllResurs()) {
            if (!sellable(entry.ResursType) || entry.Count <= 0) {
                continue;
            }
            // A kind the scene gives no price would go for nothing: it is not offered.
            if (setting == nullptr || setting->GetCostResurs(entry.ResursType) <= 0) {
                engine::Log::error("The sell window has no sale price of resource kind " +
                                   std::to_string(static_cast<int>(entry.ResursType)) + ": it is not offered");
                continue;
            }
            // A row is created under the list's parent and then bound to its kind; SetData does
            // the row's own setup, so the row needs no earlier call.
            engine::GameObject& row = engine::instantiate(*rowTemplate, &rowsHolder->transform());
            measure(row);
            if (SellSlotUi* slot = row.getComponent<SellSlotUi>()) {
                slot->SetData(entry.ResursType);
            }
            ++rows;
        }
    }
    if (emptyTemplate != nullptr) {
        // Continues from the rows already made: with _startEmptySlot at 8, three kinds get five
        // empty rows, while ten kinds get none.
        for (; rows < _startEmptySlot; ++rows) {
            measure(engine::instantiate(*emptyTemplate, &rowsHolder->transform()));
        }
    }
    float height = 0.0f;
    if (engine::RectTransform* container = _slotData.get()) {
        // One spacing is counted for each row, the last included: 8 rows of height 150 with
        // spacing 10 give 1280.
        height = (_distanceBetweenChildren + rowHeight) * static_cast<float>(rows);
        container->setSizeDelta({container->sizeDelta().x, height});
    }
    // Undoes the lock that HideWindows put on the group; without this a reopened window would not
    // react to input.
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->setInteractable(true);
        group->setBlocksRaycasts(true);
    }
    gameObject().setActive(true);
    playClip(_anim, "IN_window");
    // A slide still running from an earlier opening would pull the same list towards its old
    // resting place.
    stopRoutine(_slide);
    // The start lies kSlideRowOffset per row above the rest position of -height / 2. With 8 rows
    // and a height of 1280 the list starts at 1296 - 640 = 656 and comes to rest at -640.
    rowsHolder->transform().setLocalPosition({0.0f, kSlideRowOffset * static_cast<float>(rows) - height / 2.0f, 0.0f});
    _slide = startRoutine(slideIn(height));
}

// Eases the list towards rest by covering a share of the remaining distance each frame, then sets
// the exact position. At 60 frames a second the share is about 0.13, which leaves roughly one
// percent of the way after half a second for the final step to close.
engine::Routine SellResursWindowsUi::slideIn(float height) {
    const glm::vec3 rest(0.0f, -height / 2.0f, 0.0f);
    for (float elapsed = 0.0f; elapsed < kSlideSeconds; elapsed += engine::Time::scaledDelta()) {
        // Looked up anew on each pass, since the list may be destroyed while the routine waits for
        // the next frame.
        if (engine::GameObject* rows = _slotsParent.get()) {
            engine::Transform& list = rows->transform();
            // The upper limit matters on long frames: at 0.2 seconds the share would be 1.6 and
            // throw the list past its resting place, whereas 1 lands on it.
            const float step = std::clamp(8.0f * engine::Time::scaledDelta(), 0.0f, 1.0f);
            list.setLocalPosition(list.localPosition() + (rest - list.localPosition()) * step);
        }
        co_await engine::NextFrame{};
    }
    if (engine::GameObject* rows = _slotsParent.get()) {
        rows->transform().setLocalPosition(rest);
    }
    // Stops leftover scroll movement from carrying the list away from the position just set.
    if (engine::ScrollRect* scroll = _scrolRect.get()) {
        scroll->stopMovement();
    }
}

void SellResursWindowsUi::clearRows() {
    const engine::GameObject* rows = _slotsParent.get();
    if (rows == nullptr) {
        return;
    }
    // Works on a copy of the child list, so removing rows cannot disturb the loop.
    const std::vector<engine::Transform*> children = rows->transform().children();
    for (engine::Transform* child : children) {
        // Destruction may still be pending after the call, so the row is hidden at once and does
        // not show beside the rows of a new opening.
        child->gameObject().setActive(false);
        engine::destroy(child->gameObject());
    }
}

// A second press during the closing time is ignored, which keeps it to one sound, one clip and one
// close routine.
void SellResursWindowsUi::HideWindows() {
    if (!gameObject().activeSelf() || _closing) {
        return;
    }
    _closing = true;
    // Blocks the window's buttons while the closing clip plays, so no sale can be started from
    // rows that are about to go.
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
    playClip(_anim, "OUT_window");
    playWindowSound();
    startRoutine(close());
}

// Waits kCloseSeconds so that the closing clip can be seen before the objects are switched off.
engine::Routine SellResursWindowsUi::close() {
    co_await engine::Wait{kCloseSeconds};
    _closing = false;
    clearRows();
    // The confirmation is switched off too; left active, it would be showing already at the next
    // opening.
    if (engine::GameObject* confirm = _sellAllConfirmObj.get()) {
        confirm->setActive(false);
    }
    gameObject().setActive(false);
    if (ArcadeGameController* gc = _gc.get()) {
        gc->TryShowAdsInterstitial();
    }
}

void SellResursWindowsUi::OpenSellAllConfirm() {
    if (engine::GameObject* confirm = _sellAllConfirmObj.get()) {
        confirm->setActive(true);
        playClip(_animConfirm, "IN_window");
    }
}

// Does nothing when the confirmation is not showing, so SellAll can call it without checking.
void SellResursWindowsUi::HideSellAllConfirm() {
    engine::GameObject* confirm = _sellAllConfirmObj.get();
    if (confirm == nullptr || !confirm->activeSelf()) {
        return;
    }
    playClip(_animConfirm, "OUT_window");
    startRoutine(hideConfirm());
}

engine::Routine SellResursWindowsUi::hideConfirm() {
    co_await engine::Wait{kCloseSeconds};
    // Fetched again after the wait, because the object may have gone in the meantime.
    if (engine::GameObject* confirm = _sellAllConfirmObj.get()) {
        confirm->setActive(false);
    }
}

// Each row books its own money as it sells, so the sum gathered here serves the display and must
// not be credited again. The window itself stays open; only the confirmation is dismissed.
void SellResursWindowsUi::SellAll() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound("sound/Arcade_sounds/Get_coins", 1.0f, 0.0f, nullptr);
    }
    int money = 0;
    if (const engine::GameObject* rows = _slotsParent.get()) {
        for (engine::Transform* child : rows->transform().children()) {
            // Padding rows without a SellSlotUi are passed over, and so are rows already marked
            // for destruction.
            if (SellSlotUi* slot = child->gameObject().getComponent<SellSlotUi>();
                slot != nullptr && !child->gameObject().isDestroyPending()) {
                // Adds in 64 bits and caps the result: 2,000,000,000 plus 500,000,000 becomes
                // 2,147,483,647 instead of overflowing int.
                money = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(money) + slot->SellAll(),
                                                                std::numeric_limits<int>::max()));
            }
        }
    }
    // The coins carry the sum to the counter.
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        // The coins start at the child named Image; without it the counter is handled through
        // SetOnlyMainMoney, with no effect.
        if (engine::Transform* image = transform().find("Image")) {
            hud->ShowMoneyEffect(*image, 10, money);
        } else {
            hud->SetOnlyMainMoney();
        }
    }
    HideSellAllConfirm();
}

// Registers the scene-set fields and the button handlers by name. Open is not among them.
void SellResursWindowsUi::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_slotObject", &SellResursWindowsUi::_slotObject)
        .field("_slotEmpty", &SellResursWindowsUi::_slotEmpty)
        .field("_slotsParent", &SellResursWindowsUi::_slotsParent)
        .field("_sellAllConfirmObj", &SellResursWindowsUi::_sellAllConfirmObj)
        .field("_scrolRect", &SellResursWindowsUi::_scrolRect)
        .field("_startEmptySlot", &SellResursWindowsUi::_startEmptySlot)
        .method("HideWindows", &SellResursWindowsUi::HideWindows)
        .method("OpenSellAllConfirm", &SellResursWindowsUi::OpenSellAllConfirm)
        .method("HideSellAllConfirm", &SellResursWindowsUi::HideSellAllConfirm)
        .method("SellAll", &SellResursWindowsUi::SellAll);
}

REGISTER_COMPONENT(SellResursWindowsUi);

} // namespace game
