/*
 * Answers geometric questions about world-space spheres, boxes and capsules: ray hits, swept
 * spheres, closest points, overlaps and bounds. A sweep becomes a ray against the target grown by
 * the sphere's radius, and an overlap becomes a distance compared with a radius, except between
 * two boxes, which need a separating-axis test. Directions must have unit length, because the
 * sphere and capsule equations leave out the direction's squared length. A ray that starts inside
 * a shape misses it, whereas a sphere cast that starts touching one reports a hit at distance 0.
 * No state is kept between calls.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::shapes {
namespace {

// Compared directly with a direction component in the box test, and scaled by the squared axis
// length in the capsule test.
constexpr float kParallel = 1e-8f;

// The fallback covers vectors too short to normalise, such as a hit point that coincides with the
// centre of a zero-radius sphere.
glm::vec3 safeNormal(const glm::vec3& v, const glm::vec3& fallback) noexcept {
    const float len2 = glm::dot(v, v);
    return len2 > 1e-20f ? v / std::sqrt(len2) : fallback;
}

// Ray against a box centred on the origin, in the box's own frame.
std::optional<ShapeHit> raycastLocalBox(const glm::vec3& o, const glm::vec3& d, float maxDistance,
                                        const glm::vec3& h) noexcept {
    // Slab test: each axis gives the interval of t in which the ray lies between its two faces,
    // and the box is hit where the three intervals overlap. With h = 1, o = (-3,0,0) and d =
    // (1,0,0), x gives 2 to 4 and the other axes are parallel, so the ray enters at 2 with normal
    // -x.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    glm::vec3 normal{0.0f};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either stays between them, so the axis sets no
        // limit, or can never enter. Skipping it also avoids dividing by zero.
        if (std::abs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i])
                return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv;
        float t2 = (h[i] - o[i]) * inv;
        float sign = -1.0f; // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // The latest entry decides the hit face. The comparison is strict, so a ray entering
        // exactly through an edge keeps the normal of the lower axis.
        if (t1 > tEnter) {
            tEnter = t1;
            normal = glm::vec3{0.0f};
            normal[i] = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit)
            return std::nullopt;
    }
    // A start exactly on a face, heading in, has tEnter = 0 and still counts as a hit.
    if (tEnter < 0.0f || tEnter > maxDistance)
        return std::nullopt; // behind, too far, or started inside
    return ShapeHit{tEnter, o + d * tEnter, normal};
}

// Segment-segment closest points; returns the squared distance.
float segmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2) noexcept {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    constexpr float eps = 1e-12f;
    // Both segments are points, so their separation is the answer; the branches below divide by a
    // or e and need at least one real length.
    if (a <= eps && e <= eps) {
        return glm::dot(r, r);
    }
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom is zero for parallel segments, where many pairs are equally close, so s = 0 is
            // picked and t follows from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // t is the best point on the second segment for the chosen s. If it falls off an end,
            // it is clamped and s is solved again for that end, since the earlier s belonged to
            // the unclamped t. For (0,0,0)-(2,0,0) against (3,1,0)-(3,5,0), s clamps from 1.5 to
            // 1, t from -0.25 to 0, and s stays 1, giving a squared distance of 2.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// h holds half extents around the origin. A point inside the box clamps to itself and gives 0.
float pointAabbDistance2(const glm::vec3& p, const glm::vec3& h) noexcept {
    const glm::vec3 q = glm::clamp(p, -h, h);
    const glm::vec3 diff = p - q;
    return glm::dot(diff, diff);
}

// The distance from a point moving along a segment to a convex box is convex in the segment
// parameter, so a golden-section search finds the minimum without the case analysis.
float segmentBoxDistance2(const glm::vec3& a, const glm::vec3& b, const BoxShape& box) noexcept {
    const glm::quat inv = glm::conjugate(box.rotation);
    // Moving the segment into the box's frame lets the distance be a plain clamp; rotation and
    // translation do not change lengths.
    const glm::vec3 la = inv * (a - box.center);
    const glm::vec3 lb = inv * (b - box.center);
    const glm::vec3 d = lb - la;
    const auto f = [&](float t) { return pointAabbDistance2(la + d * t, box.halfExtents); };
    constexpr float g = 0.618034f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - g * (hi - lo);
    float x2 = lo + g * (hi - lo);
    float f1 = f(x1);
    float f2 = f(x2);
    // Each pass keeps 0.618 of the interval and reuses one of the two samples, which works because
    // g * g = 1 - g. Forty passes shrink it to about 4e-9 of the segment. A sample of 0 already
    // touches the box and cannot be beaten, so the search stops there.
    for (int i = 0; i < 40 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The samples lie strictly between the ends at the start, so both ends are measured here in
    // case the minimum sits on one of them.
    return std::min({f1, f2, f(0.0f), f(1.0f)});
}

// Separating-axis test: two boxes are apart exactly when their projections are disjoint on one of
// 15 axes, namely three face normals of each box and the nine cross products of their edges. The
// comparisons are strict, so touching boxes overlap.
bool boxesOverlap(const BoxShape& a, const BoxShape& b) noexcept {
    const glm::mat3 ra = glm::mat3_cast(a.rotation);
    const glm::mat3 rb = glm::mat3_cast(b.rotation);
    // R[i][j] = dot(a axis i, b axis j); the epsilon keeps near-parallel edges from false separations.
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const glm::vec3 tw = b.center - a.center;
    // The offset between centres is expressed in a's axes, so every projection below needs only t,
    // r and the half extents.
    const glm::vec3 t{glm::dot(tw, ra[0]), glm::dot(tw, ra[1]), glm::dot(tw, ra[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    // Face normals of a. For unrotated boxes with half extents 1 and centres 2.5 apart on x, 2.5
    // exceeds about 2, so they are separate.
    for (int i = 0; i < 3; ++i) {
        const float rb2 = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb2)
            return false;
    }
    // Face normals of b: t is projected onto each through column j of r.
    for (int j = 0; j < 3; ++j) {
        const float ra2 = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra2 + eb[j])
            return false;
    }
    // Edge against edge, with axis i of a crossed with axis j of b. The axis is not normalised,
    // which is harmless because both sides of the comparison scale by the same length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra2 = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb2 = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra2 + rb2)
                return false;
        }
    }
    return true;
}

// Catches a sphere that already touches the shape before it moves. There is no entry face to take
// a normal from, so the reverse of the travel direction stands in. If the centre is inside the
// shape, the point is the centre itself.
std::optional<ShapeHit> startOverlap(const WorldShape& s, const glm::vec3& origin, float radius,
                                     const glm::vec3& dir) noexcept {
    const glm::vec3 q = closestPoint(s, origin);
    const glm::vec3 diff = origin - q;
    if (glm::dot(diff, diff) > radius * radius)
        return std::nullopt;
    return ShapeHit{0.0f, q, -dir};
}

// A tie keeps the earlier candidate, so the order in which callers offer hits matters: sweepBox
// offers faces before edges, and a face normal wins at equal distance.
std::optional<ShapeHit> nearer(std::optional<ShapeHit> best, const std::optional<ShapeHit>& candidate) noexcept {
    if (candidate && (!best || candidate->distance < best->distance))
        return candidate;
    return best;
}

// A sphere swept against a box is a ray against the box grown by the radius: three boxes each grown
// along one axis, and a capsule around each of the twelve edges (their caps round the corners).
std::optional<ShapeHit> sweepBox(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                                 const BoxShape& box) noexcept {
    // The parts overlap one another, and a ray starting inside one would miss that part.
    // sphereCast therefore runs startOverlap first, which leaves only origins outside the whole
    // rounded box.
    const glm::quat inv = glm::conjugate(box.rotation);
    const glm::vec3 o = inv * (origin - box.center);
    const glm::vec3 d = inv * dir;
    const glm::vec3& h = box.halfExtents;
    std::optional<ShapeHit> best;
    for (int k = 0; k < 3; ++k) {
        glm::vec3 grown = h;
        grown[k] += radius;
        best = nearer(best, raycastLocalBox(o, d, maxDistance, grown));
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        // The two bits of corner choose the signs on the u and v axes, giving the four edges
        // parallel to this axis; three axes make twelve.
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 a{0.0f};
            a[u] = (corner & 1) ? h[u] : -h[u];
            a[v] = (corner & 2) ? h[v] : -h[v];
            glm::vec3 b = a;
            a[axis] = -h[axis];
            b[axis] = h[axis];
            best = nearer(best, raycast(o, d, maxDistance, CapsuleShape{a, b, radius}));
        }
    }
    if (!best)
        return std::nullopt;
    const glm::vec3 n = box.rotation * best->normal;
    // The point found so far is in box space and on the grown surface, so it is rebuilt: the
    // sphere's centre at impact, then back along the normal by the radius. Half extent 1, radius
    // 0.5 and a start at x = -5 heading +x give distance 3.5, centre -1.5 and contact point -1.
    const glm::vec3 centre = origin + dir * best->distance;
    return ShapeHit{best->distance, centre - n * radius, n};
}

} // namespace

std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                const SphereShape& s) noexcept {
    const glm::vec3 m = origin - s.center;
    // Solves t*t + 2*b*t + c = 0, where b is negative when heading towards the centre and c is
    // negative when starting inside. With the centre 5 ahead and radius 1, b = -5, c = 24 and disc
    // = 1, so t = 4.
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c < 0.0f || b > 0.0f)
        return std::nullopt; // inside, or outside and heading away
    const float disc = b * b - c;
    if (disc < 0.0f)
        return std::nullopt;
    // The smaller root is the entry point. The clamp absorbs rounding that could put a start on
    // the surface slightly behind the origin.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance)
        return std::nullopt;
    const glm::vec3 p = origin + dir * t;
    return ShapeHit{t, p, safeNormal(p - s.center, -dir)};
}

std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                const BoxShape& b) noexcept {
    const glm::quat inv = glm::conjugate(b.rotation);
    // The local t is also the world distance, because the rotation keeps the direction's length;
    // only the point and normal have to be brought back to world space.
    auto hit = raycastLocalBox(inv * (origin - b.center), inv * dir, maxDistance, b.halfExtents);
    if (!hit)
        return std::nullopt;
    hit->point = origin + dir * hit->distance;
    hit->normal = b.rotation * hit->normal;
    return hit;
}

std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                const CapsuleShape& c) noexcept {
    const float r2 = c.radius * c.radius;
    {
        const glm::vec3 q = closestPointOnSegment(c.a, c.b, origin);
        const glm::vec3 diff = origin - q;
        // This must come before the partial tests: from inside the capsule, a ray along the axis
        // could still hit the near side of an end sphere and report a surface that is not on the
        // outside.
        if (glm::dot(diff, diff) < r2)
            return std::nullopt;
    }
    std::optional<ShapeHit> best;
    const glm::vec3 ba = c.b - c.a;
    const glm::vec3 oa = origin - c.a;
    const float baba = glm::dot(ba, ba);
    const float bard = glm::dot(ba, dir);
    const float baoa = glm::dot(ba, oa);
    const float rdoa = glm::dot(dir, oa);
    const float oaoa = glm::dot(oa, oa);
    const float qa = baba - bard * bard;
    // qa is the squared axis length times the squared sine of the angle between ray and axis. A
    // ray along the axis can enter only through a cap, and a zero-length capsule is just its end
    // spheres, so both skip the side.
    if (baba > 0.0f && qa > kParallel * baba) {
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - r2 * baba;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            // Entry into the infinite cylinder around the axis. For an axis from (0,-1,0) to
            // (0,1,0), radius 0.5 and a ray from (-3,0.5,0) along +x, qa = 4, qb = -12 and qc =
            // 35, so t = (12 - 2) / 4 = 2.5.
            const float t = (-qb - std::sqrt(disc)) / qa;
            // Position along the axis, scaled by its squared length: 0 is at a and baba at b.
            // Outside that range the hit belongs to a cap, not the side.
            const float y = baoa + t * bard;
            if (t >= 0.0f && t <= maxDistance && y >= 0.0f && y <= baba) {
                const glm::vec3 p = origin + dir * t;
                best = ShapeHit{t, p, safeNormal(p - (c.a + ba * (y / baba)), -dir)};
            }
        }
    }
    best = nearer(best, raycast(origin, dir, maxDistance, SphereShape{c.a, c.radius}));
    best = nearer(best, raycast(origin, dir, maxDistance, SphereShape{c.b, c.radius}));
    return best;
}

std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                const WorldShape& s) noexcept {
    switch (s.kind) {
    case ShapeKind::Sphere:
        return raycast(origin, dir, maxDistance, s.sphere);
    case ShapeKind::Box:
        return raycast(origin, dir, maxDistance, s.box);
    case ShapeKind::Capsule:
        return raycast(origin, dir, maxDistance, s.capsule);
    }
    return std::nullopt;
}

std::optional<ShapeHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                                   const WorldShape& s) noexcept {
    if (auto hit = startOverlap(s, origin, radius, dir))
        return hit;
    std::optional<ShapeHit> hit;
    switch (s.kind) {
    case ShapeKind::Sphere:
        // The ray now follows the moving sphere's centre, so the distance is how far the sphere
        // travels before contact.
        hit = raycast(origin, dir, maxDistance, SphereShape{s.sphere.center, s.sphere.radius + radius});
        break;
    case ShapeKind::Capsule:
        hit = raycast(origin, dir, maxDistance, CapsuleShape{s.capsule.a, s.capsule.b, s.capsule.radius + radius});
        break;
    case ShapeKind::Box:
        // Returns directly because sweepBox has already moved its point onto the box; the
        // adjustment below would move it a second time.
        return sweepBox(origin, radius, dir, maxDistance, s.box);
    }
    if (hit)
        hit->point -= hit->normal * radius;
    return hit;
}

glm::vec3 closestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) noexcept {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A zero-length segment has no direction to project onto, and dividing by its length would
    // give NaN.
    if (len2 <= 0.0f)
        return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Treats shapes as solid: a point inside is returned unchanged. overlapsSphere and startOverlap
// depend on this, since it makes the distance 0 for a centre inside the shape.
glm::vec3 closestPoint(const WorldShape& s, const glm::vec3& p) noexcept {
    const auto onRoundSurface = [&p](const glm::vec3& core, float radius) {
        const glm::vec3 diff = p - core;
        const float len2 = glm::dot(diff, diff);
        if (len2 <= radius * radius)
            return p;
        // Past the check above len2 is greater than zero, so the division is defined.
        return core + diff * (radius / std::sqrt(len2));
    };
    switch (s.kind) {
    case ShapeKind::Sphere:
        return onRoundSurface(s.sphere.center, s.sphere.radius);
    case ShapeKind::Capsule:
        return onRoundSurface(closestPointOnSegment(s.capsule.a, s.capsule.b, p), s.capsule.radius);
    case ShapeKind::Box: {
        const glm::vec3 local = glm::conjugate(s.box.rotation) * (p - s.box.center);
        return s.box.center + s.box.rotation * glm::clamp(local, -s.box.halfExtents, s.box.halfExtents);
    }
    }
    return p;
}

bool overlapsSphere(const WorldShape& s, const glm::vec3& center, float radius) noexcept {
    const glm::vec3 diff = closestPoint(s, center) - center;
    return glm::dot(diff, diff) <= radius * radius;
}

bool overlaps(const WorldShape& a, const WorldShape& b) noexcept {
    // The order of the cases matters: once spheres are handled only capsules and boxes remain, and
    // once the capsule pair is handled a remaining capsule must face a box. Touching counts as
    // overlapping throughout.
    if (a.kind == ShapeKind::Sphere)
        return overlapsSphere(b, a.sphere.center, a.sphere.radius);
    if (b.kind == ShapeKind::Sphere)
        return overlapsSphere(a, b.sphere.center, b.sphere.radius);
    if (a.kind == ShapeKind::Capsule && b.kind == ShapeKind::Capsule) {
        const float r = a.capsule.radius + b.capsule.radius;
        // A capsule is every point within its radius of its axis, so two of them meet when the
        // axes are no further apart than the sum of the radii.
        return segmentSegmentDistance2(a.capsule.a, a.capsule.b, b.capsule.a, b.capsule.b) <= r * r;
    }
    if (a.kind == ShapeKind::Capsule)
        return segmentBoxDistance2(a.capsule.a, a.capsule.b, b.box) <= a.capsule.radius * a.capsule.radius;
    if (b.kind == ShapeKind::Capsule)
        return segmentBoxDistance2(b.capsule.a, b.capsule.b, a.box) <= b.capsule.radius * b.capsule.radius;
    return boxesOverlap(a.box, b.box);
}

Bounds bounds(const WorldShape& s) noexcept {
    switch (s.kind) {
    case ShapeKind::Sphere:
        return Bounds{s.sphere.center, glm::vec3{s.sphere.radius}};
    case ShapeKind::Capsule: {
        const glm::vec3 r{s.capsule.radius};
        return Bounds::fromMinMax(glm::min(s.capsule.a, s.capsule.b) - r, glm::max(s.capsule.a, s.capsule.b) + r);
    }
    case ShapeKind::Box: {
        const glm::mat3 m = glm::mat3_cast(s.box.rotation);
        const glm::vec3& h = s.box.halfExtents;
        glm::vec3 e{0.0f};
        for (int col = 0; col < 3; ++col)
            e += glm::abs(m[col]) * h[col];
        return Bounds{s.box.center, e};
    }
    }
    return Bounds{};
}

bool rayHitsBounds(const glm::vec3& origin, const glm::vec3& invDir, float maxDistance, const Bounds& box) noexcept {
    return rayHitsBox(origin, invDir, maxDistance, box.min(), box.max());
}

} // namespace engine::shapes
