/*
 * Sells faces one after another in id order and puts the chosen one on or off. RefreshFaceData is
 * the centre: it reads ownership, the current face and money from the controller, draws the cells
 * and the unlock button, and stores the next face and its price, which TryUnlockNext then uses.
 * Opening the tab, unlocking and switching each run it, so the drawing follows the controller's
 * state. Awake must have found the controls before that.
 */
#include "game/ui/UIShopFace.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/GameController.h"
#include "game/save/Save.h"
#include "game/ui/ShopPreview.h"

#include <string>

namespace game {
namespace {

constexpr int kFaceCount = static_cast<int>(Save::FaceCount);

// The count serves as the next face's id and as its index in kCosts, which needs the owned faces
// to run from 0 without gaps: with 0, 1 and 2 owned, face 3 is next at kCosts[3].
int ownedFaces(const GameController& controller) {
    int count = 0;
    for (const bool owned : controller.OpenSkinFace()) {
        count += owned ? 1 : 0;
    }
    return count;
}

} // namespace

void UIShopFace::Awake() {
    _gc = GameController::gameController;
    _controls = FaceTabView::findControls(transform());
}

void UIShopFace::OnEnable() {
    RefreshFaceData();
    FaceTabView::clearTabMark(transform());
    redrawPreview();
}

bool UIShopFace::CanBay() {
    const GameController* controller = GameController::gameController.get();
    if (controller == nullptr) {
        return false;
    }
    const int owned = ownedFaces(*controller);
    // The count is tested first, so that kCosts is read only while a face is left to sell.
    return owned < kFaceCount && controller->Money() >= kCosts[static_cast<std::size_t>(owned)];
}

void UIShopFace::RefreshFaceData() {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    FaceTabView::drawCells(listItem_1.get(), controller->OpenSkinFace(), controller->CurrFace(), kFaceCount);
    _faceIdOpen = ownedFaces(*controller);
    if (_faceIdOpen >= kFaceCount) {
        // With all faces owned the button gets no price. _currCostNext keeps its last value here,
        // so code that uses it must test _faceIdOpen first, as TryUnlockNext does.
        FaceTabView::drawUnlock(_controls, std::nullopt, false);
        return;
    }
    _currCostNext = kCosts[static_cast<std::size_t>(_faceIdOpen)];
    FaceTabView::drawUnlock(_controls, _currCostNext, controller->Money() >= _currCostNext);
}

void UIShopFace::TryUnlockNext() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // Count and price are taken again right before the sale, as money or ownership may have
    // changed since the tab was last drawn.
    RefreshFaceData();
    // With every face owned there is no next face to sell: nothing is spent.
    if (_faceIdOpen >= kFaceCount || controller->Money() < _currCostNext) {
        return;
    }
    const int next = _faceIdOpen;
    const std::string name = "face_" + std::to_string(next);
    controller->moneySpend(_currCostNext, "buy", name);
    controller->SendEvent(
        "skin_unlock",
        {{"skin_type", std::string("face")}, {"skin_name", name}, {"unlock_type", std::string("open_next")}});
    controller->OpenFace(next);
    RefreshFaceData();
}

void UIShopFace::SwichFaceOrDisable(int val) {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    std::string name;
    // A tap on the face in use takes it off: with face 2 on, tapping 2 sends -1 and reports
    // face_disable, while tapping 4 sends 4 and reports face_4.
    if (val == controller->CurrFace()) {
        controller->SwichFace(-1);
        name = "face_disable";
    } else {
        controller->SwichFace(val);
        name = "face_" + std::to_string(val);
    }
    controller->SendEvent("skin_use", {{"skin_type", std::string("face")}, {"skin_name", name}});
    RefreshFaceData();
}

void UIShopFace::redrawPreview() {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // The preview wears the selected hat, outfit and rifle; a skin number outside a list, or no
    // rifle row, leaves that part as it stands.
    const int skin = controller->CurrSkinPers();
    const bool skinKnown = skin >= 0 && skin < static_cast<int>(controller->allHeroHadMaterial.size());
    if (skinKnown) {
        shop_preview::replaceFirstChild(hatConteyner.get(),
                                        controller->allHeroHadMaterial[static_cast<std::size_t>(skin)].get(), false);
    }
    if (skin >= 0 && skin < static_cast<int>(controller->allHeroCloathText.size())) {
        shop_preview::dressCloth(clothMesh.get(), controller->allHeroCloathText[static_cast<std::size_t>(skin)]);
    }
    const RiflesTemplates* table = RiflesTemplates::Instance.get();
    const HeroRifles* row = table != nullptr ? table->GetRifle(controller->CurrSkinRiffle()) : nullptr;
    if (row != nullptr) {
        shop_preview::replaceFirstChild(riffleConteyner.get(),
                                        row->weaponPrefab.empty() ? nullptr : row->weaponPrefab.get(), false);
    }
}

void UIShopFace::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("listItem_1", &UIShopFace::listItem_1)
        .field("hatConteyner", &UIShopFace::hatConteyner)
        .field("riffleConteyner", &UIShopFace::riffleConteyner)
        .field("clothMesh", &UIShopFace::clothMesh)
        .method("TryUnlockNext", &UIShopFace::TryUnlockNext)
        .method("SwichFaceOrDisable", &UIShopFace::SwichFaceOrDisable)
        .method("RefreshFaceData", &UIShopFace::RefreshFaceData);
}

REGISTER_COMPONENT(UIShopFace);

} // namespace game
