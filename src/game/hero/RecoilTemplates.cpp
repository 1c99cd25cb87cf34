/*
 * Publishes the scene's recoil table through Instance and answers lookups by scanning its rows in
 * order.
 */
#include "game/hero/RecoilTemplates.h"

#include "engine/ComponentRegistry.h"
#include "game/hero/ShakeType.h"

namespace game {

void RecoilTemplates::Awake() {
    Instance = engine::Ref<RecoilTemplates>(this);
}

const RecoilTemplate* RecoilTemplates::GetTemplateByType(RecoilType type) const noexcept {
    // Rows are tied to a kind by text, not by number or position, so reordering them matters only
    // between rows with the same name.
    const std::string_view wanted = recoilTypeName(type);
    for (const RecoilTemplate& row : Templates) {
        if (templateNameMatches(row.name, wanted)) {
            return &row;
        }
    }
    return nullptr;
}

void RecoilTemplates::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("Templates", &RecoilTemplates::Templates);
}

REGISTER_COMPONENT(RecoilTemplates);

} // namespace game
