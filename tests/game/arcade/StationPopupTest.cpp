#include "EconomyFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/ProdactionBuild.h"

namespace sagebrush::test {
namespace {

class StationPopupTest : public EconomyFixture {
protected:
    [[nodiscard]] static bool shown(std::string_view path) {
        const engine::GameObject* object = engine::ui::findByPath(path);
        return object != nullptr && object->activeInHierarchy();
    }
    [[nodiscard]] static std::string label(std::string_view path) {
        const engine::GameObject* object = engine::ui::findByPath(path);
        const auto* text = object != nullptr ? object->getComponentInChildren<engine::Text>(true) : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    [[nodiscard]] static bool interactable(std::string_view path) {
        const engine::GameObject* object = engine::ui::findByPath(path);
        const auto* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
        return button != nullptr && button->interactable();
    }
    static std::string mill(std::string_view child) { return std::string("builds/") + Mill + "/" + std::string(child); }
};

// Standing at the lumber mill the pop-up offers the upgrade and the bonus; the bonus is granted once after the
// watched ad and its button goes; leaving plays the pop-up out and it goes 0.2 s later, unless the hero is back
// before; a cooling bonus shows the upgrade button alone.
TEST_F(StationPopupTest, ThePopupOffersTheUpgradeAndTheBonusAndHidesOnItsTime) {
    writeArcade([](game::SaveArcade&) {});
    enterWithAd();
    EXPECT_FALSE(shown(Popup));
    standAt(mill("Zone"), 0.1f);
    ASSERT_TRUE(shown(Popup));
    EXPECT_TRUE(shown(PopupUpgradeButton));
    ASSERT_TRUE(shown(PopupAdButton));
    EXPECT_EQ(label(std::string(PopupAdButton) + "/txt_res"), "+20");
    const auto* icon = engine::ui::findByPath(std::string(PopupAdButton) + "/Icon_res")->getComponent<engine::Image>();
    EXPECT_EQ(icon->sprite(), "icon_wood");

    const int wood = ledger(Kind::wood);
    analytics.clear();
    ASSERT_TRUE(engine::ui::click(PopupAdButton));
    (void)engine::ui::click(PopupAdButton); // a second tap while the ad plays
    engine->runFrames(20);
    EXPECT_GE(ledger(Kind::wood), wood + 20);
    EXPECT_EQ(eventsWith("video_ads_watch", "arcade_lumber_wood", "watched"), 1);
    EXPECT_FALSE(shown(PopupAdButton)) << "the granted bonus leaves its button";
    EXPECT_TRUE(shown(PopupUpgradeButton));

    // Out and back in within the 0.2 s: the earlier hide does not take the pop-up shown since.
    walkAway(0.05f);
    EXPECT_TRUE(shown(Popup)) << "still playing out";
    standAt(mill("Zone"), 0.3f);
    EXPECT_TRUE(shown(Popup));
    EXPECT_TRUE(shown(PopupUpgradeButton));
    EXPECT_FALSE(shown(PopupAdButton)) << "the bonus cools down";
    walkAway(0.15f);
    EXPECT_TRUE(shown(Popup));
    engine->runFrames(6);
    EXPECT_FALSE(shown(Popup));
}

// The pop-up's upgrade button opens the info window over the station; its button buys level after level from
// the ledger until the last, which shows "MAX"; the window's close button closes it.
TEST_F(StationPopupTest, TheInfoWindowBuysLevelsUntilMax) {
    writeArcade([](game::SaveArcade& record) { record.Wood = 30 + 60 + 100 + 5; });
    enterArcade();
    standAt(mill("Zone"), 0.1f);
    {
        const auto r = engine::ui::click(PopupUpgradeButton);
        ASSERT_TRUE(r) << r.describe();
    }
    walkAway(0.3f); // the window stays until it is closed
    ASSERT_TRUE(shown(InfoWindow));
    const std::string slot = std::string(InfoWindow) + "/Slot_Upgrade/";
    const std::string buy = slot + "Upgrade_btn";
    struct Step {
        const char* level;
        const char* now;
        const char* next;
        const char* price;
    };
    const Step steps[] = {{"Lvl 1", "40", "50", "30"},
                          {"Lvl 2", "50", "60", "60"},
                          {"Lvl 3", "60", "70", "100"},
                          {"Lvl 4", "70", "80", "MAX"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        EXPECT_EQ(label(slot + "Text_lvl"), step.level);
        EXPECT_EQ(label(slot + "Text_param"), step.now);
        EXPECT_EQ(label(slot + "Text_nextParam"), step.next);
        EXPECT_EQ(label(slot + "Text_upgr"), station<game::BuildAutoResours>(Mill).GetDescription());
        EXPECT_EQ(label(buy + "/Txt"), step.price);
        EXPECT_EQ(interactable(buy), std::string(step.price) != "MAX");
        (void)engine::ui::click(buy);
    }
    EXPECT_EQ(station<game::BuildAutoResours>(Mill).CurrLevel(), 4);
    EXPECT_EQ(ledger(Kind::wood), 5);
    const std::shared_ptr<game::BuildSave> entry = fileEntry(Mill);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, 4) << "each level is written at once";

    ASSERT_TRUE(engine::ui::click(std::string(InfoWindow) + "/Button_close"));
    engine->runFrames(15);
    EXPECT_FALSE(shown(InfoWindow));

    // The sawmill's window shows the boards it makes, with their stores.
    standAt("builds/Sawmill/Zone_ui", 0.1f);
    ASSERT_TRUE(engine::ui::click(PopupUpgradeButton));
    engine->runFrames(2);
    EXPECT_EQ(engine::ui::findByPath(slot + "Img")->getComponent<engine::Image>()->sprite(), "icon_board");
    EXPECT_EQ(label(slot + "Text_param"), "40");
    EXPECT_EQ(label(slot + "Text_nextParam"), "50");
    EXPECT_FALSE(interactable(buy)) << "no boards held";
}

// The blacksmith's chest and the free cart offer through the same pop-up: the chest pays its arcade money after
// the ad; the cart puts out its pack and the pop-up closes.
TEST_F(StationPopupTest, TheChestAndTheCartOfferThroughThePopup) {
    writeArcade([](game::SaveArcade&) {});
    enterWithAd();
    standAt(std::string("builds/") + Smith + "/Chest_zone", 0.1f);
    ASSERT_TRUE(shown(PopupAdButton));
    EXPECT_FALSE(shown(PopupUpgradeButton)) << "a chest has no levels";
    EXPECT_EQ(label(std::string(PopupAdButton) + "/txt_res"), "+5");
    const int money = ledger(Kind::arcadeMoney);
    ASSERT_TRUE(engine::ui::click(PopupAdButton));
    engine->runFrames(20);
    EXPECT_EQ(ledger(Kind::arcadeMoney), money + 5);
    EXPECT_FALSE(shown(PopupAdButton));
    walkAway(0.3f);
    EXPECT_FALSE(shown(Popup));

    ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 10.0f));
    standAt("builds/Cart_wood_1", 0.1f);
    ASSERT_TRUE(shown(PopupAdButton));
    EXPECT_EQ(label(std::string(PopupAdButton) + "/txt_res"), "+20");
    ASSERT_TRUE(engine::ui::click(PopupAdButton));
    engine->runFrames(20);
    EXPECT_TRUE(shown("builds/Cart_wood_1/Res_pack"));
    EXPECT_FALSE(shown(Popup)) << "the pack is out: the offer is gone";
}

} // namespace
} // namespace sagebrush::test
