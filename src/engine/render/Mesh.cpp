/*
 * Loads meshes by name from the asset table and edits their geometry: bounds, normals, sub-mesh
 * triangles and the merging of several meshes into one. Loading reads the vertices first, because
 * triangle indices are checked against the vertex count and an authored bounds must replace the
 * computed one. A mesh enters the shared cache only after its entry was read without an exception.
 * There is at least one sub-mesh at all times, which lets callers use sub-mesh 0 without asking.
 */
#include "engine/render/Mesh.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/RenderState.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// With 65,535 vertices the highest index is 65,534, so the largest 16-bit value is not used as an
// index.
constexpr std::size_t kMaxUInt16Vertices = 65535;
// Bounds the memory that a single number in the asset table can claim: ten million vertices of
// three floats take about 120 MB.
constexpr long long kMaxAssetVertices = 10'000'000;

// Throws on a wrong shape instead of returning a default, so that Mesh::find rejects the whole
// entry and logs the message.
glm::vec3 readVec3(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number()) {
        throw std::invalid_argument("a vertex or normal is [x, y, z]");
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}
} // namespace

std::shared_ptr<Mesh> Mesh::find(std::string_view name) {
    if (!Engine::exists()) {
        return nullptr;
    }
    detail::RenderState& state = detail::RenderState::get();
    if (auto cached = state.meshes.find(name); cached != state.meshes.end()) {
        return cached->second;
    }
    const nlohmann::json* entry = Engine::current().assets().find("meshes", name);
    if (entry == nullptr) {
        Log::error("Mesh \"", name, "\" is not in the asset table");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(std::string(name));
    try {
        if (!entry->is_object()) {
            throw std::invalid_argument("the entry is not an object");
        }
        if (auto vertices = entry->find("vertices"); vertices != entry->end()) {
            std::vector<glm::vec3> points;
            // get_ref throws when the value is not an array, which ends in the same catch as a bad
            // vertex.
            for (const auto& v : vertices->get_ref<const nlohmann::json::array_t&>()) {
                points.push_back(readVec3(v));
            }
            mesh->setVertices(std::move(points));
        } else if (auto count = entry->find("vertexCount"); count != entry->end()) {
            // A stand-in for a mesh whose vertices only matter by number.
            if (!count->is_number_integer() || count->get<long long>() < 0 ||
                count->get<long long>() > kMaxAssetVertices) {
                throw std::invalid_argument("vertexCount must be a whole number from 0 to 10000000");
            }
            // All the points lie at the origin, so the computed bounds have no size unless the
            // entry also gives "bounds".
            mesh->setVertices(std::vector<glm::vec3>(count->get<std::size_t>(), glm::vec3(0.0f)));
        }
        if (auto normals = entry->find("normals"); normals != entry->end()) {
            std::vector<glm::vec3> list;
            for (const auto& v : normals->get_ref<const nlohmann::json::array_t&>()) {
                list.push_back(readVec3(v));
            }
            mesh->setNormals(std::move(list));
        }
        if (auto triangles = entry->find("triangles"); triangles != entry->end()) {
            // An index list that setTriangles refuses does not throw: it is logged and the mesh
            // still loads, with an empty sub-mesh 0.
            mesh->setTriangles(triangles->get<std::vector<int>>());
        }
        if (auto bounds = entry->find("bounds"); bounds != entry->end()) {
            // Has to follow setVertices, which recomputes the bounds and would overwrite the
            // authored ones. A missing "center" or "extents" makes at() throw.
            mesh->bounds_ = Bounds{readVec3(bounds->at("center")), readVec3(bounds->at("extents"))};
        }
    } catch (const std::exception& error) {
        Log::error("Mesh \"", name, "\" in the asset table is malformed: ", error.what());
        // The half-filled mesh is dropped and nothing is cached, so a later call reads the entry
        // and logs again.
        return nullptr;
    }
    state.meshes.emplace(std::string(name), mesh);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::clone() const {
    auto copy = std::make_shared<Mesh>(name_ + " Instance");
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->uv_ = uv_;
    copy->subMeshes_ = subMeshes_;
    copy->indexFormat_ = indexFormat_;
    copy->bounds_ = bounds_;
    return copy;
}

// Replaces any bounds set before. Call this ahead of setTriangles, which checks its indices
// against the vertices present at that moment.
void Mesh::setVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    recalculateBounds();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& sub : subMeshes_) {
        all.insert(all.end(), sub.begin(), sub.end());
    }
    return all;
}

// The new list is taken whole or not at all: on a refusal the sub-mesh keeps its old triangles. An
// empty list passes the checks and empties the sub-mesh.
void Mesh::setTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::error("Mesh \"", name_, "\": no sub-mesh ", subMesh);
        return;
    }
    if (triangles.size() % 3 != 0) {
        Log::error("Mesh \"", name_, "\": triangle indices must come in threes");
        return;
    }
    const int count = vertexCount();
    if (std::any_of(triangles.begin(), triangles.end(), [count](int index) { return index < 0 || index >= count; })) {
        Log::error("Mesh \"", name_, "\": a triangle index is outside the vertex range");
        return;
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
}

const std::vector<int>& Mesh::triangles(int subMesh) const {
    // Static, so the reference returned for a sub-mesh that does not exist stays valid after the
    // call.
    static const std::vector<int> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        return kNone;
    }
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::setSubMeshCount(int count) {
    // Shrinking discards the triangles of the last sub-meshes, growing adds empty ones, and a
    // count of zero or less still leaves one.
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // The corners start inverted so that the first vertex replaces both. Vertices (-1, 0, 0) and
    // (3, 2, 0) give lo (-1, 0, 0) and hi (3, 2, 0). lowest() is needed because min() of a float
    // is a small positive number.
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    normals_.assign(vertices_.size(), glm::vec3(0.0f));
    for (const auto& sub : subMeshes_) {
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const auto a = static_cast<std::size_t>(sub[i]);
            const auto b = static_cast<std::size_t>(sub[i + 1]);
            const auto c = static_cast<std::size_t>(sub[i + 2]);
            // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
            // large triangles weigh more in a shared vertex's normal. Corners (0, 0, 0), (1, 0, 0)
            // and (0, 1, 0) give (0, 0, 1).
            const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals_[a] += n;
            normals_[b] += n;
            normals_[c] += n;
        }
    }
    for (glm::vec3& n : normals_) {
        const float length = glm::length(n);
        // A vertex in no triangle, or one whose triangle normals cancel out, has a zero sum; it
        // gets straight up instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

// Keeps the name and the index format, so a mesh that was switched to 32-bit indices stays so.
void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds{};
}

void Mesh::combineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes, bool useMatrices) {
    // Everything is built in locals and moved in at the end, so this mesh may itself be among the
    // parts.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<std::vector<int>> subMeshes;
    bool allNormals = true;
    bool allUv = true;
    // Normals and uvs must match the vertex count, so a single part without them leaves the whole
    // result without them. Parts with no vertices have no say.
    for (const CombineInstance& part : parts) {
        if (part.mesh && part.mesh->vertexCount() > 0) {
            allNormals = allNormals && part.mesh->normals().size() == part.mesh->vertices().size();
            allUv = allUv && part.mesh->uv().size() == part.mesh->vertices().size();
        }
    }
    for (const CombineInstance& part : parts) {
        if (!part.mesh) {
            Log::warning("Mesh \"", name_, "\": combine skipped an empty entry");
            continue;
        }
        const Mesh& source = *part.mesh;
        // Taken before this part's vertices are appended. If four vertices are already there, the
        // part's index 2 becomes 6.
        const int base = static_cast<int>(vertices.size());
        const glm::mat4 matrix = useMatrices ? part.transform : glm::mat4(1.0f);
        // The inverse transpose keeps normals perpendicular under uneven scale: with a scale of
        // (2, 1, 1), the direction (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
        for (const glm::vec3& v : source.vertices()) {
            vertices.push_back(glm::vec3(matrix * glm::vec4(v, 1.0f)));
        }
        if (allNormals) {
            for (const glm::vec3& n : source.normals()) {
                const glm::vec3 turned = normalMatrix * n;
                const float length = glm::length(turned);
                normals.push_back(length > 0.0f ? turned / length : turned);
            }
        }
        if (allUv) {
            uv.insert(uv.end(), source.uv().begin(), source.uv().end());
        }
        // A copy, as the source must keep its own indices. All the part's vertices are added even
        // though just one sub-mesh's triangles are.
        std::vector<int> indices = source.triangles(part.subMeshIndex);
        for (int& index : indices) {
            index += base;
        }
        if (mergeSubMeshes) {
            if (subMeshes.empty()) {
                subMeshes.emplace_back();
            }
            subMeshes.front().insert(subMeshes.front().end(), indices.begin(), indices.end());
        } else {
            // Null parts were skipped above and add no sub-mesh, so after one of them the sub-mesh
            // numbers no longer match positions in the list.
            subMeshes.push_back(std::move(indices));
        }
    }
    if (subMeshes.empty()) {
        subMeshes.emplace_back();
    }
    if (vertices.size() > kMaxUInt16Vertices && indexFormat_ == IndexFormat::UInt16) {
        Log::warning("Mesh \"", name_, "\": ", vertices.size(),
                     " vertices do not fit 16-bit indices; the combined mesh uses 32-bit indices");
        indexFormat_ = IndexFormat::UInt32;
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    subMeshes_ = std::move(subMeshes);
    recalculateBounds();
}

void FieldCodec<std::shared_ptr<Mesh>>::read(const nlohmann::json& value, std::shared_ptr<Mesh>& out,
                                             FieldReadContext& context) {
    readAssetByName(value, out, context, Mesh::find, "mesh", "asset table");
}

} // namespace engine
