/*
 * Gathers debug shapes from the components that implement GizmoDrawer, once per frame and only
 * while shown. The end-of-frame pass sets the owner path, calls the drawer, and the drawing
 * methods append shapes stamped with that path. The list then stays readable through lastFrame()
 * until the next pass replaces it or hiding empties it.
 */
#include "engine/render/Gizmos.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <memory>

namespace engine {

namespace {

std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent()) {
        // Walks up to the root, putting each parent in front, as in "Root/Arm/Hand".
        path = parent->gameObject().name() + "/" + path;
    }
    return path;
}

// lastFrame() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<GizmoShape> kNone;

} // namespace

// Creates the system on first use, whereas shown() and lastFrame() only look it up and so never
// add it to the engine.
Gizmos& Gizmos::get() {
    Engine& engine = Engine::current();
    if (Gizmos* gizmos = engine.system<Gizmos>()) {
        return *gizmos;
    }
    return engine.addSystem(std::make_unique<Gizmos>());
}

void Gizmos::setShown(bool shown) {
    Gizmos& gizmos = get();
    gizmos.shown_ = shown;
    if (!shown) {
        // While hidden the pass returns early, so without this the last shapes would linger in
        // lastFrame().
        gizmos.shapes_.clear();
    }
}

bool Gizmos::shown() {
    const Gizmos* gizmos = Engine::current().system<Gizmos>();
    return gizmos != nullptr && gizmos->shown_;
}

const std::vector<GizmoShape>& Gizmos::lastFrame() {
    const Gizmos* gizmos = Engine::current().system<Gizmos>();
    return gizmos != nullptr ? gizmos->shapes_ : kNone;
}

GizmoShape& Gizmos::add(GizmoShape::Kind kind, const Color& color) {
    // The reference holds only until the next shape is added, since growth can move the vector's
    // elements; the callers fill it in at once.
    GizmoShape& shape = shapes_.emplace_back();
    shape.kind = kind;
    shape.owner = owner_;
    shape.color = color;
    return shape;
}

void Gizmos::sphere(const glm::vec3& centre, float radius, const Color& color) {
    GizmoShape& shape = add(GizmoShape::Kind::Sphere, color);
    shape.from = centre;
    shape.size = glm::vec3(radius);
}

void Gizmos::disk(const glm::vec3& centre, float radius, float thickness, const glm::quat& rotation,
                  const Color& color) {
    GizmoShape& shape = add(GizmoShape::Kind::Sphere, color);
    shape.from = centre;
    // A disk is a sphere flattened along its local y: radius 2 and thickness 0.1 give size (2,
    // 0.2, 2).
    shape.size = glm::vec3(radius, radius * thickness, radius);
    shape.rotation = rotation;
}

void Gizmos::line(const glm::vec3& from, const glm::vec3& to, const Color& color) {
    GizmoShape& shape = add(GizmoShape::Kind::Line, color);
    shape.from = from;
    shape.to = to;
}

void Gizmos::wireBox(const glm::vec3& centre, const glm::vec3& size, const Color& color) {
    GizmoShape& shape = add(GizmoShape::Kind::WireBox, color);
    shape.from = centre;
    shape.size = size;
}

void Gizmos::endOfFrame() {
    if (!shown_) {
        return;
    }
    shapes_.clear();
    // Destroys wait for the end of the frame, so every object gathered here lives through the pass.
    for (GameObject* object : Engine::current().allObjects()) {
        if (!object->activeInHierarchy()) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (auto* drawer = dynamic_cast<GizmoDrawer*>(component.get()); drawer != nullptr && component->enabled()) {
                // Set before the call because add() copies it into each shape the drawer makes.
                owner_ = pathOf(*object);
                drawer->OnDrawGizmos(*this);
            }
        }
    }
    // Keeps a shape added outside the pass from carrying the last drawer's path.
    owner_.clear();
}

} // namespace engine
