/*
 * Tests the way into the challenge levels from the level screen: the progress points on the entry
 * button, the window behind it and the start of an unlocked challenge. Each test writes a saved
 * record, loads a scene that reads it, and then looks at the screen or clicks through it by object
 * path. The row of bullets shown inside a challenge is checked here too, by setting its count
 * directly.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"

#include "support/CurvedBulletFixture.h"

#include <gtest/gtest.h>

namespace {

using sagebrush::test::CurvedBulletFixture;

class ChallengeEntryTest : public CurvedBulletFixture {
protected:
    static constexpr const char* kButton = "UI/Canvas/Button_challenges";
    static constexpr const char* kSlot = "UI/Canvas/Chalange_window/Prize_bar/SlotBulletMod";

    // A point counts as lit when its image is plain white. The row must exist and each child must
    // have an image, because neither is checked.
    [[nodiscard]] int pointsLit() const {
        int lit = 0;
        const engine::Transform* row = ui->transform().find("Button_challenges/Points");
        for (const engine::Transform* point : row->children()) {
            lit += point->gameObject().getComponent<engine::Image>()->color() == engine::Color::white() ? 1 : 0;
        }
        return lit;
    }
    [[nodiscard]] std::string slotText(const char* child) const {
        const engine::GameObject* found = engine::GameObject::find(std::string(kSlot) + "/" + child);
        const engine::Text* label = found != nullptr ? found->getComponentInChildren<engine::Text>(true) : nullptr;
        return label != nullptr ? label->text() : "<none>";
    }
};

TEST_F(ChallengeEntryTest, TheBulletsRowShowsTheBulletsStillToFire) {
    write(record(7));
    load("curve_1");
    struct Case {
        int count;
        int lit;
        bool lastLit;
    };
    // Only 3, 2 and 1 light bullets; a count above the row's range, such as 4, lights none, as do
    // 0 and a negative one. The row empties from the front: b4 stays lit down to the last bullet,
    // and b1 is never used.
    for (const Case c : {Case{4, 0, false}, Case{3, 3, true}, Case{2, 2, true}, Case{1, 1, true}, Case{0, 0, false},
                         Case{-1, 0, false}}) {
        ui->SetSlowBulletUi(c.count);
        EXPECT_EQ(bulletsLit(), c.lit) << c.count;
        EXPECT_EQ(ui->transform().find("HELPER/Helper/Bullets_cont/b4")->gameObject().activeSelf(), c.lastLit)
            << c.count;
        EXPECT_FALSE(ui->transform().find("HELPER/Helper/Bullets_cont/b1")->gameObject().activeSelf()) << c.count;
    }
}

TEST_F(ChallengeEntryTest, ThePointsFillTowardTheOpenLevelAndTheMarkerShowsThen) {
    struct Case {
        int level;
        int lit;
        bool marker;
    };
    // Challenge 4 opens at level 17 here. The five points cover the levels just before it: level
    // 14 lights 14 - 12 = 2, level 16 lights 4, level 17 all 5, and level 20 stays at 5. The
    // marker waits for the full row.
    for (const Case c : {Case{14, 2, false}, Case{16, 4, false}, Case{17, 5, true}, Case{20, 5, true}}) {
        write(record(c.level, {{4, 17}}));
        load("level_" + std::to_string(c.level));
        ASSERT_TRUE(shown("Button_challenges")) << c.level;
        EXPECT_EQ(pointsLit(), c.lit) << c.level;
        EXPECT_EQ(shown("Button_challenges/Attention"), c.marker) << c.level;
    }
}

TEST_F(ChallengeEntryTest, ALockedSlotCannotStartAndNamesTheContractToFinish) {
    write(record(14, {{4, 17}}));
    load("level_14");
    ASSERT_TRUE(engine::ui::click(kButton));
    engine->runFrames(2);
    // The open window pauses the level behind it, and closing it further down has to lift that
    // pause again.
    EXPECT_TRUE(controller->pause);
    ASSERT_TRUE(shown("Chalange_window"));
    EXPECT_EQ(slotText("LvlDescription"), "CHALLENGE 4");
    EXPECT_TRUE(shown("Chalange_window/Prize_bar/SlotBulletMod/NotAvailable"));
    // With the challenge opening at level 17, the contract still to be finished is the one before
    // it, 16. The colour tag is part of the label's raw text.
    EXPECT_NE(slotText("NotAvailable").find("<color=#FF3636>16</color>"), std::string::npos)
        << slotText("NotAvailable");
    EXPECT_EQ(engine::ui::click(std::string(kSlot) + "/Button_Start").outcome,
              engine::ui::ClickOutcome::NotInteractable);
    ASSERT_TRUE(engine::ui::click("UI/Canvas/Chalange_window/Button_close"));
    engine->runFrames(2);
    EXPECT_FALSE(controller->pause);
    EXPECT_FALSE(shown("Chalange_window"));
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_14");
}

TEST_F(ChallengeEntryTest, AnOpenSlotStartsItsLevelOnceHoweverFastTheTaps) {
    write(record(17, {{4, 17}}));
    load("level_17");
    ASSERT_TRUE(engine::ui::click(kButton));
    engine->runFrames(2);
    EXPECT_TRUE(shown("Chalange_window/Prize_bar/SlotBulletMod/Available"));
    EXPECT_NE(slotText("Available").find("<color=#FF3636>1</color>"), std::string::npos) << slotText("Available");
    const std::string start = std::string(kSlot) + "/Button_Start";
    EXPECT_TRUE(engine::ui::click(start));
    // The result is dropped on purpose, since the second tap may be taken or refused; what counts
    // is the single start in the log below.
    static_cast<void>(engine::ui::click(start)); // a second tap within the same frame
    engine->runFrames(3);
    EXPECT_EQ(engine::SceneManager::activeScene().name, "curve_4");
    EXPECT_EQ(logLines("Play SlowMod 4"), 1);
}

} // namespace
