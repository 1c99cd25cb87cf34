/*
 * Works two arcade windows by tapping their controls, one step per frame. Each call of act()
 * serves an open sell window first; only when none is showing does it advance the shop, a timed
 * sequence that makes at most one purchase attempt per visit. Progress lives in members that
 * startVisit resets, so it must run before a visit's first act(). wagonWanted depends on the sell
 * half too: it reads the closing time that sell records.
 */
#include "app/ArcadeShopping.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeUIShopChar.h"
#include "game/arcade/ArcadeUIShopFace.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/SellSlotUi.h"
#include "game/save/Save.h"
#include "game/ui/RandomUnlockTab.h"

#include <string>

namespace app {
namespace {

constexpr const char* kSellWindow = "UI/Canvas/SellWindow";
constexpr const char* kSellRows = "UI/Canvas/SellWindow/Scroll/Rows";
constexpr const char* kSellClose = "UI/Canvas/SellWindow/Button_close";
constexpr const char* kShopButton = "UI/Canvas/Button_shop";
constexpr const char* kShop = "UI/Canvas/Shop_window";
constexpr const char* kFacesTabButton = "UI/Canvas/Shop_window/Shop/Tab_chars/Tab_faces";
constexpr const char* kFaceUnlock = "UI/Canvas/Shop_window/Shop/Tab_faces/Button_unlock_random";
constexpr const char* kHatUnlock = "UI/Canvas/Shop_window/Shop/Tab_chars/Button_unlock_random";
constexpr const char* kShopClose = "UI/Canvas/Shop_window/Shop/Button_close";
constexpr double kSlideSeconds = 0.6; // the list's slide-in
constexpr int kFirstPages = game::RandomUnlockTab::kFirstThirdPageId;

bool shown(const char* path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    return object != nullptr && object->activeInHierarchy();
}

// Being visible is not enough here: the button must also accept input. A missing object or one
// without a Button gives false.
bool live(const char* path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    const engine::Button* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
    return button != nullptr && button->acceptsInput();
}

// Counts the true flags from first up to first + count, clipped to the list's size; an absent list
// gives 0. For {true, false, true} with first 0 and count 2 the result is 1.
int ownedIn(const std::optional<std::vector<bool>>& owned, std::size_t first = 0, std::size_t count = 1000) {
    int total = 0;
    if (owned) {
        for (std::size_t i = first; i < owned->size() && i < first + count; ++i) {
            total += (*owned)[i] ? 1 : 0;
        }
    }
    return total;
}

// The press of a finger on a point of a row's child.
bool pressIn(const engine::GameObject& row, const char* child, float across) {
    const engine::Transform* part = row.transform().find(child);
    const auto* rect = part != nullptr ? part->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    const engine::Rect area = rect->screenRect();
    // across is a fraction of the width, and the height is always the middle: for x from 100 to
    // 300, 0.5 presses at 200.
    const glm::vec2 point(area.min.x + (area.max.x - area.min.x) * across, (area.min.y + area.max.y) * 0.5f);
    // The click's outcome is dropped, so true means only that the child and its rect were found.
    static_cast<void>(engine::ui::clickAt(point));
    return true;
}

} // namespace

void ArcadeShopping::startVisit(double now) {
    sold_ = 0;
    visitStart_ = now;
    windowSeen_ = -1.0;
    // Far enough in the past that the rest period never holds back the first walk to the wagon.
    windowClosed_ = -1e9;
    rowsDone_.clear();
    shopStep_ = ShopStep::None;
}

int ArcadeShopping::cosmeticsOwned(const game::Save& record) {
    return ownedIn(record.openSkinPers) + ownedIn(record.openSkinPersThreeSlot) + ownedIn(record.openSkinRiffle) +
           ownedIn(record.openSkinRiffleThreeSlot) + ownedIn(record.openSkinFace);
}

bool ArcadeShopping::wagonWanted(const game::ArcadeGameController& controller, double now) const {
    if (now - windowClosed_ < kWagonRestSeconds || !controller.CanShowSellWindows() ||
        controller.HaveOnlyArcadeMoneyResurs()) {
        return false; // only arcade money: the wagon exchanges it without the window
    }
    const game::QuestController* quests = game::QuestController::Instance.get();
    const bool saleAsked =
        quests != nullptr && quests->GetCurrentTypeQuest() == game::QuestData::QuestTypeEnum::SELL_RESURS;
    // Coins alone were refused above, so the sale quest's case matters when other goods are held
    // along with them.
    return controller.BackPackIsFull() || (saleAsked && controller.GetResurse(game::ResursTypeEnum::arcadeMoney) > 0);
}

bool ArcadeShopping::act(game::ArcadeGameController& controller, double now, bool mayShop) {
    if (sell(controller, now)) {
        return true;
    }
    return shop(controller, now, mayShop);
}

// Handles at most one sale per frame, and taps the close button on the first frame that finds no
// row left to sell.
bool ArcadeShopping::sell(game::ArcadeGameController& controller, double now) {
    const engine::GameObject* window = engine::ui::findByPath(kSellWindow);
    if (window == nullptr || !window->activeInHierarchy()) {
        // True once per window, on the first frame it is gone: the rest period starts here, and
        // the handled kinds are forgotten for the next window.
        if (windowSeen_ >= 0.0) {
            windowSeen_ = -1.0;
            windowClosed_ = now;
            rowsDone_.clear();
        }
        return false;
    }
    if (windowSeen_ < 0.0) {
        windowSeen_ = now;
    }
    const auto* group = window->getComponent<engine::CanvasGroup>();
    if (now - windowSeen_ < kSlideSeconds || (group != nullptr && !group->interactable())) {
        return true; // sliding in, or closing
    }
    const game::QuestController* quests = game::QuestController::Instance.get();
    const bool saleAsked =
        quests != nullptr && quests->GetCurrentTypeQuest() == game::QuestData::QuestTypeEnum::SELL_RESURS;
    const bool full = controller.BackPackIsFull();
    if (const engine::GameObject* list = engine::ui::findByPath(kSellRows)) {
        for (engine::Transform* child : list->transform().children()) {
            const engine::GameObject& row = child->gameObject();
            const auto* slot = row.getComponent<game::SellSlotUi>();
            if (slot == nullptr || row.isDestroyPending() || rowsDone_.contains(static_cast<int>(slot->Kind()))) {
                continue;
            }
            // Marked before the choice below, so a kind passed over is not looked at again in this
            // window. As fullness is read anew each frame, one sale that makes room leaves the
            // remaining materials unsold.
            rowsDone_.insert(static_cast<int>(slot->Kind()));
            const bool coins = slot->Kind() == game::ResursTypeEnum::arcadeMoney;
            if (coins ? !saleAsked : !full) {
                continue;
            }
            // The sale quest's arcade money goes whole: the slider to its end first.
            if (coins) {
                // Just short of 1 keeps the press inside the slider's rect.
                pressIn(row, "Slider", 0.999f);
            }
            // Sales are measured by the drop in the held amount across the press, so a press that
            // sells nothing adds 0.
            const int before = controller.GetResurse(slot->Kind());
            pressIn(row, "SELL_btn", 0.5f);
            sold_ += before - controller.GetResurse(slot->Kind());
            // Leaving the loop right after the press avoids walking on through a row list the sale
            // may have changed.
            return true;
        }
    }
    static_cast<void>(engine::ui::click(kSellClose));
    return true;
}

// Sets the step to run next and the earliest time it may run.
void ArcadeShopping::shopAt(double now, ShopStep next, double wait) {
    shopStep_ = next;
    shopNext_ = now + wait;
}

// The first switch answers the idle states; a running sequence passes on to the wait and the
// visibility check, then to its step in the second switch. Done is left only through startVisit.
bool ArcadeShopping::shop(game::ArcadeGameController& controller, double now, bool mayStart) {
    switch (shopStep_) {
    case ShopStep::Done:
        return now < shopNext_; // the shop fading out still covers the stick
    case ShopStep::None: {
        if (!mayStart || now - visitStart_ < kShopAfterSeconds || controller.StopAllClickToUi() ||
            !shown(kShopButton)) {
            return false;
        }
        const int money = controller.GetResurse(game::ResursTypeEnum::mainMoney);
        const int faces = game::ArcadeUIShopFace::OwnedFaces(controller);
        const bool faceLeft = faces < static_cast<int>(game::ArcadeUIShopFace::kCosts.size());
        // The price depends on how many faces are owned: with 2 owned it is kCosts[2]. faceLeft
        // keeps the index within the table.
        const int facePrice = faceLeft ? game::ArcadeUIShopFace::kCosts[static_cast<std::size_t>(faces)] : 0;
        const game::Save& record = controller.SaveMainGame();
        const int hatPrice =
            game::RandomUnlockTab::priceFor(ownedIn(record.openSkinPers, 0, kFirstPages),
                                            game::ArcadeUIShopChar::kPriceStep, game::ArcadeUIShopChar::kMaxPrice);
        const bool hatLeft = ownedIn(record.openSkinPers, 0, kFirstPages) < kFirstPages;
        // A face comes first, but one too dear does not block a hat. If the face cost 1000 and the
        // hat 100, 1150 coins would miss the 1200 needed for the face yet cover the hat's 1100.
        if (faceLeft && money >= facePrice + kFaceReserve) {
            buyFace_ = true;
        } else if (hatLeft && money >= hatPrice + kHatReserve) {
            buyFace_ = false;
        } else {
            return false;
        }
        // A failed click leaves the step at None, so the whole choice is made again on a later
        // frame.
        if (!engine::ui::click(kShopButton)) {
            return false;
        }
        shopAt(now, ShopStep::Tab, 1.0);
        return true;
    }
    default:
        break;
    }
    if (now < shopNext_) {
        return true;
    }
    if (!shown(kShop)) {
        // shopNext_ has already passed, so Done releases the frame at once, and the shop is not
        // reopened this visit.
        shopStep_ = ShopStep::Done; // the shop went away under the visit
        return false;
    }
    switch (shopStep_) {
    case ShopStep::Tab:
        // Only a face needs the tab click. If it fails, the sequence goes straight to closing and
        // buys nothing.
        if (buyFace_ && !engine::ui::click(kFacesTabButton)) {
            shopAt(now, ShopStep::Close, 0.0);
            return true;
        }
        shopAt(now, ShopStep::Buy, 0.3);
        return true;
    case ShopStep::Buy: {
        const char* unlock = buyFace_ ? kFaceUnlock : kHatUnlock;
        // A button that takes no input is skipped, and the sequence still moves on to Close.
        if (live(unlock)) {
            static_cast<void>(engine::ui::click(unlock));
        }
        shopAt(now, ShopStep::Close, buyFace_ ? 0.3 : 2.5); // a hat's draw flickers for 2 s
        return true;
    }
    case ShopStep::Close:
        if (!live(kShopClose)) {
            // Tries again every half second until the close button accepts input, holding the
            // frame meanwhile.
            shopAt(now, ShopStep::Close, 0.5);
            return true;
        }
        static_cast<void>(engine::ui::click(kShopClose));
        shopAt(now, ShopStep::Done, 1.5);
        return true;
    default:
        return false;
    }
}

} // namespace app
