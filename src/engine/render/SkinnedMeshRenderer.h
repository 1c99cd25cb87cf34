/*
 * Holds the mesh, bones and box sources of a skinned renderer. Authored values arrive through
 * describe(), code changes them through the setters, and bounds() works the world box out on each
 * call, so a moved root bone shows at once.
 */
#pragma once

#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class ComponentDescriptor;
class Transform;

// A mesh bent by bones. Bounds come from the authored local box (or the mesh's) around the root bone.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void describe(ComponentDescriptor& descriptor);

    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    [[nodiscard]] Transform* rootBone() const noexcept { return rootBone_.get(); }
    void setRootBone(Transform* bone) { rootBone_ = Ref<Transform>(bone); }
    [[nodiscard]] const std::vector<Ref<Transform>>& bones() const noexcept { return bones_; }
    void setBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    [[nodiscard]] Bounds localBounds() const;
    void setLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }

    [[nodiscard]] Bounds bounds() const override;

private:
    std::shared_ptr<Mesh> mesh_;
    Ref<Transform> rootBone_;
    std::vector<Ref<Transform>> bones_;
    // Empty until setLocalBounds(); once set it hides the authored box, and nothing in this class
    // resets it.
    std::optional<Bounds> localBounds_;
    glm::vec3 authoredCenter_{0.0f};
    glm::vec3 authoredExtents_{0.0f};
    // Tells an authored box from the zero defaults above, which would otherwise read as a box of
    // no size.
    bool hasAuthoredBounds_ = false;
};

} // namespace engine
