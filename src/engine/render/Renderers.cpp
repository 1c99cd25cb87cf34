/*
 * Implements the material handling and world bounds that mesh and skinned renderers share, plus
 * the mesh copy made by MeshFilter. Materials and meshes start out shared; the first call to
 * materials(), material() or mesh() swaps in clones and sets a flag, so later calls return the
 * same ones. Bounds read shared meshes without cloning: a renderer with a mesh picks a local box
 * and a matrix, and toWorld() turns them into a world box.
 */
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <limits>

namespace engine {

REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(MeshRenderer);
REGISTER_COMPONENT(SkinnedMeshRenderer);

void Renderer::describe(ComponentDescriptor& d) {
    d.field("materials", &Renderer::materials_)
        .field("shadowCastingMode", &Renderer::shadowCasting_)
        .field("receiveShadows", &Renderer::receiveShadows_);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

// Replaces the first slot only, adding it when the list is empty; clearing the flag makes the next
// materials() call clone every non-null slot again.
void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    instanced_ = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
        // Null slots stay null so indexes still line up, and a material used in two slots becomes
        // two separate clones.
        for (auto& material : materials_) {
            if (material) {
                material = material->clone();
            }
        }
        instanced_ = true;
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list.front();
}

void Renderer::setPropertyBlock(const MaterialPropertyBlock& block) {
    if (block.isEmpty()) {
        block_.reset();
    } else {
        block_ = block;
    }
}

void Renderer::getPropertyBlock(MaterialPropertyBlock& block) const {
    block = block_ ? *block_ : MaterialPropertyBlock{};
}

Bounds Renderer::bounds() const {
    return Bounds{transform().position(), glm::vec3(0.0f)};
}

Bounds Renderer::toWorld(const Bounds& local, const glm::mat4& matrix) {
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the side on one axis: 5 is binary 101, giving (+1, -1, +1).
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(matrix * glm::vec4(local.center + local.extents * sign, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

void MeshFilter::describe(ComponentDescriptor& d) {
    d.field("mesh", &MeshFilter::mesh_);
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!instanced_) {
        mesh_ = mesh_ ? mesh_->clone() : std::make_shared<Mesh>();
        instanced_ = true;
    }
    return mesh_;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = getComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) {
        return Renderer::bounds();
    }
    return toWorld(filter->sharedMesh()->bounds(), transform().localToWorldMatrix());
}

void SkinnedMeshRenderer::describe(ComponentDescriptor& d) {
    Renderer::describe(d);
    d.field("sharedMesh", &SkinnedMeshRenderer::mesh_)
        .field("rootBone", &SkinnedMeshRenderer::rootBone_)
        .field("bones", &SkinnedMeshRenderer::bones_)
        .field("boundsCenter", &SkinnedMeshRenderer::authoredCenter_)
        .field("boundsExtents", &SkinnedMeshRenderer::authoredExtents_)
        .field("hasBounds", &SkinnedMeshRenderer::hasAuthoredBounds_);
}

// The box from setLocalBounds() wins over the authored one, which wins over the mesh's; without
// any of them the result is a default Bounds.
Bounds SkinnedMeshRenderer::localBounds() const {
    if (localBounds_) {
        return *localBounds_;
    }
    if (hasAuthoredBounds_) {
        return Bounds{authoredCenter_, authoredExtents_};
    }
    return mesh_ ? mesh_->bounds() : Bounds{};
}

// The local box is taken to be in the root bone's space, or in the renderer's own when there is no
// root bone.
Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* root = rootBone_.get();
    const Transform& frame = root != nullptr ? *root : transform();
    return toWorld(localBounds(), frame.localToWorldMatrix());
}

} // namespace engine
