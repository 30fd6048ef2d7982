#include "desktop/meshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace ls {

namespace {

// Segments around the Y axis at each detail; a sphere has half as many rings pole to pole.
constexpr int kSegmentsAt[kMeshDetailCount] = {32, 24, 16, 12, 8};

int segmentsAt(MeshDetail detail) {
    return kSegmentsAt[static_cast<int>(detail)];
}

void quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t vertex(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Builders add triangles in whatever order is handy; this turns each one to face outwards,
// the way its vertex normals point.
void faceOutwards(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(facing, a.normal + b.normal + c.normal) < 0.0f) {
            std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
    }
}

MeshData box() {
    MeshData m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n = axes[axis] * side;
            glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
            glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
            glm::vec3 c = n * 0.5f;
            auto a = vertex(m, c - u - v, n);
            auto b = vertex(m, c + u - v, n);
            auto d = vertex(m, c + u + v, n);
            auto e = vertex(m, c - u + v, n);
            quad(m, a, b, d, e);
        }
    }
    return m;
}

// A lat-long sphere of radius r whose upper half is raised by `stretch` and lower half lowered
// by it: a sphere for 0, a capsule otherwise (the equator ring is doubled to make the side).
MeshData roundShape(float r, float stretch, MeshDetail detail) {
    const int segments = segmentsAt(detail), rings = segments / 2;
    MeshData m;
    std::vector<std::uint32_t> previous;
    auto ring = [&](float phi, float yOffset) {
        std::vector<std::uint32_t> ids;
        for (int s = 0; s <= segments; ++s) {
            float theta = glm::two_pi<float>() * static_cast<float>(s) / segments;
            glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta)};
            ids.push_back(vertex(m, n * r + glm::vec3(0, yOffset, 0), n));
        }
        if (!previous.empty()) {
            for (int s = 0; s < segments; ++s) {
                quad(m, previous[s], previous[s + 1], ids[s + 1], ids[s]);
            }
        }
        previous = std::move(ids);
    };
    for (int i = 0; i <= rings; ++i) {
        float phi = glm::pi<float>() * static_cast<float>(i) / rings;
        bool upper = i <= rings / 2;
        ring(phi, upper ? stretch : -stretch);
        if (stretch > 0.0f && i == rings / 2) ring(phi, -stretch);
    }
    // Degenerate triangles at the poles are harmless; drop them to keep the data clean.
    MeshData clean{std::move(m.vertices), {}};
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = clean.vertices[m.indices[i]].position;
        glm::vec3 b = clean.vertices[m.indices[i + 1]].position;
        glm::vec3 c = clean.vertices[m.indices[i + 2]].position;
        if (glm::length(glm::cross(b - a, c - a)) < 1e-7f) continue;
        clean.indices.insert(clean.indices.end(),
                             {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    return clean;
}

MeshData cylinder(MeshDetail detail) {
    const int segments = segmentsAt(detail);
    MeshData m;
    const float r = 0.5f, h = 1.0f;
    std::uint32_t top = vertex(m, {0, h, 0}, {0, 1, 0});
    std::uint32_t bottom = vertex(m, {0, -h, 0}, {0, -1, 0});
    for (int s = 0; s < segments; ++s) {
        float t0 = glm::two_pi<float>() * static_cast<float>(s) / segments;
        float t1 = glm::two_pi<float>() * static_cast<float>(s + 1) / segments;
        glm::vec3 d0{std::cos(t0), 0, std::sin(t0)}, d1{std::cos(t1), 0, std::sin(t1)};
        auto a = vertex(m, d0 * r + glm::vec3(0, h, 0), d0);
        auto b = vertex(m, d1 * r + glm::vec3(0, h, 0), d1);
        auto c = vertex(m, d1 * r - glm::vec3(0, h, 0), d1);
        auto d = vertex(m, d0 * r - glm::vec3(0, h, 0), d0);
        quad(m, a, b, c, d);
        auto ta = vertex(m, d0 * r + glm::vec3(0, h, 0), {0, 1, 0});
        auto tb = vertex(m, d1 * r + glm::vec3(0, h, 0), {0, 1, 0});
        m.indices.insert(m.indices.end(), {top, ta, tb});
        auto ba = vertex(m, d0 * r - glm::vec3(0, h, 0), {0, -1, 0});
        auto bb = vertex(m, d1 * r - glm::vec3(0, h, 0), {0, -1, 0});
        m.indices.insert(m.indices.end(), {bottom, ba, bb});
    }
    return m;
}

// A unit box whose edges and corners are rounded with radius r: each face is a grid whose lines
// bunch up where it bends, and every grid point is pushed out from the inner box by r. A face
// takes the 45 degrees of each rounded edge next to it in `bend` equal steps of angle.
MeshData roundedBox(float r, MeshDetail detail) {
    // Steps per face: three at the finest, one at the coarsest, two (as fine as 16 segments
    // round) between them.
    constexpr int kBendAt[kMeshDetailCount] = {3, 2, 2, 2, 1};
    const int bend = kBendAt[static_cast<int>(detail)];
    std::vector<float> ticks;  // from the face's edge, where it meets the next face, inwards
    for (int k = 0; k <= bend; ++k) {
        const float angle = glm::quarter_pi<float>() * static_cast<float>(bend - k) / bend;
        ticks.push_back(-0.5f + r - r * std::tan(angle));
    }
    for (int k = bend; k >= 0; --k) ticks.push_back(-ticks[static_cast<std::size_t>(k)]);
    const int n = static_cast<int>(ticks.size());
    const glm::vec3 inner(0.5f - r);
    MeshData m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 nrm = axes[axis] * side;
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = axes[(axis + 2) % 3];
            const auto first = static_cast<std::uint32_t>(m.vertices.size());
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    const glm::vec3 p = nrm * 0.5f + u * ticks[i] + v * ticks[j];
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 out = glm::length(p - core) > 1e-6f ? p - core : nrm;
                    vertex(m, core + glm::normalize(out) * r, out);
                }
            }
            for (int i = 0; i + 1 < n; ++i) {
                for (int j = 0; j + 1 < n; ++j) {
                    auto at = [&](int a, int b) {
                        return first + static_cast<std::uint32_t>(a * n + b);
                    };
                    quad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                }
            }
        }
    }
    return m;
}

// Radius 0.5 at y = -0.5 narrowing to its tip at y = 0.5, flat-shaded facets and a flat base.
MeshData cone() {
    MeshData m;
    constexpr int kSides = 16;
    const std::uint32_t base = vertex(m, {0, -0.5f, 0}, {0, -1, 0});
    for (int s = 0; s < kSides; ++s) {
        const float t0 = glm::two_pi<float>() * s / kSides;
        const float t1 = glm::two_pi<float>() * (s + 1) / kSides;
        const glm::vec3 a{0.5f * std::cos(t0), -0.5f, 0.5f * std::sin(t0)};
        const glm::vec3 b{0.5f * std::cos(t1), -0.5f, 0.5f * std::sin(t1)};
        const glm::vec3 tip{0, 0.5f, 0};
        const glm::vec3 facet = glm::cross(tip - a, b - a);
        const glm::vec3 outward = glm::dot(facet, a + b) < 0 ? -facet : facet;
        m.indices.insert(m.indices.end(),
                         {vertex(m, a, outward), vertex(m, b, outward), vertex(m, tip, outward)});
        m.indices.insert(m.indices.end(),
                         {base, vertex(m, a, {0, -1, 0}), vertex(m, b, {0, -1, 0})});
    }
    return m;
}

// A ring in the XZ plane, 1 across: tube radius 0.1 round a circle of radius 0.4.
MeshData torus(MeshDetail detail) {
    MeshData m;
    const int around = segmentsAt(detail), tube = around >= 24 ? 12 : 8;  // reaches ±y
    constexpr float kMajor = 0.4f, kMinor = 0.1f;
    for (int i = 0; i <= around; ++i) {
        const float a = glm::two_pi<float>() * i / around;
        const glm::vec3 dir{std::cos(a), 0, std::sin(a)};
        for (int j = 0; j <= tube; ++j) {
            const float b = glm::two_pi<float>() * j / tube;
            const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            vertex(m, dir * kMajor + n * kMinor, n);
        }
    }
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            auto at = [&](int a, int b) { return static_cast<std::uint32_t>(a * (tube + 1) + b); };
            quad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return m;
}

// A ramp in the unit box: full height at the back (-Z), sloping down to the front edge.
MeshData wedge() {
    MeshData m;
    const glm::vec3 lb{-0.5f, -0.5f, -0.5f}, rb{0.5f, -0.5f, -0.5f};  // back, bottom
    const glm::vec3 lt{-0.5f, 0.5f, -0.5f}, rt{0.5f, 0.5f, -0.5f};    // back, top
    const glm::vec3 lf{-0.5f, -0.5f, 0.5f}, rf{0.5f, -0.5f, 0.5f};    // front, bottom
    auto face = [&](std::initializer_list<glm::vec3> corners, glm::vec3 n) {
        std::vector<std::uint32_t> ids;
        for (const glm::vec3& c : corners) ids.push_back(vertex(m, c, n));
        if (ids.size() == 4) {
            quad(m, ids[0], ids[1], ids[2], ids[3]);
        } else {
            m.indices.insert(m.indices.end(), {ids[0], ids[1], ids[2]});
        }
    };
    face({lb, rb, rf, lf}, {0, -1, 0});
    face({lb, rb, rt, lt}, {0, 0, -1});
    face({lt, rt, rf, lf}, glm::vec3(0, 1, 1));
    face({lb, lt, lf}, {-1, 0, 0});
    face({rb, rt, rf}, {1, 0, 0});
    return m;
}

// Radius 0.5 in the XZ plane, facing +Y.
MeshData disc(MeshDetail detail) {
    const int segments = segmentsAt(detail);
    MeshData m;
    const std::uint32_t centre = vertex(m, {0, 0, 0}, {0, 1, 0});
    std::uint32_t previous = vertex(m, {0.5f, 0, 0}, {0, 1, 0});
    for (int s = 1; s <= segments; ++s) {
        const float t = glm::two_pi<float>() * s / segments;
        const std::uint32_t next =
            vertex(m, {0.5f * std::cos(t), 0, 0.5f * std::sin(t)}, {0, 1, 0});
        m.indices.insert(m.indices.end(), {centre, previous, next});
        previous = next;
    }
    return m;
}

// 1 × 1 in the XY plane, facing -Z (towards a camera that looks down +Z at it).
MeshData unitQuad() {
    MeshData m;
    const glm::vec3 n{0, 0, -1};
    quad(m, vertex(m, {-0.5f, -0.5f, 0}, n), vertex(m, {0.5f, -0.5f, 0}, n),
         vertex(m, {0.5f, 0.5f, 0}, n), vertex(m, {-0.5f, 0.5f, 0}, n));
    return m;
}

MeshData plane() {
    MeshData m;
    glm::vec3 n{0, 1, 0};
    auto a = vertex(m, {-5, 0, -5}, n);
    auto b = vertex(m, {5, 0, -5}, n);
    auto c = vertex(m, {5, 0, 5}, n);
    auto d = vertex(m, {-5, 0, 5}, n);
    quad(m, a, b, c, d);
    return m;
}

}  // namespace

MeshData buildMesh(MeshShape shape, MeshDetail detail) {
    MeshData m;
    switch (shape) {
        case MeshShape::Box:
            m = box();
            break;
        case MeshShape::Sphere:
            m = roundShape(0.5f, 0.0f, detail);
            break;
        case MeshShape::Capsule:
            m = roundShape(0.5f, 0.5f, detail);
            break;
        case MeshShape::Cylinder:
            m = cylinder(detail);
            break;
        case MeshShape::Plane:
            m = plane();
            break;
        case MeshShape::RoundedBox:
            m = roundedBox(0.15f, detail);
            break;
        case MeshShape::Cone:
            m = cone();
            break;
        case MeshShape::Torus:
            m = torus(detail);
            break;
        case MeshShape::Wedge:
            m = wedge();
            break;
        case MeshShape::Disc:
            m = disc(detail);
            break;
        case MeshShape::Quad:
            m = unitQuad();
            break;
        case MeshShape::Model:
            break;
    }
    faceOutwards(m);
    return m;
}

std::pair<glm::vec3, glm::vec3> shapeBounds(MeshShape shape) {
    glm::vec3 h(0.5f);
    switch (shape) {
        case MeshShape::Capsule:
        case MeshShape::Cylinder:
            h = {0.5f, 1.0f, 0.5f};
            break;
        case MeshShape::Plane:
            h = {5.0f, 0.0f, 5.0f};
            break;
        case MeshShape::Torus:
            h = {0.5f, 0.1f, 0.5f};
            break;
        case MeshShape::Disc:
            h = {0.5f, 0.0f, 0.5f};
            break;
        case MeshShape::Quad:
            h = {0.5f, 0.5f, 0.0f};
            break;
        default:
            break;
    }
    return {-h, h};
}

bool isClosedShape(MeshShape shape) {
    return shape != MeshShape::Plane && shape != MeshShape::Disc && shape != MeshShape::Quad &&
           shape != MeshShape::Model;
}

MeshDetail detailForRadius(float radius, float maxGap) {
    for (MeshDetail d : {MeshDetail::Coarse, MeshDetail::MediumCoarse, MeshDetail::Medium,
                         MeshDetail::MediumFine}) {
        if (radius * (1.0f - std::cos(glm::pi<float>() / segmentsAt(d))) <= maxGap) return d;
    }
    return MeshDetail::Fine;
}

float curveRadius(MeshShape shape, glm::vec3 scale) {
    const float across = std::max(scale.x, scale.z);
    switch (shape) {
        case MeshShape::Sphere:
            return 0.5f * std::max(across, scale.y);
        case MeshShape::Capsule:
        case MeshShape::Cylinder:
        case MeshShape::Torus:
        case MeshShape::Disc:
            return 0.5f * across;
        case MeshShape::RoundedBox:
            return 0.15f * std::max(across, scale.y);
        default:
            return 0.0f;  // straight edges (the cone's facets are its look)
    }
}

}  // namespace ls
