#include "game/ui/BirdCompliteUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "game/ui/VictoryUI.h"

namespace game {

void BirdCompliteUI::Awake() {
    // The bundle windows sit in the win window, wherever the layout nests the bird.
    _victUI = engine::Ref<VictoryUI>(gameObject().getComponentInParent<VictoryUI>());
}

void BirdCompliteUI::birComplite() {
    if (VictoryUI* victory = _victUI.get()) {
        victory->hideFillBox();
    }
}

void BirdCompliteUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("birComplite", &BirdCompliteUI::birComplite);
}

REGISTER_COMPONENT(BirdCompliteUI);

} // namespace game
