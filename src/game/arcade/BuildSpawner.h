#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

// Puts arcade buildings into the scene from their templates under "Arcade/". A spawned building is named after its
// template with the clone suffix, the key its saved entry keeps.
class BuildSpawner {
public:
    static constexpr std::string_view CloneSuffix = "(Clone)";

    // nullptr (with a log line naming the template) when the template is missing or broken.
    static engine::GameObject* Spawn(std::string_view templateName, const glm::vec3& position,
                                     const glm::quat& rotation, engine::Transform* parent);
    // The name without the clone suffix.
    [[nodiscard]] static std::string TemplateName(std::string_view name);
    // Plays the state "play" of the animator on the child "Build", when there is one.
    static void PlayBuildAnimation(engine::GameObject& building);
};

} // namespace game
