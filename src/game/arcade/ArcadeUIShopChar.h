#pragma once

#include "engine/Ref.h"
#include "game/ui/RandomUnlockTab.h"

namespace engine {
class ComponentDescriptor;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class ArcadeGameController;

// The arcade shop's hat tab: the same hats as the level's shop, paid with the shooting mode's money as the arcade
// ledger holds it. What is bought here is owned in the shooting mode too: both read the same record.
class ArcadeUIShopChar final : public RandomUnlockTab {
public:
    static constexpr int kPriceStep = 50;
    static constexpr int kMaxPrice = 1400;

    void Awake() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> hatConteyner;
    engine::Ref<engine::SkinnedMeshRenderer> clothMesh;

protected:
    [[nodiscard]] int money() const override;
    [[nodiscard]] bool owns(int id) const override;
    [[nodiscard]] int selected() const override;
    void pay(int price) override;
    void grant(int id) override;
    void select(int id) override;
    [[nodiscard]] int priceStep() const override { return kPriceStep; }
    [[nodiscard]] int priceMax() const override { return kMaxPrice; }
    [[nodiscard]] std::string_view cellPrefix() const override { return "Cell_char_"; }
    [[nodiscard]] std::string_view otherTabButton() const override { return "Tab_trails"; }
    [[nodiscard]] bool faceAffordable() const override;
    void redrawPreview() override;

private:
    engine::Ref<ArcadeGameController> _gc;
};

} // namespace game
