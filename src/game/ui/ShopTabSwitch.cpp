#include "game/ui/ShopTabSwitch.h"

#include "engine/ComponentRegistry.h"

namespace game {

void ShopTabSwitch::Open() {
    // The pages going away first: a page that leaves may give back controls the new one reads.
    for (const engine::Ref<engine::GameObject>& other : others) {
        if (engine::GameObject* live = other.get(); live != nullptr && live != page.get()) {
            live->setActive(false);
        }
    }
    if (engine::GameObject* live = page.get()) {
        live->setActive(true);
    }
}

void ShopTabSwitch::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("page", &ShopTabSwitch::page)
        .field("others", &ShopTabSwitch::others)
        .method("Open", &ShopTabSwitch::Open);
}

REGISTER_COMPONENT(ShopTabSwitch);

} // namespace game
