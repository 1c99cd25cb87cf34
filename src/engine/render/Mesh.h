#pragma once

#include "engine/FieldCodec.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh;

struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f}; // usually the source object's localToWorldMatrix
    int subMeshIndex = 0;
};

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

// Vertex data as plain arrays. Normals and uvs, when present, match the vertex count.
class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // The shared mesh of that name from the asset table ("meshes": {"name": {"vertices": [[x,y,z]...],
    // "triangles": [...], "normals", "uv"} or {"vertexCount": n}}); nullptr and a log line when missing.
    [[nodiscard]] static std::shared_ptr<Mesh> find(std::string_view name);
    [[nodiscard]] std::shared_ptr<Mesh> clone() const;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] int vertexCount() const noexcept { return static_cast<int>(vertices_.size()); }
    [[nodiscard]] const std::vector<glm::vec3>& vertices() const noexcept { return vertices_; }
    void setVertices(std::vector<glm::vec3> vertices);
    [[nodiscard]] const std::vector<glm::vec3>& normals() const noexcept { return normals_; }
    void setNormals(std::vector<glm::vec3> normals) { normals_ = std::move(normals); }
    [[nodiscard]] const std::vector<glm::vec2>& uv() const noexcept { return uv_; }
    void setUv(std::vector<glm::vec2> uv) { uv_ = std::move(uv); }
    // All sub-meshes' triangles (index triples) in order.
    [[nodiscard]] std::vector<int> triangles() const;
    // One sub-mesh; indices outside the vertex range are refused with a log line.
    void setTriangles(std::vector<int> triangles, int subMesh = 0);
    [[nodiscard]] const std::vector<int>& triangles(int subMesh) const;
    [[nodiscard]] int subMeshCount() const noexcept { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count);
    [[nodiscard]] IndexFormat indexFormat() const noexcept { return indexFormat_; }
    void setIndexFormat(IndexFormat format) noexcept { indexFormat_ = format; }

    [[nodiscard]] const Bounds& bounds() const noexcept { return bounds_; }
    void recalculateBounds();
    void recalculateNormals();
    void clear();

    // Replaces this mesh with the listed meshes transformed into one (mergeSubMeshes) or one sub-mesh each.
    // 16-bit indices reach 65,535 vertices: past that the mesh switches to 32-bit indices with a warning
    // rather than wrapping them.
    void combineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true, bool useMatrices = true);

private:
    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    Bounds bounds_;
};

// Authored as the mesh's name in the asset table; null stays empty.
template <> struct FieldCodec<std::shared_ptr<Mesh>> : PlainCopy<std::shared_ptr<Mesh>> {
    static void read(const nlohmann::json& value, std::shared_ptr<Mesh>& out, FieldReadContext& context);
};

} // namespace engine
