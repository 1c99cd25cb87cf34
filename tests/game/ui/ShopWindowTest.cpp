/*
 * Buys, wears and removes faces in the shop, and checks the saved record, the analytics events and
 * the attention mark on the level's shop button. openLevel() writes the money and owned faces and
 * loads the level; openShop() then clicks through to the face tab, so the two are called in that
 * order. Faces are sold in a fixed order at rising prices, which is why the expected amounts
 * depend on how many are owned.
 */
#include "LevelScreenFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIShopFace.h"

#include <string>
#include <vector>

namespace {

using sagebrush::test::LevelScreenFixture;

class ShopWindowTest : public LevelScreenFixture {
protected:
    // With no second argument no face is owned. The list should have FaceCount entries, as the
    // tests address faces by index.
    void openLevel(int money, std::vector<bool> faces = std::vector<bool>(game::Save::FaceCount)) {
        game::Save record;
        record.currLevel = 4; // the shop button shows from level 4 on
        record.money = money;
        record.openSkinFace = std::move(faces);
        ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
        load("level_1");
    }
    void openShop() {
        const engine::ui::ClickResult press = click("Button_shop");
        ASSERT_TRUE(press) << press.describe();
        // The window gets half a second to open before the tab inside it is tapped.
        engine->runSeconds(0.5f);
        // The shop opens on the hat tab; the faces are one tab away.
        const engine::ui::ClickResult tab = click("Shop_window/Shop/Tab_chars/Tab_faces");
        ASSERT_TRUE(tab) << tab.describe();
        engine->step();
        ASSERT_TRUE(shown("Shop_window/Shop/Tab_faces"));
    }
    static constexpr const char* kUnlock = "Shop_window/Shop/Tab_faces/Button_unlock_random";
};

TEST_F(ShopWindowTest, TheAttentionMarkShowsExactlyWhenTheNextFaceIsAffordable) {
    struct Case {
        int money;
        int owned;
        bool mark;
    };
    // The first face costs 500 and the second 1500, each tried one coin short and at the exact
    // price. With six owned even a million shows no mark, since there is nothing further to buy.
    for (const Case& c : {Case{499, 0, false}, Case{500, 0, true}, Case{1499, 1, false}, Case{1500, 1, true},
                          Case{1000000, 6, false}}) {
        std::vector<bool> faces(game::Save::FaceCount);
        // Marks the first faces as owned, matching the order in which the shop sells them; owned
        // must not exceed FaceCount.
        for (int i = 0; i < c.owned; ++i) {
            faces[static_cast<std::size_t>(i)] = true;
        }
        openLevel(c.money, faces);
        EXPECT_EQ(shown("Button_shop/Attention_shop"), c.mark) << c.money << " money, " << c.owned << " faces";
    }
}

TEST_F(ShopWindowTest, FacesAreBoughtInOrderWornAndTakenOffAndTheMarkFollowsTheMoney) {
    // 2100 pays for the first two faces and leaves 2100 - 500 - 1500 = 100, too little for the
    // third at 3500.
    openLevel(2100);
    EXPECT_TRUE(shown("Button_shop/Attention_shop"));
    openShop();
    EXPECT_TRUE(controller().pause);
    EXPECT_EQ(text(std::string(kUnlock) + "/txt_VALUE"), "500");

    ASSERT_TRUE(click(kUnlock));
    engine->step();
    ASSERT_TRUE(click(kUnlock));
    engine->runSeconds(1.5f);
    game::Save record = readRecord();
    EXPECT_EQ(record.money, 100);
    EXPECT_TRUE((*record.openSkinFace)[0]);
    EXPECT_TRUE((*record.openSkinFace)[1]);
    EXPECT_FALSE((*record.openSkinFace)[2]);
    // A bought face is worn at once, and the value is a zero-based index: 1 is the second face.
    EXPECT_EQ(record.currFace, 1);
    EXPECT_EQ(text(std::string(kUnlock) + "/txt_VALUE"), "3500");
    EXPECT_FALSE(object(kUnlock)->getComponent<engine::Button>()->interactable());
    EXPECT_TRUE(shown("Shop_window/Shop/Tab_faces/Button_lock"));
    EXPECT_FALSE(shown("Button_shop/Attention_shop")) << "100 money buys nothing";
    const auto unlocks = analytics.named("skin_unlock");
    ASSERT_EQ(unlocks.size(), 2u);
    // Event names use the same zero-based index, so the second purchase is face_1.
    EXPECT_EQ(param(unlocks[1], "skin_name"), "face_1");
    EXPECT_EQ(param(unlocks[1], "unlock_type"), "open_next");

    // Tapping the worn face takes it off; tapping another owned one wears it.
    ASSERT_TRUE(click("Shop_window/Shop/Tab_faces/listItem_1/Cell_char_1"));
    engine->step();
    // -1 in the record means that no face is worn; the face itself stays owned.
    EXPECT_EQ(readRecord().currFace, -1);
    EXPECT_EQ(param(analytics.named("skin_use").back(), "skin_name"), "face_disable");
    ASSERT_TRUE(click("Shop_window/Shop/Tab_faces/listItem_1/Cell_char_0"));
    engine->step();
    EXPECT_EQ(readRecord().currFace, 0);
    EXPECT_TRUE(shown("Shop_window/Shop/Tab_faces/listItem_1/Cell_char_0/Selection"));
}

TEST_F(ShopWindowTest, WithEveryFaceOwnedTheUnlockSpendsNothing) {
    openLevel(50000, std::vector<bool>(game::Save::FaceCount, true));
    openShop();
    EXPECT_FALSE(shown(kUnlock));
    // The unlock button is hidden here, so the method is called directly on each shop component of
    // the tab to show that it refuses by itself.
    for (game::UIShopFace* tab : object("Shop_window/Shop/Tab_faces")->getComponents<game::UIShopFace>()) {
        tab->TryUnlockNext();
    }
    engine->runSeconds(1.2f);
    EXPECT_EQ(readRecord().money, 50000);
    EXPECT_TRUE(analytics.named("skin_unlock").empty());
}

TEST_F(ShopWindowTest, AReopenDuringTheFadeOutLeavesTheShopOpen) {
    openLevel(0);
    openShop();
    ASSERT_TRUE(click("Shop_window/Shop/Button_close"));
    // Five frames in, the window is still fading, but the pause has already been lifted.
    engine->runFrames(5);
    EXPECT_FALSE(controller().pause);
    // The fading window still covers the shop button: the reopen comes from the level screen's entry point.
    screen().openShop();
    // Longer than the fade, so a close still running from before would have hidden the window by
    // now.
    engine->runSeconds(1.0f);
    EXPECT_TRUE(shown("Shop_window"));
    EXPECT_TRUE(controller().pause);
    EXPECT_FLOAT_EQ(object("Shop_window")->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);

    // After the interrupted fade, an ordinary close must still work to the end.
    ASSERT_TRUE(click("Shop_window/Shop/Button_close"));
    engine->runSeconds(1.0f);
    EXPECT_FALSE(shown("Shop_window"));
}

} // namespace
