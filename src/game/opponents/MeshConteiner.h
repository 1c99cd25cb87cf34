#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ComponentDescriptor;
class Mesh;
} // namespace engine

namespace game {

// The body meshes, hat meshes and skin textures opponents are dressed from at random.
class MeshConteiner final : public engine::Component {
public:
    static inline engine::Ref<MeshConteiner> meshCont;

    void Awake() override;

    [[nodiscard]] const std::vector<std::shared_ptr<engine::Mesh>>& getMesh() const noexcept { return meshBandits; }

    static void describe(engine::ComponentDescriptor& descriptor);

    std::vector<std::shared_ptr<engine::Mesh>> meshBandits;
    std::vector<std::shared_ptr<engine::Mesh>> meshBanditHeads;
    std::vector<std::string> texureSkins; // texture names of the target's skins
    std::string bossSkinn;                // texture name of the boss skin
};

} // namespace game
