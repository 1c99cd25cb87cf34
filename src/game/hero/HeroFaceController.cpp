/*
 * Shows one cell of a face atlas by moving the material's texture offset, and animates the eyes by
 * shifting that offset down and back. Update compares the controller's face id with the one last
 * applied and reapplies on a change, which also restarts the blink routine. Death stops the
 * routine and leaves the eyes shut; from then on Update only watches for the hero's return, so a
 * face changed meanwhile appears at that moment.
 */
#include "game/hero/HeroFaceController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/HeroController.h"
#include "game/level/GameController.h"

namespace game {

void HeroFaceController::Start() {
    _face = engine::Ref<engine::MeshRenderer>(getComponent<engine::MeshRenderer>());
    _gc = GameController::gameController;
    if (const GameController* controller = _gc.get()) {
        if (engine::GameObject* hero = controller->hero.get()) {
            _hc = engine::Ref<HeroController>(hero->getComponent<HeroController>());
        }
    }
    // Needed even when no face is chosen: _currFaceId already starts at -1, so Update would see no
    // difference and never collapse the texture scale.
    switchFace();
}

void HeroFaceController::Update() {
    if (_stopAll) {
        // A continue brings the hero back: his eyes open and he blinks again.
        if (!heroDead()) {
            _stopAll = false;
            switchFace();
        }
        return;
    }
    if (_currFaceId != wantedFace()) {
        switchFace();
    }
    if (heroDead()) {
        _stopAll = true;
        // The routine stops before the eyes close, since a blink caught halfway would otherwise
        // open them again.
        stopAllRoutines();
        closeEyes();
    }
}

void HeroFaceController::OnDestroy() {
    stopAllRoutines();
}

int HeroFaceController::wantedFace() const {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return _currFaceId;
    }
    // Every negative id becomes -1, the value switchFace stores; a raw -2 would differ from it on
    // every frame.
    return controller->CurrFace() < 0 ? -1 : controller->CurrFace();
}

bool HeroFaceController::heroDead() const {
    const HeroController* hero = _hc.get();
    return hero != nullptr && hero->HeroDead();
}

void HeroFaceController::switchFace() {
    engine::MeshRenderer* renderer = _face.get();
    const std::shared_ptr<engine::Material> material = renderer != nullptr ? renderer->material() : nullptr;
    // Leaving before _currFaceId changes lets Update try again on later frames for a chosen face.
    if (material == nullptr || !_gc) {
        return;
    }
    const int face = _gc->CurrFace();
    if (face < 0) {
        material->setMainTextureScale({0.0f, 0.0f});
        _currFaceId = -1;
        return;
    }
    _currFaceId = face;
    const glm::vec2 cells[] = {_face_1, _face_2, _face_3, _face_4, _face_5, _face_6};
    // An id past the atlas keeps the cell shown now.
    if (face < 6) {
        openCell_ = cells[face];
    } else {
        openCell_ = material->mainTextureOffset();
    }
    material->setMainTextureOffset(openCell_);
    // A quarter of the texture each way, so one cell of a 4 by 4 atlas.
    material->setMainTextureScale({0.25f, 0.25f});
    // Ends the previous blink loop first, so that two loops never move the offset at once.
    stopAllRoutines();
    blink_ = startRoutine(blink());
}

void HeroFaceController::closeEyes() {
    if (_currFaceId >= 0) {
        setOffset({openCell_.x, openCell_.y - _offsettMorganie});
    }
}

void HeroFaceController::setOffset(const glm::vec2& offset) {
    engine::MeshRenderer* renderer = _face.get();
    if (const std::shared_ptr<engine::Material> material = renderer != nullptr ? renderer->material() : nullptr) {
        material->setMainTextureOffset(offset);
    }
}

engine::Routine HeroFaceController::blink() {
    while (true) {
        co_await engine::Wait{engine::Random::range(3.0f, 5.0f)};
        // Computed from openCell_ and not from the current offset, so repeated blinks don't drift.
        // With the default _face_1, (0, 0.75) closes to (0, 0.5) for 0.15 s.
        setOffset({openCell_.x, openCell_.y - _offsettMorganie});
        co_await engine::Wait{0.15f};
        setOffset(openCell_);
    }
}

void HeroFaceController::describe(engine::ComponentDescriptor& d) {
    d.field("_face_1", &HeroFaceController::_face_1)
        .field("_face_2", &HeroFaceController::_face_2)
        .field("_face_3", &HeroFaceController::_face_3)
        .field("_face_4", &HeroFaceController::_face_4)
        .field("_face_5", &HeroFaceController::_face_5)
        .field("_face_6", &HeroFaceController::_face_6)
        .field("_offsettMorganie", &HeroFaceController::_offsettMorganie);
}

REGISTER_COMPONENT(HeroFaceController);

} // namespace game
