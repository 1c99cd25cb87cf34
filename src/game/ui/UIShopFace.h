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

class GameController;

// The shop's face tab. Faces are bought in a fixed order at fixed prices; an owned face is worn or taken off by
// tapping its cell. Ownership, the worn face and the money live in the level controller's record.
class UIShopFace final : public engine::Component {
public:
    static constexpr std::array<int, 6> kCosts{500, 1500, 3500, 7000, 10000, 20000};

    void Awake() override;
    void OnEnable() override;

    // The unlock button: buys the next face when the money allows it.
    void TryUnlockNext();
    // A face cell: wears that face, or takes it off when it is the one worn.
    void SwichFaceOrDisable(int val);
    void RefreshFaceData();
    // Something in the face tab can be bought with the money of the running level.
    [[nodiscard]] static bool CanBay();

    [[nodiscard]] int CurrCostNext() const noexcept { return _currCostNext; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> listItem_1;
    engine::Ref<engine::GameObject> hatConteyner;
    engine::Ref<engine::GameObject> riffleConteyner;
    engine::Ref<engine::SkinnedMeshRenderer> clothMesh;

private:
    void redrawPreview();

    engine::Ref<GameController> _gc;
    FaceTabView::Controls _controls;
    int _currCostNext = kCosts[0];
    int _faceIdOpen = 0;
};

} // namespace game
