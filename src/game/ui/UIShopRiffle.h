#pragma once

#include "engine/Ref.h"
#include "game/ui/RandomUnlockTab.h"

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

class GameController;

// The shop's rifle tab: rifle skins drawn at random for money and carried by the hero, in the record of the level
// controller.
class UIShopRiffle final : public RandomUnlockTab {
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
    void granted(int id, int nextPrice) override;

private:
    engine::Ref<GameController> _gc;
};

} // namespace game
