#pragma once

#include "engine/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class ComponentDescriptor;

// Holds the mesh a MeshRenderer draws.
class MeshFilter final : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const noexcept { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        instanced_ = false;
    }
    // The filter's own copy, made on first use, so edits do not reach other users of the shared mesh.
    [[nodiscard]] std::shared_ptr<Mesh> mesh();
    void setMesh(std::shared_ptr<Mesh> mesh) { setSharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool instanced_ = false;
};

} // namespace engine
