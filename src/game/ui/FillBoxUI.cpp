/*
 * Passes the ends of two box animations on to the win window, which holds the reaction to them.
 * The window is looked up once on waking; without it both events do nothing.
 */
#include "game/ui/FillBoxUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/ui/VictoryUI.h"

namespace game {

void FillBoxUI::Awake() {
    // Only the direct parent is asked, so the box must sit right under the object with VictoryUI.
    if (engine::Transform* parent = transform().parent()) {
        _victUI = engine::Ref<VictoryUI>(parent->gameObject().getComponent<VictoryUI>());
    }
}

void FillBoxUI::FilledAnimEnd() {
    if (VictoryUI* victory = _victUI.get()) {
        victory->FilledAnimEnd();
    }
}

void FillBoxUI::ExplosivAnimEnd() {
    if (VictoryUI* victory = _victUI.get()) {
        victory->ExplosivAnimEnd();
    }
}

void FillBoxUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("FilledAnimEnd", &FillBoxUI::FilledAnimEnd)
        .method("ExplosivAnimEnd", &FillBoxUI::ExplosivAnimEnd);
}

REGISTER_COMPONENT(FillBoxUI);

} // namespace game
