#include "EconomyFixture.h"

#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeMainUi.h"

namespace sagebrush::test {
namespace {

using Kind = game::ResursTypeEnum;

int coinsInFlight() {
    const engine::GameObject* spawner = engine::ui::findByPath("UI/Canvas/MoneySpawn");
    int flying = 0;
    if (spawner != nullptr) {
        for (const engine::Transform* coin : spawner->transform().children()) {
            flying += coin->gameObject().activeSelf() ? 1 : 0;
        }
    }
    return flying;
}
int counter() {
    const engine::GameObject* label = engine::ui::findByPath("UI/Canvas/Res_money/Text");
    return std::stoi(label->getComponent<engine::Text>()->text());
}

class MoneySpawnTest : public EconomyFixture {};

// A burst launches one coin per unit up to the count asked for, each carrying an equal whole share; the counter
// climbs as they land and ends on the ledger's exact money. A count or an amount of 0 or less launches nothing
// (and divides by nothing) and the counter still ends right.
TEST_F(MoneySpawnTest, CoinsCarryTheirSharesAndTheCounterEndsOnTheLedger) {
    struct Case {
        int count, cost, coins, share;
    };
    const Case cases[] = {{5, 3, 3, 1},  {5, 12, 5, 2},  {10, 10, 10, 1}, {25, 40, 25, 1},
                          {0, 40, 0, 0}, {-2, 40, 0, 0}, {5, 0, 0, 0}};
    enterArcade();
    engine::Transform& from = engine::ui::findByPath("UI/Canvas/Quest")->transform();
    engine::Transform& end = engine::ui::findByPath("UI/Canvas/Res_money/Image_end")->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", amount " + std::to_string(c.cost));
        ASSERT_EQ(coinsInFlight(), 0);
        const int shown = counter();
        ASSERT_EQ(shown, ledger(Kind::mainMoney));
        end.setLocalScale(glm::vec3(1.0f));
        controller().SetResurse(Kind::mainMoney, c.cost, false); // the ledger first, the counter left to the coins
        game::ArcadeMainUi::Instanse->ShowMoneyEffect(from, c.count, c.cost);
        engine->step();
        EXPECT_EQ(coinsInFlight(), c.coins);
        if (c.coins > 0) {
            EXPECT_EQ(counter(), shown) << "nothing has landed yet";
            ASSERT_TRUE(runUntil([] { return coinsInFlight() == 0; }, 5.0f)) << "the coins never landed";
            EXPECT_EQ(counter(), shown + c.coins * c.share) << "what the coins carried";
            engine->step();
        }
        EXPECT_EQ(counter(), shown + c.cost) << "the ledger's money";
        EXPECT_EQ(end.localScale().x, c.coins > 0 ? 1.25f : 1.0f);
    }
}

// Coins sent while others fly turn to the new end point, and every one of them lands there.
TEST_F(MoneySpawnTest, ASecondBurstTakesTheCoinsInFlightAlong) {
    enterArcade();
    engine::Transform& from = engine::ui::findByPath("UI/Canvas/Quest")->transform();
    const int start = counter();
    controller().SetResurse(Kind::mainMoney, 16, false);
    game::ArcadeMainUi::Instanse->ShowMoneyEffect(from, 4, 8);
    engine->runFrames(10);
    game::ArcadeMainUi::Instanse->ShowMoneyEffect(from, 4, 8);
    engine->step();
    EXPECT_EQ(coinsInFlight(), 8);
    ASSERT_TRUE(runUntil([] { return coinsInFlight() == 0; }, 5.0f));
    engine->step();
    EXPECT_EQ(counter(), start + 16);
}

} // namespace
} // namespace sagebrush::test
