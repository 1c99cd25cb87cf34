#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/ui/FaceTabView.h"

#include <array>

namespace engine {
class ComponentDescriptor;
class SkinnedMeshRenderer;
} // namespace engine

namespace game {

class ArcadeGameController;

// The arcade shop's face tab: the level shop's faces in the same order, at the arcade's own prices, paid with the
// shooting mode's money as the arcade ledger holds it. Ownership and the worn face are the shared record's.
class ArcadeUIShopFace final : public engine::Component {
public:
    static constexpr std::array<int, 6> kCosts{10, 50, 100, 150, 200, 300};

    void Awake() override;
    void OnEnable() override;

    // The unlock button: buys the next face when the money allows it.
    void TryUnlockNext();
    // A face cell: wears that face, or takes it off when it is the one worn.
    void SwichFaceOrDisable(int val);
    void RefreshFaceData();
    // The next face can be bought with the money the arcade holds; false outside the arcade.
    [[nodiscard]] static bool CanBay();
    // How many of the faces on sale are owned, which is also the id of the next one.
    [[nodiscard]] static int OwnedFaces(const ArcadeGameController& controller);

    [[nodiscard]] int CurrCostNext() const noexcept { return _currCostNext; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> listItem_1;
    engine::Ref<engine::GameObject> hatConteyner;
    engine::Ref<engine::GameObject> riffleConteyner;
    engine::Ref<engine::SkinnedMeshRenderer> clothMesh;

private:
    void redrawPreview();

    engine::Ref<ArcadeGameController> _gc;
    FaceTabView::Controls _controls;
    int _currCostNext = kCosts[0];
    int _faceIdOpen = 0;
};

} // namespace game
