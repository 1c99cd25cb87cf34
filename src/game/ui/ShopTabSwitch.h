#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

// A tab button of a shop window: shows its page and hides the others, so a window template carries its own tab
// bar whichever screen opens it.
class ShopTabSwitch final : public engine::Component {
public:
    void Open();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> page;
    std::vector<engine::Ref<engine::GameObject>> others;
};

} // namespace game
