/*
 * Plays sales at the wagon through the running scene: a test writes the save records, enters the
 * arcade, stands the hero in the wagon's zone so that the window opens, presses what is on screen
 * and compares the ledger, labels and sliders. Rows are looked up afresh by kind at each call,
 * because they are destroyed when the window closes. Opening happens once per stay, so a test that
 * wants the window again has to walk away first. Prices belong to the loaded scene and can be
 * changed only after entering it; the saved files are read back after leaving.
 */
#include "EconomyFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/SellSlotUi.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

constexpr const char* kWindow = "UI/Canvas/SellWindow";
constexpr const char* kRows = "UI/Canvas/SellWindow/Scroll/Rows";
constexpr const char* kWagon = "builds/Vagon/Zone";

// The town of a later visit with a backpack the test fills, at the wagon.
class SellWindowTest : public EconomyFixture {
protected:
    // The scene's sale price of a kind set for the test, as a designer would set it.
    static void setPrice(Kind kind, int price) {
        // Changes the live setting object, so the arcade must already be entered, and the window
        // should open afterwards for its labels to use the new price. A kind without a row here is
        // passed over silently.
        for (game::ResursData& row : game::ArcadeSetting::Instanse.get()->SaleResursSetting) {
            if (row.ResursType == kind) {
                row.Count = price;
            }
        }
    }
    // Asks the game for the price, so expected sums follow the scene's settings instead of
    // repeating them.
    [[nodiscard]] static int price(Kind kind) { return game::ArcadeSetting::Instanse.get()->GetCostResurs(kind); }
    [[nodiscard]] static bool windowShown() {
        const engine::GameObject* window = engine::GameObject::find(kWindow);
        // A window that cannot be found counts as closed, just like one that is inactive itself or
        // under an inactive parent.
        return window != nullptr && window->activeInHierarchy();
    }
    // The rows standing in the list, in order (empty ones included).
    [[nodiscard]] static std::vector<engine::GameObject*> rows() {
        std::vector<engine::GameObject*> found;
        if (const engine::GameObject* list = engine::GameObject::find(kRows)) {
            for (engine::Transform* child : list->transform().children()) {
                // A destroyed row can still hang under the list until the engine removes it;
                // counting it would spoil both the count of eight and the check that closing
                // leaves none.
                if (!child->gameObject().isDestroyPending()) {
                    found.push_back(&child->gameObject());
                }
            }
        }
        return found;
    }
    // Padding rows have no SellSlotUi and drop out here, so a list of eight rows can give just
    // {wood, rock}, in list order.
    [[nodiscard]] static std::vector<Kind> kinds() {
        std::vector<Kind> found;
        for (const engine::GameObject* row : rows()) {
            if (const auto* slot = row->getComponent<game::SellSlotUi>()) {
                found.push_back(slot->Kind());
            }
        }
        return found;
    }
    // A missing row is recorded as a failure but the test runs on with a null pointer. text() and
    // sell() check for it; slider() and slideToEnd() do not and need the row to exist.
    [[nodiscard]] static engine::GameObject* row(Kind kind) {
        for (engine::GameObject* found : rows()) {
            if (const auto* slot = found->getComponent<game::SellSlotUi>(); slot != nullptr && slot->Kind() == kind) {
                return found;
            }
        }
        ADD_FAILURE() << "no row of kind " << static_cast<int>(kind);
        return nullptr;
    }
    [[nodiscard]] static std::string text(Kind kind, const char* child) {
        const engine::GameObject* found = row(kind);
        const engine::Transform* label = found != nullptr ? found->transform().find(child) : nullptr;
        const auto* t = label != nullptr ? label->gameObject().getComponent<engine::Text>() : nullptr;
        return t != nullptr ? t->text() : "<none>";
    }
    [[nodiscard]] static engine::Slider& slider(Kind kind) {
        return *row(kind)->transform().find("Slider")->gameObject().getComponent<engine::Slider>();
    }
    // The player's finger on the row's sell button.
    void sell(Kind kind) {
        const engine::GameObject* found = row(kind);
        const engine::Transform* button = found != nullptr ? found->transform().find("SELL_btn") : nullptr;
        // A fatal assertion leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_NE(button, nullptr);
        const auto* rect = button->getComponent<engine::RectTransform>();
        const engine::ui::ClickResult press = engine::ui::clickAt(rect->screenRect().center());
        ASSERT_TRUE(press) << press.describe();
        engine->step();
    }
    // A press on the slider's right end: all of it.
    void slideToEnd(Kind kind) {
        const auto* rect = row(kind)->transform().find("Slider")->gameObject().getComponent<engine::RectTransform>();
        const engine::Rect area = rect->screenRect();
        // One pixel inside the right edge keeps the point within the slider: an area from 100 to
        // 300 is pressed at 299. The click's result is dropped, so the caller has to check the
        // slider's value.
        static_cast<void>(engine::ui::clickAt({area.max.x - 1.0f, (area.min.y + area.max.y) * 0.5f}));
        engine->step();
    }
    void tap(const std::string& path) {
        const engine::ui::ClickResult press = engine::ui::click(path);
        ASSERT_TRUE(press) << path << ": " << press.describe();
        engine->step();
    }
    void close() {
        tap(std::string(kWindow) + "/Button_close");
        // Callers look at the window and its rows right after this, so the closing must have had
        // its frames by then.
        engine->runFrames(20);
    }
};

// The slider starts at a tenth of what is held, at least 1; two kinds make two rows padded to eight, and the list
// is sized for eight.
TEST_F(SellWindowTest, RowsStartAtATenthOfWhatIsHeld) {
    struct Case {
        int wood;
        int rock;
        int woodStart;
    };
    // No field is edited; the amounts of each case come from SetResurse() in the loop.
    writeArcade([](game::SaveArcade&) {});
    enterArcade();
    // The tenth is cut down, not rounded: 199 gives 19 and 45 gives 4. For 7 it would be 0, which
    // the minimum raises to 1. A rock count of 0 must give no row at all.
    for (const Case c : {Case{7, 3, 1}, Case{45, 0, 4}, Case{1, 12, 1}, Case{20, 9, 2}, Case{199, 1, 19}}) {
        SCOPED_TRACE(c.wood);
        walkAway();
        // SetResurse() adds to what is held, so the last case's stock is spent first; otherwise 45
        // wood after 7 would show as 52. The hero is away from the wagon meanwhile, so the next
        // stay opens a fresh list.
        controller().SpendResurse(Kind::wood, ledger(Kind::wood), true, false);
        controller().SpendResurse(Kind::rock, ledger(Kind::rock), true, false);
        controller().SetResurse(Kind::wood, c.wood, true);
        controller().SetResurse(Kind::rock, c.rock, true);
        standAt(kWagon, 1.0f);
        ASSERT_TRUE(windowShown());
        const std::vector<Kind> expected =
            c.rock > 0 ? std::vector<Kind>{Kind::wood, Kind::rock} : std::vector<Kind>{Kind::wood};
        EXPECT_EQ(kinds(), expected);
        EXPECT_EQ(rows().size(), 8u) << "padded with empty rows";
        const auto* list = engine::GameObject::find(kRows)->getComponent<engine::RectTransform>();
        // The height comes from a real row and each of the eight adds 12 to it, the last one too:
        // rows 100 high would need a list of 896.
        const float rowHeight = rows().front()->getComponent<engine::RectTransform>()->sizeDelta().y;
        EXPECT_FLOAT_EQ(list->sizeDelta().y, 8.0f * (rowHeight + 12.0f));
        EXPECT_EQ(static_cast<int>(slider(Kind::wood).value()), c.woodStart);
        EXPECT_EQ(static_cast<int>(slider(Kind::wood).maxValue()), c.wood);
        EXPECT_EQ(text(Kind::wood, "Text_res"), std::to_string(c.wood));
        // Text_toMoney holds the units about to be sold, not a sum; the money stands in
        // Text_money. With 45 wood the three labels read 45, 4 and "+" followed by 4 times the
        // price.
        EXPECT_EQ(text(Kind::wood, "Text_toMoney"), std::to_string(c.woodStart));
        EXPECT_EQ(text(Kind::wood, "Text_money"), "+" + std::to_string(c.woodStart * price(Kind::wood)));
        close();
        EXPECT_FALSE(windowShown());
        EXPECT_TRUE(rows().empty()) << "the rows go with the window";
    }
}

// Selling 4 of 45 wood at 3 each adds exactly 12 and resets the slider to a tenth of 41; closing tries the
// interstitial; the files keep the sale.
TEST_F(SellWindowTest, SellingARowPaysForTheSliderAmount) {
    writeArcade([](game::SaveArcade& record) { record.Wood = 45; });
    writeMain([](game::Save& record) { record.money = 300; });
    enterArcade();
    // Set before the window opens, so the row is built with it: 4 units at 3 make 12, taking 300
    // to 312 and 45 to 41.
    setPrice(Kind::wood, 3);
    standAt(kWagon, 1.0f);
    ASSERT_TRUE(windowShown());
    ASSERT_EQ(static_cast<int>(slider(Kind::wood).value()), 4);
    sell(Kind::wood);
    EXPECT_EQ(ledger(Kind::mainMoney), 312);
    EXPECT_EQ(ledger(Kind::wood), 41);
    EXPECT_EQ(static_cast<int>(slider(Kind::wood).value()), 4);
    EXPECT_EQ(static_cast<int>(slider(Kind::wood).maxValue()), 41);
    EXPECT_EQ(text(Kind::wood, "Text_res"), "41");
    EXPECT_EQ(text(Kind::wood, "Text_money"), "+12");
    // Coins fly from the row to the counter, which reaches the new sum as they land.
    const engine::GameObject* counter = engine::GameObject::find("UI/Canvas/Res_money/Text");
    // The ledger was paid at the press, but the label waits for the coins, so it must still show
    // the old sum one frame later.
    EXPECT_EQ(counter->getComponent<engine::Text>()->text(), "300");
    const auto& coins = engine::GameObject::find("UI/Canvas/MoneySpawn")->transform().children();
    // Inactive children are coins not in flight and are left out. For 12 money five coins carry 2
    // each, which makes 310 on landing; the ledger supplies the last 2.
    EXPECT_EQ(std::count_if(coins.begin(), coins.end(),
                            [](const engine::Transform* coin) { return coin->gameObject().activeSelf(); }),
              5)
        << "five coins fly from the row";
    engine->runSeconds(3.0f);
    EXPECT_EQ(counter->getComponent<engine::Text>()->text(), "312");

    // Emptied first, so that the line found below can only come from this closing.
    log.clear();
    close();
    EXPECT_TRUE(log.contains("TryShowAdsInterstitial")) << "closing tries the interstitial";
    // The hero has not moved out of the zone, so these frames would show a window that reopens by
    // itself.
    engine->runFrames(60);
    EXPECT_FALSE(windowShown()) << "not opened again during the same stay";
    walkAway();
    standAt(kWagon, 1.0f);
    EXPECT_TRUE(windowShown()) << "a new stay opens it again";
    close();
    leave();
    EXPECT_EQ(readMain().money, 312);
    EXPECT_EQ(readArcade().Wood, 41);
}

// While the window is open the wagon exchanges nothing, even once arcade money is all that is left; a row pays
// for what it takes from the ledger, never more, whatever the slider still says.
TEST_F(SellWindowTest, ASalePaysOnlyForWhatIsHeld) {
    writeArcade([](game::SaveArcade& record) {
        record.Wood = 2;
        record.ArcadeMoney = 5;
    });
    writeMain([](game::Save& record) { record.money = 100; });
    enterArcade();
    const int woodPrice = price(Kind::wood);
    const int coinPrice = price(Kind::arcadeMoney);
    standAt(kWagon, 1.0f);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::wood, Kind::arcadeMoney}));
    // A tenth of 2 is 0, raised to 1, so each press sells one unit and two presses are needed to
    // empty the row.
    sell(Kind::wood);
    sell(Kind::wood);
    ASSERT_EQ(ledger(Kind::wood), 0);
    engine->runFrames(60); // arcade money alone, the hero still in the zone
    EXPECT_EQ(ledger(Kind::arcadeMoney), 5) << "the wagon waits for the window";
    sell(Kind::arcadeMoney);
    EXPECT_EQ(ledger(Kind::arcadeMoney), 4);
    EXPECT_EQ(ledger(Kind::mainMoney), 100 + 2 * woodPrice + coinPrice);
    close();
    // One of the 5 was sold by its row; the wagon takes the other 4 without a window, which brings
    // the total to 5 times the price.
    engine->runFrames(60);
    EXPECT_EQ(ledger(Kind::arcadeMoney), 0) << "the wagon goes on once the window is closed";
    EXPECT_EQ(ledger(Kind::mainMoney), 100 + 2 * woodPrice + 5 * coinPrice);

    // The slider set to all 45, then part of the wood goes into the sawmill with the window open.
    walkAway();
    controller().SetResurse(Kind::wood, 45, true);
    standAt(kWagon, 1.0f);
    ASSERT_TRUE(windowShown());
    slideToEnd(Kind::wood);
    ASSERT_EQ(static_cast<int>(slider(Kind::wood).value()), 45);
    // The hero is moved directly, so the window stays open while the sawmill takes wood and the
    // slider keeps its old 45.
    game::HeroControllerArcade::instance.get()->transform().setPosition(
        engine::GameObject::find("builds/Sawmill/In")->transform().position());
    engine->runFrames(60);
    game::HeroControllerArcade::instance.get()->transform().setPosition(
        engine::GameObject::find(kWagon)->transform().position());
    engine->runFrames(5);
    const int left = ledger(Kind::wood);
    ASSERT_LT(left, 45) << "the sawmill took some";
    // Some wood must remain, or the sale below would pay nothing and prove nothing. If the mill
    // took 15, the row would have to pay for 30.
    ASSERT_GT(left, 0);
    const int money = ledger(Kind::mainMoney);
    sell(Kind::wood);
    EXPECT_EQ(ledger(Kind::wood), 0);
    EXPECT_EQ(ledger(Kind::mainMoney), money + left * woodPrice) << "paid for " << left << ", not 45";
    // An emptied row stays in the list, but its button can no longer be pressed.
    EXPECT_FALSE(
        row(Kind::wood)->transform().find("SELL_btn")->gameObject().getComponent<engine::Button>()->interactable());
}

// Sell-all behind its confirmation takes every row whole and pays the sum; the confirmation closes.
TEST_F(SellWindowTest, SellAllTakesEveryRow) {
    writeArcade([](game::SaveArcade& record) {
        record.Wood = 10;
        record.Rock = 5;
        record.WoodBoard = 2;
        record.ArcadeMoney = 3;
        // Held but not offered: it must get no row and still be 7 after everything else is sold.
        record.MoneyCoin = 7;
    });
    writeMain([](game::Save& record) { record.money = 0; });
    enterArcade();
    standAt(kWagon, 1.0f);
    ASSERT_TRUE(windowShown());
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::wood, Kind::rock, Kind::woodBoard, Kind::arcadeMoney}))
        << "coins and money are not for sale";
    // Worked out before the sale from full amounts, not slider amounts; the main money starts at
    // 0, so the ledger must equal this sum exactly.
    const int expected =
        10 * price(Kind::wood) + 5 * price(Kind::rock) + 2 * price(Kind::woodBoard) + 3 * price(Kind::arcadeMoney);
    tap(std::string(kWindow) + "/Button_sellAll");
    const engine::GameObject* confirm = engine::GameObject::find(std::string(kWindow) + "/SellAllConfirm");
    ASSERT_TRUE(confirm->activeInHierarchy());
    tap(std::string(kWindow) + "/SellAllConfirm/Button_no");
    engine->runFrames(20);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_EQ(ledger(Kind::mainMoney), 0) << "cancel sells nothing";

    tap(std::string(kWindow) + "/Button_sellAll");
    tap(std::string(kWindow) + "/SellAllConfirm/Button_yes");
    EXPECT_EQ(ledger(Kind::mainMoney), expected);
    // The rows outlive the sale while the window is open, which is why they can still be found by
    // kind and read as zero.
    for (const Kind kind : {Kind::wood, Kind::rock, Kind::woodBoard, Kind::arcadeMoney}) {
        EXPECT_EQ(ledger(kind), 0);
        EXPECT_EQ(text(kind, "Text_res"), "0");
        EXPECT_EQ(static_cast<int>(slider(kind).maxValue()), 0);
    }
    EXPECT_EQ(ledger(Kind::MoneyCoin), 7);
    // The confirmation needs its frames to close before it is opened a second time, now over rows
    // that hold nothing.
    engine->runFrames(20);
    EXPECT_FALSE(confirm->activeSelf());
    tap(std::string(kWindow) + "/Button_sellAll");
    tap(std::string(kWindow) + "/SellAllConfirm/Button_yes");
    EXPECT_EQ(ledger(Kind::mainMoney), expected) << "emptied rows add nothing";
    engine->runFrames(20);
    close();
    leave();
    EXPECT_EQ(readMain().money, expected);
}

} // namespace
} // namespace sagebrush::test
