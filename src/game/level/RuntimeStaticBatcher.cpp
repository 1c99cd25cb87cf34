/*
 * Merges many small meshes into fewer combined ones when the level starts. Start cuts the region
 * box into a grid of cells and passes each to batchCell, which collects the sources positioned
 * there by shadow settings. Combine then groups them by material, builds the merged objects and
 * switches the source renderers off. The merged flags, shared by all cells, keep a source from
 * being taken twice. meshFilters and meshRenderers are parallel lists: entry i of both must
 * describe the same object.
 */
#include "game/level/RuntimeStaticBatcher.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/MyDebug.h"

#include <cmath>
#include <memory>

namespace game {

namespace {

// Faces count as inside, so a cell's test is closed on every side.
bool inCell(const engine::Bounds& cell, const glm::vec3& point) {
    const glm::vec3 lo = cell.min();
    const glm::vec3 hi = cell.max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

} // namespace

void RuntimeStaticBatcher::Start() {
    // Nothing to merge is no failure, so it goes only to the developer log, while the unusable
    // set-ups below give engine warnings.
    if (meshFilters.empty() || meshRenderers.empty()) {
        MyDebug::Log("RuntimeStaticBatcher: no objects in index");
        return;
    }
    if (meshFilters.size() != meshRenderers.size()) {
        engine::Log::warning("RuntimeStaticBatcher: the mesh and renderer lists differ in length; the longer one's "
                             "extra entries are left alone");
    }
    const engine::BoxCollider* box = boundsCollider.get();
    if (box == nullptr) {
        engine::Log::warning("RuntimeStaticBatcher: no region box");
        return;
    }
    // A step of zero or less never leaves the first row: refuse it instead of hanging the level.
    if (!(stepSize.x > 0.0f && stepSize.y > 0.0f && stepSize.z > 0.0f)) {
        engine::Log::warning("RuntimeStaticBatcher: stepSize must be positive on every axis; nothing merged");
        return;
    }
    // Only this object's position shifts the box; its rotation and scale play no part, so the grid
    // stays aligned with the world axes.
    const glm::vec3 centre = box->center() + transform().position();
    const glm::vec3 lo = centre - box->size() * 0.5f;
    const glm::vec3 hi = centre + box->size() * 0.5f;
    // Counted in floating point and multiplied as double, so a huge region is refused before any
    // count is converted to int or the loops begin.
    const glm::vec3 counts = glm::max(glm::ceil((hi - lo) / stepSize), glm::vec3(0.0f));
    if (static_cast<double>(counts.x) * counts.y * counts.z > static_cast<double>(kMaxCells)) {
        engine::Log::warning("RuntimeStaticBatcher: the region holds more cells than can be merged at start; nothing "
                             "merged");
        return;
    }
    // A source on a face two cells share is merged into the first of them only: merging it twice would draw
    // its triangles twice and keep a second copy of its vertices.
    std::vector<bool> merged(std::min(meshFilters.size(), meshRenderers.size()), false);
    const auto steps = [](float from, float to, float step) {
        // Rounds up so the cells cover the whole region: a width of 10 with a step of 4 gives 3
        // cells, the last ending 2 past the box. A width of 0 gives no cells.
        return static_cast<int>(std::max(0.0f, std::ceil((to - from) / step)));
    };
    const int nx = steps(lo.x, hi.x, stepSize.x);
    const int ny = steps(lo.y, hi.y, stepSize.y);
    const int nz = steps(lo.z, hi.z, stepSize.z);
    for (int ix = 0; ix < nx; ++ix) {
        for (int iy = 0; iy < ny; ++iy) {
            for (int iz = 0; iz < nz; ++iz) {
                // Computed from the index rather than by repeated addition, so rounding errors do
                // not build up: from -5 with a step of 4, index 2 starts at 3.
                const glm::vec3 start = lo + glm::vec3(ix, iy, iz) * stepSize;
                const engine::Bounds cell = engine::Bounds::fromMinMax(start, start + stepSize);
                // Cells without any sources are recorded too, because the gizmos show the whole
                // grid.
                allBounds.push_back(cell);
                batchCell(cell, merged);
            }
        }
    }
}

// A renderer has a single pair of shadow settings, so sources with different pairs cannot share
// one. Each combination gets its own pass, and a source whose mode is not in shadowCastModes stays
// as it is.
void RuntimeStaticBatcher::batchCell(const engine::Bounds& cell, std::vector<bool>& merged) {
    for (const bool receive : {true, false}) {
        for (const engine::ShadowCastingMode mode : shadowCastModes) {
            std::vector<engine::MeshFilter*> filters;
            std::vector<engine::MeshRenderer*> renderers;
            std::vector<std::size_t> taken;
            for (std::size_t i = 0; i < merged.size(); ++i) {
                engine::MeshFilter* filter = meshFilters[i].get();
                engine::MeshRenderer* renderer = meshRenderers[i].get();
                if (merged[i] || filter == nullptr || renderer == nullptr || filter->sharedMesh() == nullptr) {
                    continue;
                }
                // The object's position decides, not the extent of its mesh: a mesh that reaches
                // into the next cell still goes whole into this one.
                if (renderer->shadowCastingMode() != mode || renderer->receiveShadows() != receive ||
                    !inCell(cell, filter->transform().position())) {
                    continue;
                }
                filters.push_back(filter);
                renderers.push_back(renderer);
                taken.push_back(i);
            }
            if (filters.empty()) {
                continue;
            }
            // taken holds indices into the component's lists, while Combine numbers the filtered
            // lists from 0; the two must not be mixed.
            for (const std::size_t i : taken) {
                merged[i] = true;
            }
            // Combine does not set shadow settings, so the new renderers get those their sources
            // had in common.
            for (engine::MeshRenderer* created : Combine(filters, renderers)) {
                created->setShadowCastingMode(mode);
                created->setReceiveShadows(receive);
            }
        }
    }
}

// Returns one renderer per batch, with sources grouped by material and split by vertex count.
// Materials are compared by pointer, so two separate instances with equal contents end up in
// different groups.
std::vector<engine::MeshRenderer*> RuntimeStaticBatcher::Combine(const std::vector<engine::MeshFilter*>& filters,
                                                                 const std::vector<engine::MeshRenderer*>& renderers) {
    struct Group {
        std::shared_ptr<engine::Material> material;
        std::vector<std::size_t> entries;
    };
    std::vector<Group> groups;
    const std::size_t count = std::min(filters.size(), renderers.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (filters[i] == nullptr || renderers[i] == nullptr || filters[i]->sharedMesh() == nullptr) {
            continue;
        }
        const std::shared_ptr<engine::Material> material = renderers[i]->sharedMaterial();
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.material == material; });
        if (group == groups.end()) {
            groups.push_back({material, {}});
            group = std::prev(groups.end());
        }
        group->entries.push_back(i);
    }

    std::vector<engine::MeshRenderer*> created;
    const auto emit = [&](const std::shared_ptr<engine::Material>& material, const std::vector<std::size_t>& batch) {
        std::vector<engine::CombineInstance> parts;
        parts.reserve(batch.size());
        for (const std::size_t i : batch) {
            // The world matrix places each part's vertices, so the combined object needs no
            // transform taken from its sources.
            parts.push_back({filters[i]->sharedMesh(), filters[i]->transform().localToWorldMatrix(), 0});
            // Without this the source would be drawn as well as its merged copy. Only the renderer
            // is switched off; the object stays active.
            renderers[i]->setEnabled(false);
        }
        engine::GameObject& object = engine::GameObject::create("Renderer");
        auto mesh = std::make_shared<engine::Mesh>("Combined Mesh");
        mesh->combineMeshes(parts, true, true);
        object.addComponent<engine::MeshFilter>().setSharedMesh(std::move(mesh));
        auto& renderer = object.addComponent<engine::MeshRenderer>();
        renderer.setSharedMaterial(material);
        object.setActive(true);
        created.push_back(&renderer);
    };
    // Fills batches greedily in list order. With a limit of 100, meshes of 60, 30 and 20 vertices
    // give one batch of 90 and one of 20.
    for (const Group& group : groups) {
        std::vector<std::size_t> batch;
        long long vertices = 0;
        for (const std::size_t i : group.entries) {
            const int size = filters[i]->sharedMesh()->vertexCount();
            // The empty check keeps a mesh that exceeds the limit by itself from first emitting a
            // batch with nothing in it.
            if (!batch.empty() && vertices + size > kVertexLimit) {
                emit(group.material, batch);
                batch.clear();
                vertices = 0;
            }
            batch.push_back(i);
            vertices += size;
            // A mesh past the limit on its own is kept whole in a batch of its own (with 32-bit indices).
            if (size > kVertexLimit) {
                emit(group.material, batch);
                batch.clear();
                vertices = 0;
            }
        }
        // The loop emits only when a batch overflows or a mesh is oversized, so the last partial
        // batch is still waiting here.
        if (!batch.empty()) {
            emit(group.material, batch);
        }
    }
    return created;
}

void RuntimeStaticBatcher::OnDrawGizmos(engine::Gizmos& gizmos) {
    // Filled by Start, so nothing is drawn before it runs or when it turned the set-up down.
    for (const engine::Bounds& cell : allBounds) {
        gizmos.wireBox(cell.center, cell.size(), engine::Color::red());
    }
}

void RuntimeStaticBatcher::describe(engine::ComponentDescriptor& d) {
    d.field("boundsCollider", &RuntimeStaticBatcher::boundsCollider)
        .field("stepSize", &RuntimeStaticBatcher::stepSize)
        .field("meshFilters", &RuntimeStaticBatcher::meshFilters)
        .field("meshRenderers", &RuntimeStaticBatcher::meshRenderers);
}

REGISTER_COMPONENT(RuntimeStaticBatcher);

} // namespace game
