/*
 * Checks ray casts, sphere casts, overlap tests and bounds against shapes placed so that each
 * expected number can be worked out by hand. Four shared shapes around the origin serve most of
 * the tests, and larger tables pair a named case with its expected result. A loop then runs each
 * case through the query and puts the case name into the failure text. Many cases sit in pairs
 * just inside and just outside a limit, so changing a shape's size or position means working out
 * its expected values again.
 */
#include "engine/physics/ShapeQueries.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::BoxShape;
using engine::CapsuleShape;
using engine::SphereShape;
using engine::WorldShape;
namespace shapes = engine::shapes;

constexpr float kEps = 1e-4f;

const glm::vec3 X{1, 0, 0};
const glm::vec3 Y{0, 1, 0};
const glm::vec3 Z{0, 0, 1};

glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Y);
}

// Compares each axis separately within an absolute tolerance, so a failure shows which component
// is off and for which case.
void expectVec(const glm::vec3& expected, const glm::vec3& actual, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, kEps) << what;
    EXPECT_NEAR(expected.y, actual.y, kEps) << what;
    EXPECT_NEAR(expected.z, actual.z, kEps) << what;
}

struct RayCase {
    std::string name;
    WorldShape shape;
    glm::vec3 origin;
    glm::vec3 dir;
    float maxDistance;
    bool hits;
    // Cases that expect a miss leave out the distance and normal. A zero normal also marks a hit
    // whose direction is not checked.
    float distance = 0;
    glm::vec3 normal{0};
};

// The shared shapes are built in order of definition, and turnedBox calls yaw, which reads Y, so Y
// has to stay defined above them. The quaternion {1, 0, 0, 0} has w first and means no rotation.
// The capsule's radius extends its segment at both ends, so it spans y from -1.5 to 1.5.
const WorldShape unitSphere = WorldShape::of(SphereShape{{0, 0, 0}, 1.0f});
const WorldShape cube = WorldShape::of(BoxShape{{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}});
const WorldShape turnedBox = WorldShape::of(BoxShape{{0, 0, 0}, yaw(45.0f), {1, 1, 1}});
const WorldShape standingCapsule = WorldShape::of(CapsuleShape{{0, -1, 0}, {0, 1, 0}, 0.5f});

TEST(ShapeRaycast, TableOfCases) {
    // A half-size of 1 turned by 45 degrees puts an edge at x = -1.414, so a ray from x = -5 meets
    // it after about 3.586.
    const float diag = std::sqrt(2.0f); // corner of the turned box along x
    // Touching counts as a hit, and so does reaching the surface exactly at the maximum distance.
    // A ray that starts inside a shape reports nothing, while one that starts on the surface
    // heading in hits at distance 0. For the off-axis cap, y = 1.3 lies 0.3 above the cap centre,
    // so the surface is sqrt(0.25 - 0.09) = 0.4 out from the axis: distance 4.6 and normal (-0.4,
    // 0.3) / 0.5 = (-0.8, 0.6).
    const std::vector<RayCase> cases = {
        {"sphere head-on", unitSphere, {-5, 0, 0}, X, 10, true, 4, -X},
        {"sphere from above", unitSphere, {0, 3, 0}, -Y, 10, true, 2, Y},
        {"sphere grazing tangent", unitSphere, {-5, 1, 0}, X, 10, true, 5, Y},
        {"sphere just past tangent", unitSphere, {-5, 1.001f, 0}, X, 10, false},
        {"sphere out of reach", unitSphere, {-5, 0, 0}, X, 3.99f, false},
        {"sphere exactly at reach", unitSphere, {-5, 0, 0}, X, 4, true, 4, -X},
        {"sphere behind the ray", unitSphere, {5, 0, 0}, X, 10, false},
        {"sphere start inside", unitSphere, {0.5f, 0, 0}, X, 10, false},
        {"sphere start on surface heading in", unitSphere, {-1, 0, 0}, X, 10, true, 0, -X},
        {"box face", cube, {0, 0, -5}, Z, 10, true, 4, -Z},
        {"box from below", cube, {0.5f, -4, 0.5f}, Y, 10, true, 3, -Y},
        {"box grazing along a face", cube, {-5, 1, 0}, X, 10, true, 4, -X},
        {"box just past a face", cube, {-5, 1.001f, 0}, X, 10, false},
        {"box start inside", cube, {0, 0, 0}, Z, 10, false},
        {"box behind the ray", cube, {0, 0, 5}, Z, 10, false},
        {"turned box meets its edge", turnedBox, {-5, 0, 0}, X, 10, true, 5 - diag, glm::vec3{0}},
        {"turned box misses beyond its corner", turnedBox, {-5, 0, 1.5f}, X, 10, false},
        {"capsule side", standingCapsule, {-5, 0, 0}, X, 10, true, 4.5f, -X},
        {"capsule top cap", standingCapsule, {0, 5, 0}, -Y, 10, true, 3.5f, Y},
        {"capsule bottom cap", standingCapsule, {0, -5, 0}, Y, 10, true, 3.5f, -Y},
        {"capsule cap off-axis", standingCapsule, {-5, 1.3f, 0}, X, 10, true, 5 - 0.4f, glm::vec3{-0.8f, 0.6f, 0}},
        {"capsule grazing the side", standingCapsule, {-5, 0, 0.5f}, X, 10, true, 5, Z},
        {"capsule just past the side", standingCapsule, {-5, 0, 0.501f}, X, 10, false},
        {"capsule start inside", standingCapsule, {0, 0.9f, 0}, X, 10, false},
        {"capsule above the top", standingCapsule, {-5, 1.6f, 0}, X, 10, false},
    };
    for (const RayCase& c : cases) {
        const auto hit = shapes::raycast(c.origin, c.dir, c.maxDistance, c.shape);
        // A wrong hit or miss ends the test here, because the lines below read the hit's fields.
        ASSERT_EQ(c.hits, hit.has_value()) << c.name;
        if (!hit)
            continue;
        EXPECT_NEAR(c.distance, hit->distance, kEps) << c.name;
        // The expected point is derived from the expected distance, which works because every
        // direction in the table has length 1.
        expectVec(c.origin + c.dir * c.distance, hit->point, c.name + " point");
        // A ray that meets the turned box exactly on its edge could report either neighbouring
        // face, so that case checks just the normal's length.
        if (c.normal != glm::vec3{0})
            expectVec(c.normal, hit->normal, c.name + " normal");
        EXPECT_NEAR(1.0f, glm::length(hit->normal), kEps) << c.name;
    }
}

TEST(ShapeRaycast, TurnedBoxNormalFollowsItsFace) {
    // Moving the ray to z = -0.3 takes it off the edge and onto a single face. That face's normal
    // has x and z parts of equal size, sqrt(0.5) or about 0.707, and taking the absolute value of
    // z leaves its sign open.
    const auto hit = shapes::raycast(glm::vec3{-5, 0, -0.3f}, X, 10.0f, turnedBox);
    ASSERT_TRUE(hit);
    // The face hit is one of the two turned faces that look towards -x.
    EXPECT_NEAR(-std::sqrt(0.5f), hit->normal.x, kEps);
    EXPECT_NEAR(std::sqrt(0.5f), std::abs(hit->normal.z), kEps);
}

// The distance is how far the sphere's centre travels before contact, and the point lies on the
// shape that was hit, not at the sphere's centre.
TEST(ShapeSphereCast, SweepsStopWhereTheSurfacesTouch) {
    struct Case {
        std::string name;
        WorldShape shape;
        glm::vec3 origin;
        glm::vec3 dir;
        float radius;
        bool hits;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;
    };
    // In the side-swipe the radii add up to 1.5 and the centre passes 1.2 above the middle, so
    // contact comes sqrt(2.25 - 1.44) = 0.9 before it, at distance 4.1. For the box corner the
    // centre is 0.2 off in both y and z, giving 4 - sqrt(0.25 - 0.08), about 3.588. At 0.4 off in
    // both, the squared offset 0.32 exceeds 0.25 and the sphere passes, although it would reach
    // either face alone.
    const std::vector<Case> cases = {
        {"sphere", unitSphere, {-5, 0, 0}, X, 0.5f, true, 3.5f, {-1, 0, 0}, -X},
        {"sphere side-swipe",
         unitSphere,
         {-5, 1.2f, 0},
         X,
         0.5f,
         true,
         5 - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f),
         glm::vec3{-0.6f, 0.8f, 0},
         glm::vec3{-0.6f, 0.8f, 0}},
        {"sphere wide miss", unitSphere, {-5, 1.6f, 0}, X, 0.5f, false, 0, {}, {}},
        {"box face", cube, {0, 0, -5}, Z, 0.25f, true, 3.75f, {0, 0, -1}, -Z},
        {"box edge",
         cube,
         {-5, 1.2f, 0},
         X,
         0.5f,
         true,
         4 - std::sqrt(0.25f - 0.04f),
         {-1, 1, 0},
         glm::normalize(glm::vec3{-std::sqrt(0.25f - 0.04f), 0.2f, 0})},
        {"box corner", cube, {-5, 1.2f, 1.2f}, X, 0.5f, true, 4 - std::sqrt(0.25f - 0.08f), {-1, 1, 1}, {}},
        {"box misses past the corner", cube, {-5, 1.4f, 1.4f}, X, 0.5f, false, 0, {}, {}},
        {"capsule", standingCapsule, {-5, 0, 0}, X, 0.5f, true, 4, {-0.5f, 0, 0}, -X},
        {"capsule from above", standingCapsule, {0, 5, 0}, -Y, 0.5f, true, 3, {0, 1.5f, 0}, Y},
    };
    for (const Case& c : cases) {
        const auto hit = shapes::sphereCast(c.origin, c.radius, c.dir, 10.0f, c.shape);
        ASSERT_EQ(c.hits, hit.has_value()) << c.name;
        if (!hit)
            continue;
        EXPECT_NEAR(c.distance, hit->distance, kEps) << c.name;
        expectVec(c.point, hit->point, c.name + " point");
        if (c.normal != glm::vec3{0})
            expectVec(c.normal, hit->normal, c.name + " normal");
    }
}

// Unlike a ray cast, a sweep that begins in contact still reports a hit. The distance has to be
// exactly zero, so it is compared without a tolerance.
TEST(ShapeSphereCast, StartingInOverlapHitsAtZeroFacingBack) {
    // The centre sits 0.8 from the cube's face, the swept sphere reaches 1: already touching.
    const auto hit = shapes::sphereCast(glm::vec3{0, 0, -1.8f}, 1.0f, Z, 10.0f, cube);
    ASSERT_TRUE(hit);
    EXPECT_EQ(0.0f, hit->distance);
    expectVec(-Z, hit->normal, "normal");
    expectVec({0, 0, -1}, hit->point, "closest point on the cube");

    // Centre inside the shape: the point is the centre itself.
    const auto inside = shapes::sphereCast(glm::vec3{0, 0.2f, 0}, 0.1f, X, 10.0f, standingCapsule);
    ASSERT_TRUE(inside);
    EXPECT_EQ(0.0f, inside->distance);
    expectVec({0, 0.2f, 0}, inside->point, "centre inside");
}

TEST(ShapeOverlap, SphereAgainstEachShape) {
    EXPECT_TRUE(shapes::overlapsSphere(unitSphere, {1.5f, 0, 0}, 0.5f)) << "touching counts";
    EXPECT_FALSE(shapes::overlapsSphere(unitSphere, {1.51f, 0, 0}, 0.5f));
    // The nearest point is the edge at (1, 1), which is sqrt(0.09 + 0.09) = 0.424 away. A radius
    // of 0.43 reaches it and 0.42 does not, though both exceed the 0.3 gap along each axis.
    EXPECT_TRUE(shapes::overlapsSphere(cube, {1.3f, 1.3f, 0}, 0.43f));
    EXPECT_FALSE(shapes::overlapsSphere(cube, {1.3f, 1.3f, 0}, 0.42f)) << "the corner is farther than the faces";
    EXPECT_TRUE(shapes::overlapsSphere(cube, {0, 0, 0}, 0.01f)) << "inside the box";
    EXPECT_TRUE(shapes::overlapsSphere(turnedBox, {1.4f, 0, 0}, 0.1f)) << "the turned corner reaches x=1.414";
    EXPECT_FALSE(shapes::overlapsSphere(turnedBox, {1.6f, 0, 0}, 0.1f));
    EXPECT_TRUE(shapes::overlapsSphere(standingCapsule, {0, 1.9f, 0}, 0.5f));
    // The nearest point of the segment is its top end (0, 1, 0), sqrt(0.64 + 0.64) = 1.13 away,
    // more than the combined radii of 0.8.
    EXPECT_FALSE(shapes::overlapsSphere(standingCapsule, {0.8f, 1.8f, 0}, 0.3f));
}

TEST(ShapeOverlap, ShapePairs) {
    const auto box = [](glm::vec3 c, glm::quat q, glm::vec3 h) { return WorldShape::of(BoxShape{c, q, h}); };
    const auto capsule = [](glm::vec3 a, glm::vec3 b, float r) { return WorldShape::of(CapsuleShape{a, b, r}); };
    struct Case {
        std::string name;
        WorldShape a;
        WorldShape b;
        bool overlap;
    };
    const glm::quat none{1, 0, 0, 0};
    // A box turned by 45 degrees reaches 1.414 along x: centred at 2.3 its edge is at 0.886,
    // inside the cube, and at 2.5 it is at 1.086, outside. In the edge-on pairs the lower box's
    // top edge runs along z at y = 1.414 and the upper one's bottom edge runs along x, at 1.486 or
    // 1.386. Face normals alone would not separate the first of these pairs. The capsule end near
    // the corner is 0.2 away on each axis but 0.346 in a straight line, beyond its radius of 0.3.
    const std::vector<Case> cases = {
        {"boxes apart", cube, box({2.1f, 0, 0}, none, {1, 1, 1}), false},
        {"boxes touching", cube, box({2, 0, 0}, none, {1, 1, 1}), true},
        {"turned box corner reaches in", cube, box({2.3f, 0, 0}, yaw(45), {1, 1, 1}), true},
        {"turned box corner stays out", cube, box({2.5f, 0, 0}, yaw(45), {1, 1, 1}), false},
        {"edge-on boxes separated only by a cross axis",
         box({0, 0, 0}, glm::angleAxis(glm::radians(45.0f), Z), {1, 1, 1}),
         box({0, 2.9f, 0}, glm::angleAxis(glm::radians(45.0f), X), {1, 1, 1}), false},
        {"edge-on boxes meeting at their edges", box({0, 0, 0}, glm::angleAxis(glm::radians(45.0f), Z), {1, 1, 1}),
         box({0, 2.8f, 0}, glm::angleAxis(glm::radians(45.0f), X), {1, 1, 1}), true},
        {"capsules crossing", standingCapsule, capsule({-2, 0, 0.9f}, {2, 0, 0.9f}, 0.5f), true},
        {"capsules parallel apart", standingCapsule, capsule({1.01f, -1, 0}, {1.01f, 1, 0}, 0.5f), false},
        {"capsule lying on the box", cube, capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.5f), true},
        {"capsule above the box", cube, capsule({-3, 1.6f, 0}, {3, 1.6f, 0}, 0.5f), false},
        {"capsule pointing at a corner", cube, capsule({3, 3, 3}, {1.2f, 1.2f, 1.2f}, 0.3f), false},
        {"capsule through the box", capsule({0, -5, 0}, {0, 5, 0}, 0.1f), cube, true},
        {"sphere and capsule", unitSphere, standingCapsule, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlap, shapes::overlaps(c.a, c.b)) << c.name;
        // The answer must not depend on argument order, so each mixed pair also runs with its
        // shapes exchanged.
        EXPECT_EQ(c.overlap, shapes::overlaps(c.b, c.a)) << c.name << " (swapped)";
    }
}

// Extents are half sizes. A turn about y widens the box to 1.414 in x and z but leaves y at 1, and
// the capsule's half height is 1 plus its radius of 0.5.
TEST(ShapeBounds, CoverTurnedAndRoundShapes) {
    const engine::Bounds b = shapes::bounds(turnedBox);
    expectVec({std::sqrt(2.0f), 1, std::sqrt(2.0f)}, b.extents, "turned box");
    const engine::Bounds c = shapes::bounds(standingCapsule);
    expectVec({0.5f, 1.5f, 0.5f}, c.extents, "capsule");

    const glm::vec3 dir = glm::normalize(glm::vec3{1, 0.2f, 0});
    // The bounds test takes the reciprocal of the direction, and the zero z component becomes
    // infinity here. This ray needs 4.5 / 0.981, about 4.59, to reach x = -0.5, so a length of 4
    // falls short.
    const glm::vec3 inv = 1.0f / dir;
    EXPECT_TRUE(shapes::rayHitsBounds({-5, 0, 0}, inv, 10.0f, c));
    EXPECT_FALSE(shapes::rayHitsBounds({-5, 0, 0}, inv, 4.0f, c)) << "too short to arrive";
    const glm::vec3 straight{1, 0, 0};
    // At y = 1.5 the origin lies exactly on the top plane. Multiplying that zero offset by the
    // infinite reciprocal gives NaN, and the query still has to count the ray as a hit.
    const glm::vec3 invStraight{1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    EXPECT_TRUE(shapes::rayHitsBounds({-5, 1.5f, 0}, invStraight, 10.0f, c)) << "grazing the top";
    EXPECT_FALSE(shapes::rayHitsBounds({-5, 1.6f, 0}, invStraight, 10.0f, c));
    (void)straight;
}

} // namespace
