#include "game/ui/UIShopFace.h"
#include "game/ui/FaceTabView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/GameController.h"
#include "game/save/Save.h"

#include <string>

namespace game {
namespace {

constexpr int kPreviewLayer = 14;
constexpr int kFaceCount = static_cast<int>(Save::FaceCount);

int ownedFaces(const GameController& controller) {
    int count = 0;
    for (const bool owned : controller.OpenSkinFace()) {
        count += owned ? 1 : 0;
    }
    return count;
}

engine::GameObject* firstStandingChild(const engine::GameObject& holder) {
    for (engine::Transform* child : holder.transform().children()) {
        if (!child->gameObject().isDestroyPending()) {
            return &child->gameObject();
        }
    }
    return nullptr;
}

void replaceFirstChild(const engine::GameObject& holder, const engine::Prefab* model) {
    if (model == nullptr) {
        return;
    }
    engine::GameObject* old = firstStandingChild(holder);
    engine::instantiate(*model, &holder.transform()).setLayer(kPreviewLayer);
    if (old != nullptr) {
        engine::destroy(*old);
    }
}

} // namespace

void UIShopFace::Awake() {
    _gc = GameController::gameController;
    const auto child = [this](const char* name) {
        engine::Transform* found = transform().find(name);
        return found != nullptr ? engine::Ref<engine::GameObject>(found->gameObject())
                                : engine::Ref<engine::GameObject>();
    };
    _attempt = child("Attention_unlock");
    _lockBtn = child("Button_lock");
    _unlockBtn = child("Button_unlock_random");
}

void UIShopFace::OnEnable() {
    RefreshFaceData();
    if (engine::Transform* parent = transform().parent()) {
        if (engine::Transform* mark = parent->find("Attention_face")) {
            mark->gameObject().setActive(false);
        }
    }
    redrawPreview();
}

bool UIShopFace::CanBay() {
    const GameController* controller = GameController::gameController.get();
    if (controller == nullptr) {
        return false;
    }
    const int owned = ownedFaces(*controller);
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
        FaceTabView::drawUnlock(_unlockBtn.get(), _attempt.get(), _lockBtn.get(), std::nullopt, false);
        return;
    }
    _currCostNext = kCosts[static_cast<std::size_t>(_faceIdOpen)];
    FaceTabView::drawUnlock(_unlockBtn.get(), _attempt.get(), _lockBtn.get(), _currCostNext,
                            controller->Money() >= _currCostNext);
}

void UIShopFace::TryUnlockNext() {
    GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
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
    const int skin = controller->CurrSkinPers();
    const bool skinKnown = skin >= 0 && skin < static_cast<int>(controller->allHeroHadMaterial.size());
    if (const engine::GameObject* holder = hatConteyner.get(); holder != nullptr && skinKnown) {
        replaceFirstChild(*holder, controller->allHeroHadMaterial[static_cast<std::size_t>(skin)].get());
    }
    if (engine::SkinnedMeshRenderer* cloth = clothMesh.get()) {
        const std::vector<std::shared_ptr<engine::Material>>& materials = cloth->materials();
        if (materials.size() > 1 && materials[1] && skin >= 0 &&
            skin < static_cast<int>(controller->allHeroCloathText.size())) {
            materials[1]->setTexture(
                "_MainTex", engine::Texture::find(controller->allHeroCloathText[static_cast<std::size_t>(skin)]));
        }
    }
    const RiflesTemplates* table = RiflesTemplates::Instance.get();
    const HeroRifles* row = table != nullptr ? table->GetRifle(controller->CurrSkinRiffle()) : nullptr;
    if (const engine::GameObject* holder = riffleConteyner.get(); holder != nullptr && row != nullptr) {
        replaceFirstChild(*holder, row->weaponPrefab.empty() ? nullptr : row->weaponPrefab.get());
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
