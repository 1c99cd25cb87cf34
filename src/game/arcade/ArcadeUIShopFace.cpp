#include "game/arcade/ArcadeUIShopFace.h"
#include "game/ui/FaceTabView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/ui/ShopPreview.h"

#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kFaceCount = static_cast<int>(ArcadeUIShopFace::kCosts.size());

template <class T> const T* at(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

} // namespace

int ArcadeUIShopFace::OwnedFaces(const ArcadeGameController& controller) {
    // Only the faces on sale count: a record that knows more ids than the price table must not read past it.
    const std::optional<std::vector<bool>>& owned = controller.SaveMainGame().openSkinFace;
    int count = 0;
    for (int id = 0; owned && id < kFaceCount && static_cast<std::size_t>(id) < owned->size(); ++id) {
        count += (*owned)[static_cast<std::size_t>(id)] ? 1 : 0;
    }
    return count;
}

void ArcadeUIShopFace::Awake() {
    _gc = ArcadeGameController::Instance;
    const auto child = [this](const char* name) {
        engine::Transform* found = transform().find(name);
        return found != nullptr ? engine::Ref<engine::GameObject>(found->gameObject())
                                : engine::Ref<engine::GameObject>();
    };
    _attempt = child("Attention_unlock");
    _lockBtn = child("Button_lock");
    _unlockBtn = child("Button_unlock_random");
}

void ArcadeUIShopFace::OnEnable() {
    RefreshFaceData();
    if (engine::Transform* parent = transform().parent()) {
        if (engine::Transform* mark = parent->find("Attention_face")) {
            mark->gameObject().setActive(false);
        }
    }
    redrawPreview();
}

bool ArcadeUIShopFace::CanBay() {
    const ArcadeGameController* controller = ArcadeGameController::Instance.get();
    if (controller == nullptr) {
        return false;
    }
    const int owned = OwnedFaces(*controller);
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
        FaceTabView::drawUnlock(_unlockBtn.get(), _attempt.get(), _lockBtn.get(), std::nullopt, false);
        return;
    }
    _currCostNext = kCosts[static_cast<std::size_t>(_faceIdOpen)];
    FaceTabView::drawUnlock(_unlockBtn.get(), _attempt.get(), _lockBtn.get(), _currCostNext,
                            controller->GetResurse(ResursTypeEnum::mainMoney) >= _currCostNext);
}

void ArcadeUIShopFace::TryUnlockNext() {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    RefreshFaceData();
    // With every face owned there is no next face to sell: nothing is spent.
    if (_faceIdOpen >= kFaceCount || controller->GetResurse(ResursTypeEnum::mainMoney) < _currCostNext) {
        return;
    }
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
    controller->SwichFace(val == controller->CurrFace() ? -1 : val);
    RefreshFaceData();
}

void ArcadeUIShopFace::redrawPreview() {
    const ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const int skin = controller->CurrSkinPers();
    if (const engine::PrefabRef* hat = at(controller->allHeroHadMaterial, skin)) {
        shop_preview::replaceFirstChild(hatConteyner.get(), hat->empty() ? nullptr : hat->get(), false);
    }
    if (const std::string* cloth = at(controller->allHeroCloathText, skin)) {
        shop_preview::dressCloth(clothMesh.get(), *cloth);
    }
    if (const engine::PrefabRef* rifle = at(controller->allHeroRiffle, controller->CurrSkinRiffle())) {
        shop_preview::replaceFirstChild(riffleConteyner.get(), rifle->empty() ? nullptr : rifle->get(), false);
    }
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
