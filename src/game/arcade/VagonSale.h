#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <optional>

namespace engine {
class Animator;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;
class HeroControllerArcade;

// The wagon: arcade money exchanged unit by unit into the shooting mode's money at the sale price of arcade
// money. A coin jumps into the wagon and a banknote flies back when the part-spawn gate allows; the ledger has
// changed before either moves.
class VagonSale final : public engine::Component {
public:
    void Start() override;

    // One exchange step.
    void SellArcadeMoney(HeroControllerArcade& hero);
    void StopAnim();
    void StartAnim();
    [[nodiscard]] bool OnlyArcadeMoneyResurs() const;
    [[nodiscard]] bool ResursIsEmpty() const;
    // The scene's sale price of one arcade money in money; none when the scene lists no such price.
    [[nodiscard]] static std::optional<int> ArcadeMoneyPrice();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<engine::Transform> _inPoint;
    engine::Ref<engine::Transform> _outPoint;
    engine::Ref<engine::Animator> _animBuild;
    bool _priceMissingLogged = false;
};

} // namespace game
