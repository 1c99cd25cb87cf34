#include "EconomyFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeUIShopFace.h"
#include "game/level/GameController.h"

#include <set>
#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

constexpr const char* kShop = "UI/Canvas/Shop_window";
constexpr const char* kHats = "UI/Canvas/Shop_window/Shop/Tab_chars";
constexpr const char* kFaces = "UI/Canvas/Shop_window/Shop/Tab_faces";
constexpr const char* kRifles = "UI/Canvas/Shop_window/Shop/Tab_trails";
constexpr const char* kMark = "UI/Canvas/Button_shop/Attention_shop";

// The arcade's shop in a town of a later visit, with the shooting mode's money and looks the test writes.
class ArcadeShopTest : public EconomyFixture {
protected:
    void enterWith(int money, const std::vector<bool>& faces = std::vector<bool>(6)) {
        writeArcade([](game::SaveArcade&) {});
        writeMain([&](game::Save& record) {
            record.money = money;
            record.currLevel = 4; // the level screen shows its shop button from the fourth level on
            record.openSkinFace = faces;
            record.currFace = -1;
            // The first hat and rifle, owned as the levels own them.
            record.openSkinPers = std::vector<bool>(game::Save::SkinPersCount);
            record.openSkinRiffle = std::vector<bool>(game::Save::SkinRiffleCount);
            (*record.openSkinPers)[0] = true;
            (*record.openSkinRiffle)[0] = true;
            record.currSkinPers = 0;
            record.currSkinRiffle = 0;
        });
        enterArcade();
    }
    void tap(const std::string& path) {
        const engine::ui::ClickResult press = engine::ui::click(path);
        ASSERT_TRUE(press) << path << ": " << press.describe();
        engine->step();
    }
    void openShop() {
        tap("UI/Canvas/Button_shop");
        engine->runSeconds(1.0f);
        ASSERT_TRUE(shown(kHats)) << "the shop opens on the hat tab";
    }
    [[nodiscard]] static bool shown(std::string_view path) {
        const engine::GameObject* found = engine::ui::findByPath(path);
        return found != nullptr && found->activeInHierarchy();
    }
    [[nodiscard]] static std::string text(const std::string& path) {
        const engine::GameObject* found = engine::ui::findByPath(path);
        const auto* label = found != nullptr ? found->getComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text() : "<none>";
    }
    [[nodiscard]] static bool interactable(const std::string& path) {
        const engine::GameObject* found = engine::ui::findByPath(path);
        const auto* button = found != nullptr ? found->getComponent<engine::Button>() : nullptr;
        return button != nullptr && button->interactable();
    }
    [[nodiscard]] static std::set<int> opened(const std::string& tab, const char* prefix, int count) {
        std::set<int> ids;
        for (int id = 0; id < count; ++id) {
            for (const char* page : {"listItem_1", "listItem_2", "listItem_3"}) {
                const engine::GameObject* mark =
                    engine::ui::findByPath(tab + "/" + page + "/" + prefix + std::to_string(id) + "/Open");
                if (mark != nullptr && mark->activeSelf()) {
                    ids.insert(id);
                }
            }
        }
        return ids;
    }
};

// A player with 10 money buys the first face in the arcade (it costs 500 in the level's shop); the shop button's
// mark and the tab's badge agreed on it; back in a level the face is owned and worn in the level's shop.
TEST_F(ArcadeShopTest, AFaceBoughtHereIsOwnedInTheLevelShop) {
    enterWith(10);
    EXPECT_TRUE(shown(kMark)) << "10 buys the first face here";
    openShop();
    tap(std::string(kHats) + "/Tab_faces");
    ASSERT_TRUE(shown(kFaces));
    EXPECT_TRUE(shown(std::string(kFaces) + "/Attention_unlock"));
    EXPECT_EQ(text(std::string(kFaces) + "/Button_unlock_random/txt_VALUE"), "10");
    tap(std::string(kFaces) + "/Button_unlock_random");
    EXPECT_EQ(ledger(Kind::mainMoney), 0);
    EXPECT_EQ(opened(kFaces, "Cell_char_", 6), std::set<int>{0});
    EXPECT_EQ(text(std::string(kFaces) + "/Button_unlock_random/txt_VALUE"), "50");
    EXPECT_FALSE(interactable(std::string(kFaces) + "/Button_unlock_random"));
    EXPECT_TRUE(shown(std::string(kFaces) + "/Button_lock"));
    const game::Save file = readMain();
    EXPECT_TRUE((*file.openSkinFace)[0]) << "the purchase is in the shared record at once";
    EXPECT_EQ(file.currFace, 0);
    EXPECT_EQ(file.money, 0);
    tap(std::string(kShop) + "/Shop/Button_close");
    engine->runSeconds(1.5f);
    EXPECT_FALSE(shown(kShop));
    EXPECT_FALSE(shown(kMark)) << "nothing more to buy with 0";

    leave();
    ASSERT_TRUE(runUntil([] { return game::GameController::gameController.get() != nullptr; }, 10.0f));
    engine->runSeconds(1.0f);
    tap("UI/Canvas/Button_shop");
    engine->runSeconds(0.5f);
    tap("UI/Canvas/Shop_window/Shop/Tab_chars/Tab_faces");
    ASSERT_TRUE(shown("UI/Canvas/Shop_window/Shop/Tab_faces"));
    EXPECT_EQ(opened("UI/Canvas/Shop_window/Shop/Tab_faces", "Cell_char_", 6), std::set<int>{0});
    EXPECT_TRUE(shown("UI/Canvas/Shop_window/Shop/Tab_faces/listItem_1/Cell_char_0/Selection"));
    EXPECT_EQ(text("UI/Canvas/Shop_window/Shop/Tab_faces/Button_unlock_random/txt_VALUE"), "1500")
        << "the level's own price of the second face";
}

// Faces go in id order at the arcade's prices; with every face on sale owned nothing is offered, however many more
// ids the record knows, and a tap spends nothing.
TEST_F(ArcadeShopTest, FacePricesEndWithTheSixthFace) {
    struct Case {
        std::vector<bool> faces;
        int money;
        std::string price; // "" when nothing is offered
        bool mark;
    };
    const std::vector<Case> cases{
        {{false, false, false, false, false, false}, 9, "10", false},
        {{true, true, false, false, false, false}, 100, "100", true},
        {{true, true, true, true, true, false}, 300, "300", true},
        {{true, true, true, true, true, true}, 100000, "", false},
        {{true, true, true, true, true, true, true, true}, 100000, "", false},
        {{true, true, true, true, true, false, true, true}, 299, "300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.size());
        SCOPED_TRACE(c.money);
        stopEngine();
        installLocalAds(behaviour());
        startEngine();
        enterWith(c.money, c.faces);
        EXPECT_EQ(shown(kMark), c.mark);
        openShop();
        tap(std::string(kHats) + "/Tab_faces");
        const std::string unlock = std::string(kFaces) + "/Button_unlock_random";
        EXPECT_EQ(shown(unlock), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(text(unlock + "/txt_VALUE"), c.price);
            EXPECT_EQ(interactable(unlock), c.mark);
        }
        game::ArcadeGameController& gc = controller();
        for (auto* tab : engine::findObjectsOfType<game::ArcadeUIShopFace>()) {
            tab->TryUnlockNext(); // the button's call, even where the button is gone or off
        }
        const bool affordable = !c.price.empty() && c.money >= std::stoi(c.price);
        EXPECT_EQ(gc.GetResurse(Kind::mainMoney), affordable ? c.money - std::stoi(c.price) : c.money);
    }
}

// A random hat is paid and owned in the same tap: a process killed during the flicker finds both in the file.
// Rifles draw from their own page at their own price.
TEST_F(ArcadeShopTest, ARandomPickIsPaidAndGrantedTogether) {
    enterWith(2000);
    openShop();
    EXPECT_EQ(text(std::string(kHats) + "/Button_unlock_random/txt_VALUE"), "850");
    tap(std::string(kHats) + "/Button_unlock_random");
    EXPECT_FALSE(interactable(std::string(kShop) + "/Shop/Button_close")) << "the flicker holds the shop";
    const game::Save file = readMain(); // what a relaunch after a kill now would find
    EXPECT_EQ(file.money, 2000 - 850);
    const int hat = file.currSkinPers;
    ASSERT_GE(hat, 1);
    ASSERT_LT(hat, 12);
    EXPECT_TRUE((*file.openSkinPers)[static_cast<std::size_t>(hat)]);
    EXPECT_EQ(ledger(Kind::mainMoney), 1150);
    engine->runSeconds(2.5f);
    EXPECT_TRUE(interactable(std::string(kShop) + "/Shop/Button_close"));
    EXPECT_EQ(opened(kHats, "Cell_char_", 18), (std::set<int>{0, hat}));
    EXPECT_EQ(text(std::string(kHats) + "/Button_unlock_random/txt_VALUE"), "900");

    tap(std::string(kHats) + "/Tab_trails");
    ASSERT_TRUE(shown(kRifles));
    EXPECT_EQ(text(std::string(kRifles) + "/Button_unlock_random/txt_VALUE"), "900");
    tap(std::string(kRifles) + "/Button_unlock_random");
    engine->runSeconds(2.5f);
    const game::Save after = readMain();
    EXPECT_EQ(after.money, 1150 - 900);
    EXPECT_TRUE((*after.openSkinRiffle)[static_cast<std::size_t>(after.currSkinRiffle)]);
    EXPECT_NE(after.currSkinRiffle, 0);
    EXPECT_EQ(ledger(Kind::mainMoney), 250);
    EXPECT_TRUE(analytics.named("skin_unlock").empty()) << "the arcade shop reports no unlocks";
}

// Opened again while its close still fades, the shop stays open: the earlier fade's end does not switch it off.
TEST_F(ArcadeShopTest, AShopOpenedAgainDuringItsCloseStaysOpen) {
    enterWith(100);
    openShop();
    tap("UI/Canvas/Shop_window/Shop/Button_close");
    engine->runSeconds(0.1f);
    ASSERT_TRUE(shown("UI/Canvas/Shop_window")) << "the close is still fading";
    // The window covers its button while it fades, so the opening comes through the HUD's scene-bound call.
    ASSERT_NE(game::ArcadeMainUi::Instanse.get(), nullptr);
    game::ArcadeMainUi::Instanse->openShop();
    engine->runSeconds(2.0f);
    EXPECT_TRUE(shown(kHats));
    EXPECT_FALSE(shown("UI/Canvas/Button_shop"));
    tap("UI/Canvas/Shop_window/Shop/Button_close");
    engine->runSeconds(2.0f);
    EXPECT_FALSE(shown("UI/Canvas/Shop_window")) << "a later close still closes it";
}

} // namespace
} // namespace sagebrush::test
