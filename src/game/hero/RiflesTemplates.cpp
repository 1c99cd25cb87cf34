/*
 * Publishes the scene's rifle table through Instance and hands out rows by index.
 */
#include "game/hero/RiflesTemplates.h"

#include "engine/ComponentRegistry.h"

namespace game {

void RiflesTemplates::Awake() {
    Instance = engine::Ref<RiflesTemplates>(this);
}

const HeroRifles* RiflesTemplates::GetRifle(int id) const noexcept {
    // With 18 rows, 17 gives the last one, while 18 and -1 give nullptr. A returned pointer goes
    // stale once the rows are replaced.
    if (id < 0 || static_cast<std::size_t>(id) >= heroRifles.size()) {
        return nullptr;
    }
    return &heroRifles[static_cast<std::size_t>(id)];
}

void RiflesTemplates::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("heroRifles", &RiflesTemplates::heroRifles);
}

REGISTER_COMPONENT(RiflesTemplates);

} // namespace game
