#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {
class BoxCollider;
class ComponentDescriptor;
class MeshFilter;
class MeshRenderer;
} // namespace engine

namespace game {

// Merges a level's static meshes into fewer draws when the scene starts: the region of its box is cut into cells,
// and in each cell the listed meshes that share a material and shadow settings become one mesh (or several, each
// under the 16-bit vertex limit). The sources are disabled; the merged objects stay in the scene.
class RuntimeStaticBatcher final : public engine::Component, public engine::GizmoDrawer {
public:
    // The most vertices a merged mesh may hold: 16-bit indices.
    static constexpr int kVertexLimit = 65534;
    // A region cut finer than this is refused rather than looping for minutes.
    static constexpr long long kMaxCells = 100000;

    void Start() override;

    // Merges one group (entry i of both lists belongs to one object); the new renderers in creation order.
    std::vector<engine::MeshRenderer*> Combine(const std::vector<engine::MeshFilter*>& filters,
                                               const std::vector<engine::MeshRenderer*>& renderers);

    [[nodiscard]] const std::vector<engine::Bounds>& cells() const noexcept { return allBounds; }
    // Every cell it cut, a red wire box.
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::BoxCollider> boundsCollider;
    glm::vec3 stepSize{10.0f};
    std::vector<engine::Ref<engine::MeshFilter>> meshFilters;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;

private:
    void batchCell(const engine::Bounds& cell, std::vector<bool>& merged);

    std::vector<engine::Bounds> allBounds;
    static constexpr std::array<engine::ShadowCastingMode, 4> shadowCastModes = {
        engine::ShadowCastingMode::On, engine::ShadowCastingMode::Off, engine::ShadowCastingMode::ShadowsOnly,
        engine::ShadowCastingMode::TwoSided};
};

} // namespace game
