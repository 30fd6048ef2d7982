// What a MeshRenderer draws: a built-in shape by name or a glTF file of the content folder (here
// one the test writes: a triangle under a moved parent node, with a red material), and what a
// scene is told when the name or the file is wrong.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/media/register.h"
#include "platform/media/renderers.h"
#include "tests/support/temp_dir.h"

namespace ls {
namespace {

namespace fs = std::filesystem;

// The content folder is a folder of the test's own, so that files beside it can be refused.
struct Folder {
    // Members are built from top to bottom, and that order matters: root is computed from dir, and
    // scenes is bound to a system made from world, registry and root.
    test::TempDir dir;
    fs::path root = dir.path() / "content";
    Registry registry;
    World world;
    SceneManager& scenes;

    Folder() : scenes(world.addSystem<SceneManager>(world, registry, root)) {
        registerMedia(registry);
    }
    // Relative to the content folder.
    void write(const std::string& relative, const std::string& text) const {
        // A relative path may climb out of the content folder: "../secret.bin" lands beside it.
        // The parent folders are made first because a file stream creates none.
        const fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        // Binary mode keeps buffer bytes from being changed as line ends, and the temporary stream
        // closes with the statement, so the file is complete before a load reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    // A scene with one object whose MeshRenderer names `mesh`.
    Status load(const std::string& mesh) {
        // The mesh name is pasted in unescaped, so it must hold no quote or backslash. Each call
        // overwrites the same scene file.
        write("scenes/S.json", R"({ "name": "S", "objects": [ { "name": "Thing", "components": [
            { "type": "MeshRenderer", "mesh": ")" +
                                   mesh + R"(" } ] } ] })");
        return scenes.loadSceneNow("S");
    }
    // Looks the object up on every call, since a further load replaces it. Neither pointer is
    // checked, so a load must have succeeded first.
    const MeshRenderer& renderer() const {
        return *world.find("/Thing")->getComponent<MeshRenderer>();
    }
};

// Three positions, then three 16-bit indices (padded to 4 bytes).
std::string triangleBuffer(std::uint16_t lastIndex = 2) {
    // Nine floats take 36 bytes and four indices take 8, which gives the 44 bytes and the index
    // offset of 36 that triangleGltf declares.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint16_t indices[4] = {0, 1, lastIndex, 0};
    std::string bytes(sizeof positions + sizeof indices, '\0');
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + sizeof positions, indices, sizeof indices);
    return bytes;
}

// The buffer's URI is resolved from the glTF file's own folder, so "tri.bin" means the file beside
// it. The index view covers 6 bytes and leaves the 2 of padding out.
std::string triangleGltf(const std::string& bufferUri) {
    return R"({
  "asset": { "version": "2.0" },
  "scene": 0,
  "scenes": [ { "nodes": [ 0 ] } ],
  "nodes": [ { "translation": [0, 1, 0], "children": [ 1 ] }, { "mesh": 0, "scale": [2, 2, 2] } ],
  "meshes": [ { "primitives": [ { "attributes": { "POSITION": 0 }, "indices": 1, "material": 0 } ] } ],
  "materials": [ { "pbrMetallicRoughness": { "baseColorFactor": [1, 0, 0, 1] } } ],
  "buffers": [ { "uri": ")" +
           bufferUri + R"(", "byteLength": 44 } ],
  "bufferViews": [ { "buffer": 0, "byteOffset": 0, "byteLength": 36 },
                   { "buffer": 0, "byteOffset": 36, "byteLength": 6 } ],
  "accessors": [
    { "bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0] },
    { "bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR" } ]
})";
}

TEST(MeshSource, BuiltInShapesAreNamedAsScenesWriteThem) {
    Folder f;
    // Quad has to stay last: the shape is checked once, after the loop, on whatever was loaded
    // last.
    for (const char* name : {"box", "roundedBox", "cone", "torus", "wedge", "disc", "quad"}) {
        ASSERT_TRUE(f.load(name).ok()) << name;
        EXPECT_EQ(f.renderer().mesh.name, name);
        EXPECT_EQ(f.renderer().mesh.model, nullptr);
    }
    EXPECT_EQ(f.renderer().mesh.shape, MeshShape::Quad);
}

TEST(MeshSource, AGltfFileIsReadWithItsNodeHierarchyAndBaseColour) {
    Folder f;
    f.write("models/tri.bin", triangleBuffer());
    f.write("models/tri.gltf", triangleGltf("tri.bin"));
    const Status loaded = f.load("models/tri.gltf");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const MeshSource& mesh = f.renderer().mesh;
    ASSERT_EQ(mesh.shape, MeshShape::Model);
    ASSERT_NE(mesh.model, nullptr);
    ASSERT_EQ(mesh.model->parts.size(), 1u);
    const ModelPart& part = mesh.model->parts[0];
    // The file's 16-bit indices come out as 32-bit ones.
    EXPECT_EQ(part.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(part.baseColor, glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(part.normals.size(), 3u);
    // The file has no normals. The edges (1,0,0) and (0,1,0) have the cross product (0,0,1), hence
    // z = 1.
    EXPECT_NEAR(part.normals[0].z, 1.0f, 1e-5f) << "normals made from the triangle";
    // The child's scale of 2 inside its parent's move up by 1.
    EXPECT_EQ(mesh.model->boundsMin, glm::vec3(0, 1, 0));
    // The corner of the positions, (1,1,0), is scaled to (2,2,0) and then moved to (2,3,0). Moving
    // before scaling would give a y of 4.
    EXPECT_EQ(mesh.model->boundsMax, glm::vec3(2, 3, 0));
    // A second object naming the same file shares what was read.
    const auto first = mesh.model;
    // The reference mesh belongs to the first scene's renderer, so the model was copied out before
    // this load, and the renderer is looked up again after it.
    ASSERT_TRUE(f.load("models/tri.gltf").ok());
    EXPECT_EQ(f.renderer().mesh.model, first);
}

struct BadMesh {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and spaces.
    const char* what;
    const char* mesh;
    // Text that starts with '{' is the whole file; other text is the buffer URI to put into an
    // otherwise good triangle file.
    const char* gltf;  // written to models/bad.gltf when set
    // Goes into models/tri.bin. With three vertices 2 is the highest valid index, so 7 has no
    // vertex.
    std::uint16_t lastIndex;
    const char* expected;  // part of the load error
};

const BadMesh kBadMeshes[] = {
    {"unknown name", "cube", nullptr, 2,
     "unknown mesh \"cube\" (expected box, sphere, capsule, cylinder, plane, roundedBox, cone, "
     "torus, wedge, disc, quad, or a .gltf or .glb file)"},
    {"missing file", "models/none.glb", nullptr, 2,
     "cannot read the model \"models/none.glb\": there is no such file"},
    {"outside the folder", "../x.gltf", nullptr, 2, "must be inside the content folder"},
    {"not glTF", "models/bad.gltf", "{ \"asset\": ", 2,
     "cannot read the model \"models/bad.gltf\""},
    {"buffer outside", "models/bad.gltf", "../../secret.bin", 2, "outside the content folder"},
    {"index past the end", "models/bad.gltf", "tri.bin", 7, "past the last vertex"},
};

class BadMeshTest : public testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshTest, IsALoadErrorAtTheField) {
    const BadMesh& c = GetParam();
    Folder f;
    f.write("models/tri.bin", triangleBuffer(c.lastIndex));
    // From models/, "../../secret.bin" leads to this file. It exists and holds a good buffer, so
    // the refusal must come from its place and not from a missing file.
    f.write("../secret.bin", triangleBuffer());  // beside the content folder
    if (c.gltf != nullptr) {
        const std::string text = c.gltf[0] == '{' ? c.gltf : triangleGltf(c.gltf);
        f.write("models/bad.gltf", text);
    }
    const Status loaded = f.load(c.mesh);
    ASSERT_FALSE(loaded.ok());
    // The error has to point at the field in the scene, the first component of the first object,
    // even when the fault lies in the model file.
    EXPECT_NE(loaded.error.find("/objects/0/components/0/mesh"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadMeshTest, testing::ValuesIn(kBadMeshes),
                         [](const testing::TestParamInfo<BadMesh>& info) {
                             std::string name = info.param.what;
                             // GoogleTest does not accept spaces in the name of a parameterised
                             // test.
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST(MeshSource, CheckNamesABadModelFileWithItsSceneAndLine) {
    Folder f;
    // The line break after "Thing" puts the mesh field on the second line, which is the 2 in the
    // expected "S.json:2".
    f.write("scenes/S.json",
            "{ \"name\": \"S\", \"objects\": [ { \"name\": \"Thing\",\n"
            "  \"components\": [ { \"type\": \"MeshRenderer\", \"mesh\": "
            "\"models/gone.glb\" } ] } ] }");
    const CheckReport report = checkContent(f.registry, f.root);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].text(),
              "scenes/S.json:2: /objects/0/components/0/mesh: cannot read the model "
              "\"models/gone.glb\": there is no such file");
}

}  // namespace
}  // namespace ls
