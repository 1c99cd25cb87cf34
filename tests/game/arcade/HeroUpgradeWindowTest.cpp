#include "EconomyFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"
#include "game/arcade/HeroUpdateSlotUi.h"

#include <map>

namespace sagebrush::test {
namespace {

using game::UpgrateType;
using Kind = game::ResursTypeEnum;

constexpr const char* kWindow = "UI/Canvas/HeroUpgradeWindows";
constexpr const char* kZone = "zones/UpgradeZone";

std::string slotPath(int slot, std::string_view child = {}) {
    std::string path = std::string(kWindow) + "/Slot_Upgrade_" + std::to_string(slot);
    return child.empty() ? path : path + "/" + std::string(child);
}
std::string text(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    const engine::Text* label = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return label != nullptr ? label->text() : "<no text>";
}
bool shown(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    return object != nullptr && object->activeInHierarchy();
}
bool interactable(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    const engine::Button* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
    return button != nullptr && button->interactable();
}
int levelIn(const game::SaveArcade& record, UpgrateType type) {
    for (const auto& upgrade : *record.HeroUpgrade) {
        if (upgrade && upgrade->Type == type) {
            return upgrade->Level;
        }
    }
    return -1;
}

class HeroUpgradeWindowTest : public EconomyFixture {
protected:
    // The town of a later visit with these upgrade levels (the file's order: Weapon, BackPack, Speed, Tools) and
    // this much money in the shooting mode's file.
    void visitWith(std::map<UpgrateType, int> levels, int money, const char* questsDoneUpTo = nullptr) {
        stopEngine();
        writeArcade([&](game::SaveArcade& record) {
            record.HeroUpgrade.emplace();
            for (UpgrateType type :
                 {UpgrateType::Weapon, UpgrateType::BackPack, UpgrateType::Speed, UpgrateType::Tools}) {
                record.HeroUpgrade->push_back(
                    std::make_shared<game::HeroUpgradeData>(type, levels.contains(type) ? levels.at(type) : 1));
            }
            for (const auto& quest : *record.Quests) {
                if (questsDoneUpTo == nullptr || !quest) {
                    break;
                }
                quest->IsStarting = quest->IsComplited = quest->isRewardTaked = true;
                if (quest->Code == questsDoneUpTo) {
                    break;
                }
            }
        });
        writeMain([money](game::Save& record) {
            record.money = money;
            record.reloadSpeedLevel = 1;
            record.aimSpeedLevel = 3;
            record.heroHealthLevel = 1;
            record.heroDamageLevel = 1;
        });
        installLocalAds(behaviour());
        startEngine();
        enterArcade();
    }
    // A camera flight to a quest target may hold the window back while it lasts: the player waits for it.
    void standInZone() {
        standAt(kZone, 1.0f);
        (void)runUntil([] { return shown(kWindow); }, 5.0f);
    }
};

// Walking through the zone opens nothing; standing in it opens the window (and the hero waits); leaving closes it.
TEST_F(HeroUpgradeWindowTest, TheZoneOpensTheWindowForAStandingHeroOnly) {
    visitWith({}, 500);
    engine::InputSystem* input = engine::InputSystem::current();
    const glm::vec2 press(540.0f, 500.0f);
    input->pressFinger(0, press);
    engine->step();
    input->moveFinger(0, press + glm::vec2(60.0f, 0.0f));
    game::HeroControllerArcade& hero = *game::HeroControllerArcade::instance.get();
    const glm::vec3 zone = engine::GameObject::find(kZone)->transform().position();
    // Through the zone from one side to the other while the finger keeps the hero walking.
    for (int frame = 0; frame < 40; ++frame) {
        hero.transform().setPosition(zone + glm::vec3(-1.0f + 0.05f * static_cast<float>(frame), 0.0f, 0.0f));
        engine->step();
        ASSERT_FALSE(shown(kWindow)) << "frame " << frame;
    }
    input->releaseFinger(0);
    walkAway();
    EXPECT_FALSE(shown(kWindow));

    standInZone();
    ASSERT_TRUE(shown(kWindow));
    EXPECT_EQ(text(slotPath(3, "Text_name")), "Speed");
    engine->runSeconds(2.0f);
    EXPECT_TRUE(shown(kWindow)) << "the window stays while the hero stays";
    walkAway(0.1f);
    EXPECT_TRUE(shown(kWindow)) << "it fades out for 0.2 s";
    engine->runSeconds(0.2f);
    EXPECT_FALSE(shown(kWindow));
}

// Each slot shows its value now and next and the price; the button takes money equal to the price; Speed at
// level 6 shows MAX and no next value. (The scene's hero walks at 6, plus 0.5 a level.)
TEST_F(HeroUpgradeWindowTest, SlotsShowNowNextAndPrice) {
    struct Slot {
        const char* now;
        const char* next;
        const char* price;
        bool arrow;
        bool buyable;
    };
    struct Case {
        const char* name;
        std::map<UpgrateType, int> levels;
        int money;
        std::array<Slot, 4> slots; // Weapon, BackPack, Speed, Tools
    };
    const Case cases[] = {
        {"money equal to the Speed price",
         {{UpgrateType::Weapon, 1}, {UpgrateType::BackPack, 2}, {UpgrateType::Speed, 5}, {UpgrateType::Tools, 3}},
         330,
         {Slot{"10", "12", "50", true, true}, Slot{"210", "220", "120", true, true},
          Slot{"8.00", "8.50", "330", true, true}, Slot{"3", "4", "190", true, true}}},
        {"Speed at the cap, money short of some prices",
         {{UpgrateType::Weapon, 3}, {UpgrateType::Speed, 6}},
         119,
         {Slot{"14", "16", "190", true, false}, Slot{"200", "210", "50", true, true},
          Slot{"8.50", "", "MAX", false, false}, Slot{"1", "2", "50", true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visitWith(c.levels, c.money);
        standInZone();
        ASSERT_TRUE(shown(kWindow));
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i + 1));
            const Slot& slot = c.slots[static_cast<std::size_t>(i)];
            EXPECT_EQ(text(slotPath(i + 1, "Text_param")), slot.now);
            EXPECT_EQ(text(slotPath(i + 1, "Text_nextParam")), slot.next);
            EXPECT_EQ(text(slotPath(i + 1, "Btn_upgrade/Txt")), slot.price);
            EXPECT_EQ(shown(slotPath(i + 1, "Img")), slot.arrow);
            EXPECT_EQ(interactable(slotPath(i + 1, "Btn_upgrade")), slot.buyable);
        }
    }
}

// Buying in the window takes the price, raises the level, and both files show it at once (a process killed right
// after keeps the purchase paid); a Weapon step also raises the shooting hero's levels that are behind it. The
// slots are redrawn with the money left.
TEST_F(HeroUpgradeWindowTest, PurchasesShowInBothFilesAtOnce) {
    visitWith({}, 200);
    standInZone();
    ASSERT_TRUE(shown(kWindow));

    ASSERT_TRUE(engine::ui::click(slotPath(3, "Btn_upgrade"))); // Speed
    EXPECT_EQ(ledger(Kind::mainMoney), 150);
    EXPECT_EQ(text("UI/Canvas/Res_money/Text"), "150");
    EXPECT_EQ(levelIn(readArcade(), UpgrateType::Speed), 2);
    EXPECT_EQ(readMain().money, 150);
    EXPECT_EQ(text(slotPath(3, "Text_param")), "6.50"); // the scene's speed starts at 6
    EXPECT_EQ(text(slotPath(3, "Btn_upgrade/Txt")), "120");

    ASSERT_TRUE(engine::ui::click(slotPath(1, "Btn_upgrade"))); // Weapon
    const game::Save main = readMain();
    EXPECT_EQ(main.money, 100);
    EXPECT_EQ(levelIn(readArcade(), UpgrateType::Weapon), 2);
    const std::array<int, 4> shooting{main.reloadSpeedLevel, main.aimSpeedLevel, main.heroHealthLevel,
                                      main.heroDamageLevel};
    EXPECT_EQ(shooting, (std::array<int, 4>{2, 3, 2, 2}));
    // 100 left: the 120 of the next Speed and Weapon steps is out of reach now, the 50 of the others is not.
    EXPECT_FALSE(interactable(slotPath(1, "Btn_upgrade")));
    EXPECT_TRUE(interactable(slotPath(2, "Btn_upgrade")));
    EXPECT_FALSE(interactable(slotPath(3, "Btn_upgrade")));

    ASSERT_TRUE(engine::ui::click(slotPath(2, "Btn_upgrade"))); // BackPack
    EXPECT_EQ(text("UI/Canvas/BackPack/Text"), std::to_string(controller().CurrBackPackCapacity()) + "/210");
    EXPECT_EQ(readMain().money, 50);
}

// The Speed cap holds in the purchase itself, not only in the disabled button: a tap that reaches the slot buys
// nothing at level 6, whatever the money.
TEST_F(HeroUpgradeWindowTest, SpeedPastTheCapIsRefusedByThePurchase) {
    visitWith({{UpgrateType::Speed, 6}}, 10000);
    standInZone();
    ASSERT_TRUE(shown(kWindow));
    EXPECT_EQ(engine::ui::click(slotPath(3, "Btn_upgrade")).outcome, engine::ui::ClickOutcome::NotInteractable);
    engine::GameObject* slot = engine::ui::findByPath(slotPath(3));
    ASSERT_NE(slot, nullptr);
    slot->getComponent<game::HeroUpdateSlotUi>()->Upgrade();
    EXPECT_EQ(ledger(Kind::mainMoney), 10000);
    EXPECT_EQ(text(slotPath(3, "Btn_upgrade/Txt")), "MAX");
    EXPECT_EQ(levelIn(controller().SaveData(), UpgrateType::Speed), 6);
    stopEngine();
    EXPECT_EQ(levelIn(readArcade(), UpgrateType::Speed), 6);
    EXPECT_EQ(readMain().money, 10000);
}

// While the chain asks for a backpack upgrade its finger points at the slot; any purchase hides both fingers, and
// only the asked kind counts for the quest.
TEST_F(HeroUpgradeWindowTest, HintFingersFollowTheUpgradeQuest) {
    visitWith({}, 1000, "UPDATE");
    standInZone();
    ASSERT_TRUE(shown(kWindow));
    EXPECT_TRUE(shown(std::string(kWindow) + "/FingerBackPack"));
    EXPECT_FALSE(shown(std::string(kWindow) + "/FingerTools"));

    ASSERT_TRUE(engine::ui::click(slotPath(4, "Btn_upgrade"))); // Tools
    EXPECT_FALSE(shown(std::string(kWindow) + "/FingerBackPack"));
    engine->runSeconds(1.5f);
    EXPECT_FALSE(shown("UI/Canvas/Quest/Revard")) << "a Tools step does not answer the backpack quest";

    walkAway(0.5f);
    standInZone();
    EXPECT_TRUE(shown(std::string(kWindow) + "/FingerBackPack"));
    ASSERT_TRUE(engine::ui::click(slotPath(2, "Btn_upgrade"))); // BackPack
    EXPECT_FALSE(shown(std::string(kWindow) + "/FingerBackPack"));
    EXPECT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Revard"); }, 3.0f)) << "the quest is done";
}

} // namespace
} // namespace sagebrush::test
