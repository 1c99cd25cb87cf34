#pragma once

#include "engine/Ref.h"
#include "game/ui/RandomUnlockTab.h"

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

class ArcadeGameController;

// The arcade shop's rifle tab: the same rifle skins as the level's shop, paid with the shooting mode's money as the
// arcade ledger holds it. What is bought here is owned in the shooting mode too: both read the same record.
class ArcadeUIShopRiffle final : public RandomUnlockTab {
public:
    static constexpr int kPriceStep = 100;
    static constexpr int kMaxPrice = 2000;

    void Awake() override;

    static void describe(engine::ComponentDescriptor& descriptor);

protected:
    [[nodiscard]] int money() const override;
    [[nodiscard]] bool owns(int id) const override;
    [[nodiscard]] int selected() const override;
    void pay(int price) override;
    void grant(int id) override;
    void select(int id) override;
    [[nodiscard]] int priceStep() const override { return kPriceStep; }
    [[nodiscard]] int priceMax() const override { return kMaxPrice; }
    [[nodiscard]] std::string_view cellPrefix() const override { return "Cell_trail_"; }
    [[nodiscard]] std::string_view otherTabButton() const override { return "Tab_chars"; }
    [[nodiscard]] bool faceAffordable() const override;
    void redrawPreview() override;

private:
    engine::Ref<ArcadeGameController> _gc;
};

} // namespace game
