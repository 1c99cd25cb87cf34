#pragma once

#include "engine/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class ComponentDescriptor;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What draws an object, as data: its materials, a property block and shadow settings. Disabled renderers draw
// nothing (enabled() is the component's flag).
class Renderer : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& sharedMaterials() const noexcept { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The renderer's own copies: the first call replaces each shared material by a clone.
    [[nodiscard]] std::shared_ptr<Material> material();
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> materials) { setSharedMaterials(std::move(materials)); }

    void setPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the renderer's block into block (an empty block when none was set).
    void getPropertyBlock(MaterialPropertyBlock& block) const;
    [[nodiscard]] bool hasPropertyBlock() const noexcept { return block_.has_value(); }

    [[nodiscard]] ShadowCastingMode shadowCastingMode() const noexcept { return shadowCasting_; }
    void setShadowCastingMode(ShadowCastingMode mode) noexcept { shadowCasting_ = mode; }
    [[nodiscard]] bool receiveShadows() const noexcept { return receiveShadows_; }
    void setReceiveShadows(bool receive) noexcept { receiveShadows_ = receive; }

    // World-space box around what the renderer draws (the object's position when it has no mesh).
    [[nodiscard]] virtual Bounds bounds() const;

protected:
    Renderer() = default;
    // A mesh's local box carried into world space by a transform's matrix.
    [[nodiscard]] static Bounds toWorld(const Bounds& local, const glm::mat4& matrix);

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    std::optional<MaterialPropertyBlock> block_;
    ShadowCastingMode shadowCasting_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
};

} // namespace engine
