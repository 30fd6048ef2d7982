/*
 * Turns a glTF file into drawable parts, each with its geometry, base colour and node-to-model
 * matrix. readModel checks the path, lets the glTF library parse through callbacks that read only
 * inside the content folder, then walks the node hierarchy with an explicit stack, multiplying
 * matrices on the way down. For the triangle primitives it meets, PartReader checks accessors
 * against the loaded buffers and copies positions, indices and normals; normals are computed where
 * a primitive has none. Bounds come last, once each kept part is known to have vertices. A problem
 * in the data ends the load with its reason.
 */
#include "platform/data/model.h"

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ls {

namespace fs = std::filesystem;

namespace {

// Both paths are resolved before they are compared, component by component, and the file is inside
// when the whole root is a prefix of it. With root /game/content, the path
// /game/content/../save.glb becomes /game/save.glb and differs at the second component, as does
// /game/content2/a.glb, which a plain text comparison would let through.
bool inside(const fs::path& root, const fs::path& file) {
    const fs::path r = fs::weakly_canonical(root);
    const fs::path f = fs::weakly_canonical(file);
    auto [rootEnd, fileAt] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return rootEnd == r.end();
}

// File access for the glTF reader: only files under the content folder (its buffers included),
// so a model cannot make the game read anything else.
struct ContentFiles {
    // The callbacks receive this struct as their untyped user pointer, so it must live until
    // loading ends.
    fs::path root;
};

bool fileExists(const std::string& file, void*) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);  // reading it is what is refused outside the folder
}

std::string expandPath(const std::string& file, void*) {
    return file;  // no home directories or variables: names are relative to the model
}

bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                   void* user) {
    // Checked here as well as in readModel, because a .gltf can name further buffer files that
    // readModel never sees.
    if (!inside(static_cast<ContentFiles*>(user)->root, file)) {
        if (err != nullptr) *err += "refers to " + file + ", outside the content folder\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (err != nullptr) *err += "cannot read " + file + "\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err != nullptr) *err += "models are only read\n";
    return false;
}

// Textures are not drawn: their images are not even decoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Reports success, so that a model with textures still loads.
    return true;
}

glm::mat4 localMatrix(const tinygltf::Node& node) {
    // A full matrix takes precedence over separate translation, rotation and scale. glTF and glm
    // both store matrices column by column, so the sixteen numbers copy straight across.
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    // Builds translation times rotation times scale, so a point is scaled first and moved last:
    // with scale 2 and translation (5, 0, 0), x = 1 becomes 2 and then 7. A property the node
    // lacks leaves the matrix as it is.
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(
            m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4) {  // x, y, z, w
        // The constructor takes w first, while the file puts it last.
        const glm::quat q(
            static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
            static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        m *= glm::mat4_cast(q);
    }
    if (node.scale.size() == 3)
        m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Copies typed data out of a parsed file. Failures return false with the reason in the caller's
// string, and the caller adds which mesh it was. It keeps a reference, so the parsed model must
// outlive it.
class PartReader {
public:
    explicit PartReader(const tinygltf::Model& gltf) : gltf_(gltf) {}

    // The bytes of element i of an accessor; empty when the accessor does not fit its buffer.
    bool view(int accessorIndex, int elementSize, const unsigned char*& base, std::size_t& stride,
              std::size_t& count, std::string& error) const {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(gltf_.accessors.size()))
            return fail(error, fmt::format("accessor {} does not exist", accessorIndex));
        const tinygltf::Accessor& a = gltf_.accessors[accessorIndex];
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf_.bufferViews.size()))
            return fail(error, fmt::format("accessor {} has no buffer view", accessorIndex));
        const tinygltf::BufferView& v = gltf_.bufferViews[a.bufferView];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(gltf_.buffers.size()))
            return fail(error, fmt::format("buffer view {} has no buffer", a.bufferView));
        const auto& data = gltf_.buffers[v.buffer].data;
        // A stride of zero means tightly packed elements, so the step is the size of one element.
        stride = v.byteStride != 0 ? v.byteStride : static_cast<std::size_t>(elementSize);
        count = a.count;
        const std::size_t start = v.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a whole stride: three 12-byte elements 16
        // bytes apart end at 2 * 16 + 12 = 44, not 48. An empty accessor is handled apart because
        // count - 1 would wrap around.
        const std::size_t end =
            count == 0 ? start
                       : start + (count - 1) * stride + static_cast<std::size_t>(elementSize);
        // The range has to fit the view and also the bytes really loaded, since the view's length
        // is only what the file claims.
        if (end > v.byteOffset + v.byteLength || end > data.size())
            return fail(error,
                        fmt::format("accessor {} reads past the end of its buffer", accessorIndex));
        base = data.data() + start;
        return true;
    }

    bool vec3s(int accessorIndex, std::vector<glm::vec3>& out, std::string& error) const {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(gltf_.accessors.size()))
            return fail(error, fmt::format("accessor {} does not exist", accessorIndex));
        const tinygltf::Accessor& a = gltf_.accessors[accessorIndex];
        // The view method looks at sizes alone, so the element type must be settled before 12
        // bytes are taken for three floats.
        if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
            return fail(error, fmt::format("accessor {} is not of float triples", accessorIndex));
        const unsigned char* base = nullptr;
        std::size_t stride = 0, count = 0;
        if (!view(accessorIndex, 12, base, stride, count, error)) return false;
        out.resize(count);
        // Goes element by element because positions may be interleaved with other attributes, and
        // by memcpy because the source bytes need not be aligned for floats.
        for (std::size_t i = 0; i < count; ++i) std::memcpy(&out[i], base + i * stride, 12);
        return true;
    }

    bool indices(int accessorIndex, std::size_t vertexCount, std::vector<std::uint32_t>& out,
                 std::string& error) const {
        if (accessorIndex < 0) {  // not indexed: the vertices in order
            out.resize(vertexCount);
            for (std::size_t i = 0; i < vertexCount; ++i) out[i] = static_cast<std::uint32_t>(i);
            return true;
        }
        if (accessorIndex >= static_cast<int>(gltf_.accessors.size()))
            return fail(error, fmt::format("accessor {} does not exist", accessorIndex));
        const tinygltf::Accessor& a = gltf_.accessors[accessorIndex];
        int size = 0;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                size = 1;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                size = 2;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                size = 4;
                break;
            default:
                return fail(error, fmt::format("accessor {} is no index list", accessorIndex));
        }
        const unsigned char* base = nullptr;
        std::size_t stride = 0, count = 0;
        if (!view(accessorIndex, size, base, stride, count, error)) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Starts at zero because an index of one or two bytes fills only the low part.
            std::uint32_t v = 0;
            std::memcpy(&v, base + i * stride, static_cast<std::size_t>(size));  // little-endian
            // normalsOf subscripts the positions with these values unchecked, so a bad one must
            // stop here. It also follows that a part with any index has at least one position.
            if (v >= vertexCount)
                return fail(error, fmt::format("index {} of accessor {} is past the last vertex", i,
                                               accessorIndex));
            out[i] = v;
        }
        if (count % 3 != 0)
            return fail(error,
                        fmt::format("accessor {} does not hold whole triangles", accessorIndex));
        return true;
    }

    glm::vec4 baseColor(int materialIndex) const {
        // A primitive without a material has a negative index and gets white, the neutral colour.
        if (materialIndex < 0 || materialIndex >= static_cast<int>(gltf_.materials.size()))
            return glm::vec4(1.0f);
        const auto& f = gltf_.materials[materialIndex].pbrMetallicRoughness.baseColorFactor;
        if (f.size() != 4) return glm::vec4(1.0f);
        return glm::clamp(glm::vec4(f[0], f[1], f[2], f[3]), 0.0f, 1.0f);
    }

private:
    static bool fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }
    const tinygltf::Model& gltf_;
};

// Smooth normals from the triangles, for parts that bring none.
std::vector<glm::vec3> normalsOf(const ModelPart& part) {
    // Adds each triangle's cross product to its three corners. Its length is twice the triangle's
    // area, so large triangles weigh more in the blend. Corners (0, 0, 0), (1, 0, 0) and (0, 1, 0)
    // give (0, 0, 1), so counter-clockwise triangles face the viewer.
    std::vector<glm::vec3> n(part.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        const glm::vec3 face = glm::cross(part.positions[b] - part.positions[a],
                                          part.positions[c] - part.positions[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    // A vertex that no triangle uses, or whose faces cancel out, has a zero sum; normalizing that
    // would give NaN, so it points up instead.
    for (glm::vec3& v : n) v = glm::length(v) > 0 ? glm::normalize(v) : glm::vec3(0, 1, 0);
    return n;
}

}  // namespace

bool isModelFileName(std::string_view name) {
    auto endsWith = [&](std::string_view s) {
        // The name must be longer than the ending, so ".glb" alone is no model name. Case counts:
        // "chair.GLB" does not match.
        return name.size() > s.size() && name.substr(name.size() - s.size()) == s;
    };
    return endsWith(".gltf") || endsWith(".glb");
}

Result<std::shared_ptr<const Model>> readModel(const fs::path& contentRoot,
                                               const std::string& name) {
    using R = Result<std::shared_ptr<const Model>>;
    const fs::path file = contentRoot / name;
    std::error_code ec;
    // An absolute name is refused even if it points into the folder, since joining it to
    // contentRoot would discard the root.
    if (fs::path(name).is_absolute() || !inside(contentRoot, file))
        return R::failure("a model file must be inside the content folder");
    if (!fs::is_regular_file(file, ec)) return R::failure("there is no such file");

    ContentFiles files{contentRoot};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&skipImage, nullptr);
    loader.SetFsCallbacks({&fileExists, &expandPath, &readWholeFile, &refuseWrite, &files});
    tinygltf::Model gltf;
    std::string err, warn;
    const bool binary = file.extension() == ".glb";
    const bool read = binary ? loader.LoadBinaryFromFile(&gltf, &err, &warn, file.string())
                             : loader.LoadASCIIFromFile(&gltf, &err, &warn, file.string());
    // Messages from the callbacks end in a newline, which is trimmed so that the reason reads as
    // one line.
    if (!read) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        return R::failure(err.empty() ? "not a glTF 2.0 file" : err);
    }

    auto model = std::make_shared<Model>();
    model->name = name;
    const PartReader reader(gltf);
    std::string error;
    std::vector<int> stack;  // nodes still to visit, with their parents' matrices alongside
    std::vector<glm::mat4> parents;
    std::vector<int> roots;
    // A default scene that is unset or out of range falls back to the first scene.
    if (!gltf.scenes.empty()) {
        const int s =
            gltf.defaultScene >= 0 && gltf.defaultScene < static_cast<int>(gltf.scenes.size())
                ? gltf.defaultScene
                : 0;
        roots = gltf.scenes[s].nodes;
    } else {
        for (int i = 0; i < static_cast<int>(gltf.nodes.size()); ++i) roots.push_back(i);
    }
    for (int r : roots) {
        stack.push_back(r);
        parents.push_back(glm::mat4(1.0f));
    }
    std::size_t visited = 0;
    while (!stack.empty()) {
        const int index = stack.back();
        // Copied, not referenced: the entry is popped just below, and pushing children may move
        // the vector's storage. Both stacks are pushed and popped together, so their tops belong
        // to the same node.
        const glm::mat4 parent = parents.back();
        stack.pop_back();
        parents.pop_back();
        if (index < 0 || index >= static_cast<int>(gltf.nodes.size()))
            return R::failure(fmt::format("node {} does not exist", index));
        // Nothing else stops a node that lists its own ancestor as a child. The limit leaves room
        // for nodes reached more than once: with 10 nodes, the 57th visit fails.
        if (++visited > gltf.nodes.size() * 4 + 16) return R::failure("its node hierarchy loops");
        const tinygltf::Node& node = gltf.nodes[index];
        const glm::mat4 world = parent * localMatrix(node);
        // Children are queued before the mesh is looked at, so a node that only groups others
        // still passes its matrix on.
        for (int child : node.children) {
            stack.push_back(child);
            parents.push_back(world);
        }
        if (node.mesh < 0) continue;
        if (node.mesh >= static_cast<int>(gltf.meshes.size()))
            return R::failure(
                fmt::format("node {} names mesh {}, which does not exist", index, node.mesh));
        for (const tinygltf::Primitive& prim : gltf.meshes[node.mesh].primitives) {
            // The library leaves the mode at -1 when the file gives none, and glTF's default is
            // triangles. Points, lines, strips and fans are passed over without an error.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            auto position = prim.attributes.find("POSITION");
            if (position == prim.attributes.end()) continue;
            ModelPart part;
            part.transform = world;
            part.baseColor = reader.baseColor(prim.material);
            // Positions come first because the indices are checked against their number.
            if (!reader.vec3s(position->second, part.positions, error) ||
                !reader.indices(prim.indices, part.positions.size(), part.indices, error))
                return R::failure(fmt::format("mesh {}: {}", node.mesh, error));
            auto normal = prim.attributes.find("NORMAL");
            if (normal != prim.attributes.end()) {
                if (!reader.vec3s(normal->second, part.normals, error))
                    return R::failure(fmt::format("mesh {}: {}", node.mesh, error));
                // Positions and normals share one index list, so they must pair up one to one.
                if (part.normals.size() != part.positions.size())
                    return R::failure(
                        fmt::format("mesh {}: normals and positions differ in number", node.mesh));
            } else {
                part.normals = normalsOf(part);
            }
            // Dropping parts without indices also guarantees that the positions are not empty when
            // the bounds below start from the first one.
            if (part.indices.empty()) continue;
            model->parts.push_back(std::move(part));
        }
    }
    if (model->parts.empty()) return R::failure("it holds no triangles to draw");

    bool first = true;
    for (ModelPart& part : model->parts) {
        // Part bounds stay in node space, while the model's bounds use the transformed points.
        // Both cover every position, including those that no triangle uses.
        part.boundsMin = part.boundsMax = part.positions.front();
        for (const glm::vec3& p : part.positions) {
            part.boundsMin = glm::min(part.boundsMin, p);
            part.boundsMax = glm::max(part.boundsMax, p);
            const glm::vec3 q = glm::vec3(part.transform * glm::vec4(p, 1.0f));
            // The first point replaces the default zero bounds instead of joining them; otherwise
            // a model spanning x = 5 to 7 would get a minimum of 0.
            model->boundsMin = first ? q : glm::min(model->boundsMin, q);
            model->boundsMax = first ? q : glm::max(model->boundsMax, q);
            first = false;
        }
    }
    // Handed out as const, since the model is shared from here on.
    return std::shared_ptr<const Model>(std::move(model));
}

}  // namespace ls
