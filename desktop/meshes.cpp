#include "desktop/meshes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <utility>

namespace ls {

namespace {

constexpr int kSegments = 32;  // around the Y axis
constexpr int kRings = 16;     // pole to pole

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
MeshData roundShape(float r, float stretch) {
    MeshData m;
    std::vector<std::uint32_t> previous;
    auto ring = [&](float phi, float yOffset) {
        std::vector<std::uint32_t> ids;
        for (int s = 0; s <= kSegments; ++s) {
            float theta = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
            glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta)};
            ids.push_back(vertex(m, n * r + glm::vec3(0, yOffset, 0), n));
        }
        if (!previous.empty()) {
            for (int s = 0; s < kSegments; ++s) {
                quad(m, previous[s], previous[s + 1], ids[s + 1], ids[s]);
            }
        }
        previous = std::move(ids);
    };
    for (int i = 0; i <= kRings; ++i) {
        float phi = glm::pi<float>() * static_cast<float>(i) / kRings;
        bool upper = i <= kRings / 2;
        ring(phi, upper ? stretch : -stretch);
        if (stretch > 0.0f && i == kRings / 2) ring(phi, -stretch);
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

MeshData cylinder() {
    MeshData m;
    const float r = 0.5f, h = 1.0f;
    std::uint32_t top = vertex(m, {0, h, 0}, {0, 1, 0});
    std::uint32_t bottom = vertex(m, {0, -h, 0}, {0, -1, 0});
    for (int s = 0; s < kSegments; ++s) {
        float t0 = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
        float t1 = glm::two_pi<float>() * static_cast<float>(s + 1) / kSegments;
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

std::optional<Primitive> primitiveNamed(std::string_view name) {
    if (name == "box") return Primitive::Box;
    if (name == "sphere") return Primitive::Sphere;
    if (name == "capsule") return Primitive::Capsule;
    if (name == "cylinder") return Primitive::Cylinder;
    if (name == "plane") return Primitive::Plane;
    return std::nullopt;
}

MeshData buildMesh(Primitive shape) {
    MeshData m;
    switch (shape) {
        case Primitive::Box:
            m = box();
            break;
        case Primitive::Sphere:
            m = roundShape(0.5f, 0.0f);
            break;
        case Primitive::Capsule:
            m = roundShape(0.5f, 0.5f);
            break;
        case Primitive::Cylinder:
            m = cylinder();
            break;
        case Primitive::Plane:
            m = plane();
            break;
    }
    faceOutwards(m);
    return m;
}

}  // namespace ls
