/*
 * Sells the faces one after another in a fixed order and lets the player put an owned one on or
 * off. The number of faces already owned drives everything: it is the id of the next face, the
 * index of its price and the sign that the set is complete. RefreshFaceData derives that number
 * and the price from the controller and redraws the cells and the unlock button, so it runs when
 * the tab opens, before a purchase is judged and after each change.
 */
#include "game/arcade/ArcadeUIShopFace.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeShopPreview.h"

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

// Taken from the price table, so adding a price also adds a face to the count, the cells and the
// unlock limit.
constexpr int kFaceCount = static_cast<int>(ArcadeUIShopFace::kCosts.size());

} // namespace

int ArcadeUIShopFace::OwnedFaces(const ArcadeGameController& controller) {
    // Only the faces on sale count: a record that knows more ids than the price table must not read past it.
    const std::optional<std::vector<bool>>& owned = controller.SaveMainGame().openSkinFace;
    // A record without a face list gives 0. The count can stand for the next id only while faces
    // are owned without gaps from id 0, which TryUnlockNext keeps up by opening exactly the id
    // equal to the count: with ids 0 and 1 owned, the count is 2 and face 2 is next.
    int count = 0;
    for (int id = 0; owned && id < kFaceCount && static_cast<std::size_t>(id) < owned->size(); ++id) {
        count += (*owned)[static_cast<std::size_t>(id)] ? 1 : 0;
    }
    return count;
}

void ArcadeUIShopFace::Awake() {
    _gc = ArcadeGameController::Instance;
    _controls = FaceTabView::findControls(transform());
}

void ArcadeUIShopFace::OnEnable() {
    RefreshFaceData();
    FaceTabView::clearTabMark(transform());
    redrawPreview();
}

bool ArcadeUIShopFace::CanBay() {
    // Being static, this reads the controller's Instance instead of _gc, so the other shop tabs
    // can call it without a face tab.
    const ArcadeGameController* controller = ArcadeGameController::Instance.get();
    if (controller == nullptr) {
        return false;
    }
    const int owned = OwnedFaces(*controller);
    // The count is tested first because a full set would index one past the end of the prices.
    // With two faces owned the price compared is kCosts[2], which is 100.
    return owned < kFaceCount &&
           controller->GetResurse(ResursTypeEnum::mainMoney) >= kCosts[static_cast<std::size_t>(owned)];
}

void ArcadeUIShopFace::RefreshFaceData() {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    FaceTabView::drawCells(listItem_1.get(), controller->OpenSkinFace(), controller->CurrFace(), kFaceCount);
    _faceIdOpen = OwnedFaces(*controller);
    if (_faceIdOpen >= kFaceCount) {
        // No price is passed once the set is complete. _currCostNext then keeps its earlier value,
        // so callers must check _faceIdOpen before relying on it.
        FaceTabView::drawUnlock(_controls, std::nullopt, false);
        return;
    }
    _currCostNext = kCosts[static_cast<std::size_t>(_faceIdOpen)];
    FaceTabView::drawUnlock(_controls, _currCostNext,
                            controller->GetResurse(ResursTypeEnum::mainMoney) >= _currCostNext);
}

void ArcadeUIShopFace::TryUnlockNext() {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // Money and ownership may have changed since the last redraw, so the id and price are worked
    // out again before they are compared. With three faces owned and 149 money, the price is 150
    // and nothing happens.
    RefreshFaceData();
    // With every face owned there is no next face to sell: nothing is spent.
    if (_faceIdOpen >= kFaceCount || controller->GetResurse(ResursTypeEnum::mainMoney) < _currCostNext) {
        return;
    }
    // Held in a local because the closing refresh moves _faceIdOpen on to the following face.
    const int next = _faceIdOpen;
    controller->SpendResurse(ResursTypeEnum::mainMoney, _currCostNext, true, false);
    controller->OpenFace(next); // writes the record with the money just spent
    RefreshFaceData();
}

void ArcadeUIShopFace::SwichFaceOrDisable(int val) {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // Choosing the worn face again sends -1, the value for no face.
    controller->SwichFace(val == controller->CurrFace() ? -1 : val);
    RefreshFaceData();
}

void ArcadeUIShopFace::redrawPreview() {
    const ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    arcade_shop_preview::dressHero(*controller, hatConteyner.get(), clothMesh.get(), riffleConteyner.get());
}

void ArcadeUIShopFace::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("listItem_1", &ArcadeUIShopFace::listItem_1)
        .field("hatConteyner", &ArcadeUIShopFace::hatConteyner)
        .field("riffleConteyner", &ArcadeUIShopFace::riffleConteyner)
        .field("clothMesh", &ArcadeUIShopFace::clothMesh)
        .method("TryUnlockNext", &ArcadeUIShopFace::TryUnlockNext)
        .method("SwichFaceOrDisable", &ArcadeUIShopFace::SwichFaceOrDisable)
        .method("RefreshFaceData", &ArcadeUIShopFace::RefreshFaceData);
}

REGISTER_COMPONENT(ArcadeUIShopFace);

} // namespace game
