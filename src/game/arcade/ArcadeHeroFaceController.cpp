/*
 * Picks a cell of a texture atlas by moving the material's main texture offset, and makes it blink
 * by shifting that offset for a moment. The controller's face id is polled once a frame, and a
 * change leads to applyFace, which sets offset and scale and restarts the blink coroutine. Both
 * work on the same material offset, so a blink must be stopped before another one starts.
 */
#include "game/arcade/ArcadeHeroFaceController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/arcade/ArcadeGameController.h"

namespace game {

void ArcadeHeroFaceController::Start() {
    _face = engine::Ref<engine::MeshRenderer>(getComponent<engine::MeshRenderer>());
    _gc = ArcadeGameController::Instance;
    applyFace();
}

void ArcadeHeroFaceController::Update() {
    const ArcadeGameController* controller = _gc.get();
    if (_stopAll || controller == nullptr) {
        return;
    }
    // Negative ids fold to -1, the value applyFace stores for them; otherwise an id of -3 would
    // differ from _currFaceId every frame and be applied again each time.
    const int wanted = controller->CurrFace() < 0 ? -1 : controller->CurrFace();
    if (wanted != _currFaceId) {
        applyFace();
    }
}

void ArcadeHeroFaceController::applyFace() {
    const ArcadeGameController* controller = _gc.get();
    engine::MeshRenderer* renderer = _face.get();
    const std::shared_ptr<engine::Material> material = renderer != nullptr ? renderer->material() : nullptr;
    // _currFaceId stays unchanged here, so a wanted face that differs from it is tried again on
    // the next Update.
    if (controller == nullptr || material == nullptr) {
        return;
    }
    const int face = controller->CurrFace();
    if (face < 0) {
        // A zero scale collapses the texture to a single point.
        material->setMainTextureScale({0.0f, 0.0f});
        _currFaceId = -1;
        return;
    }
    _currFaceId = face;
    const glm::vec2 offsets[] = {_face_1, _face_2, _face_3, _face_4, _face_5, _face_6};
    // An id past the atlas keeps the cell shown now.
    if (face < 6) {
        material->setMainTextureOffset(offsets[face]);
    }
    material->setMainTextureScale({0.25f, 0.25f});
    // A blink left in its closed phase would later add its shift to the new offset: face 0 at y
    // 0.75 would end at 1.0.
    if (blink_.valid()) {
        stopRoutine(blink_);
    }
    blink_ = startRoutine(blink());
}

engine::Routine ArcadeHeroFaceController::blink() {
    while (true) {
        co_await engine::Wait{engine::Random::range(3.0f, 5.0f)};
        engine::MeshRenderer* renderer = _face.get();
        const std::shared_ptr<engine::Material> material = renderer != nullptr ? renderer->material() : nullptr;
        if (material == nullptr) {
            co_return;
        }
        // With the defaults, face 0 goes from y 0.75 to 0.5 for 0.15 s and back. The shift is
        // relative, so one routine serves whichever cell is shown.
        glm::vec2 offset = material->mainTextureOffset();
        material->setMainTextureOffset({offset.x, offset.y - _offsettMorganie});
        co_await engine::Wait{0.15f};
        offset = material->mainTextureOffset();
        material->setMainTextureOffset({offset.x, offset.y + _offsettMorganie});
    }
}

void ArcadeHeroFaceController::describe(engine::ComponentDescriptor& d) {
    d.field("_face_1", &ArcadeHeroFaceController::_face_1)
        .field("_face_2", &ArcadeHeroFaceController::_face_2)
        .field("_face_3", &ArcadeHeroFaceController::_face_3)
        .field("_face_4", &ArcadeHeroFaceController::_face_4)
        .field("_face_5", &ArcadeHeroFaceController::_face_5)
        .field("_face_6", &ArcadeHeroFaceController::_face_6)
        .field("_offsettMorganie", &ArcadeHeroFaceController::_offsettMorganie);
}

REGISTER_COMPONENT(ArcadeHeroFaceController);

} // namespace game
