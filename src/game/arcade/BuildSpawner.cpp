/*
 * Loads a template by name, places a copy in the scene under a name that TemplateName can turn
 * back into the template's, and starts its building animation on request.
 */
#include "game/arcade/BuildSpawner.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"

namespace game {

engine::GameObject* BuildSpawner::Spawn(std::string_view templateName, const glm::vec3& position,
                                        const glm::quat& rotation, engine::Transform* parent) {
    const std::string path = "Arcade/" + std::string(templateName);
    const engine::Prefab* prefab = engine::Resources::load(path);
    if (prefab == nullptr) {
        engine::Log::error("content: no building template \"", path, "\"");
        return nullptr;
    }
    engine::GameObject& building = engine::instantiate(*prefab, position, rotation, parent);
    // Callers save the building under this name, so it must be set before they ask for an entry.
    building.setName(std::string(templateName) + std::string(CloneSuffix));
    return &building;
}

std::string BuildSpawner::TemplateName(std::string_view name) {
    std::string result(name);
    // The search starts over after each cut, so repeated suffixes go too: "Mill(Clone)(Clone)"
    // gives "Mill".
    for (std::size_t at = result.find(CloneSuffix); at != std::string::npos; at = result.find(CloneSuffix)) {
        result.erase(at, CloneSuffix.size());
    }
    return result;
}

void BuildSpawner::PlayBuildAnimation(engine::GameObject& building) {
    if (engine::Transform* build = building.transform().find("Build")) {
        if (auto* animator = build->gameObject().getComponent<engine::Animator>()) {
            // The animator may be disabled in the template, so it is switched on before the state
            // is played.
            animator->setEnabled(true);
            animator->play("play");
        }
    }
}

} // namespace game
