#pragma once

#include "engine/Color.h"
#include "engine/EngineSystem.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace engine {

class Gizmos;

// One shape of the designers' aids: where a wave's figures stand, a barrel's blast, a batcher's cells.
struct GizmoShape {
    enum class Kind { Sphere, Line, WireBox };
    Kind kind = Kind::Sphere;
    std::string owner;    // path of the object that drew it
    glm::vec3 from{0.0f}; // sphere and box: the centre; line: the start
    glm::vec3 to{0.0f};   // line: the end
    glm::vec3 size{0.0f}; // sphere: the radius on each axis (a disk is a sphere flattened on y); box: the size
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Color color;
};

// A component that draws designers' aids. While the aids are shown, the render pass calls every enabled one on
// an active object at the end of the frame; the shapes are the render data of that frame.
class GizmoDrawer {
public:
    GizmoDrawer() = default;
    GizmoDrawer(const GizmoDrawer&) = delete;
    GizmoDrawer& operator=(const GizmoDrawer&) = delete;
    virtual void OnDrawGizmos(Gizmos& gizmos) = 0;

protected:
    ~GizmoDrawer() = default;
};

// The aids' switch and the last frame's shapes, kept with the engine (a new engine starts with them hidden). An
// editor would draw a few of them only for the selected object; here every aid draws while they are shown.
class Gizmos final : public EngineSystem {
public:
    static void setShown(bool shown);
    [[nodiscard]] static bool shown();
    [[nodiscard]] static const std::vector<GizmoShape>& lastFrame();

    void sphere(const glm::vec3& centre, float radius, const Color& color);
    void disk(const glm::vec3& centre, float radius, float thickness, const glm::quat& rotation, const Color& color);
    void line(const glm::vec3& from, const glm::vec3& to, const Color& color);
    void wireBox(const glm::vec3& centre, const glm::vec3& size, const Color& color);

    void endOfFrame() override;

private:
    [[nodiscard]] static Gizmos& get();
    GizmoShape& add(GizmoShape::Kind kind, const Color& color);

    bool shown_ = false;
    std::string owner_;
    std::vector<GizmoShape> shapes_;
};

} // namespace engine
