/*
 * Checks models from file to screen: the generated ones against a table of expected sizes and
 * parts, small glTF documents built in memory for the reading rules, and damaged input for its
 * errors. PanelModel produces a valid document that tests then alter, and ParseText hands it to
 * Model::Parse, while other tests write files into a temporary folder and load them through the
 * AssetStore. The later tests instantiate models and templates and look at the renderers that
 * result, and the last one draws panels and samples pixels.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/LoadError.h"
#include "support/engine/RenderRig.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using nlohmann::json;
using Testing::ColorNear;
using ::testing::HasSubstr;
using Testing::LoadError;

namespace {

// The build's generated assets, beside the folder that holds the test programs.
std::filesystem::path Generated() {
    // Starts from the running program, which Linux exposes under /proc, so the result does not
    // depend on the working directory: a program at build/tests/x gives build/generated.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "generated";
}

// Packs three bytes into 24 bits and cuts them into four digits of 6 bits; bytes missing at the
// end count as 0 and their digits become '='. The single byte 77 gives the digits 19 and 16, so
// the text is "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = std::uint32_t{bytes[i]} << 16 |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += kDigits[n >> 18 & 63];
        out += kDigits[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A panel in glTF's own axes: a rectangle in the plane z = `z`, facing -z (wound
// counter-clockwise seen from there), drawn with material `material`.
struct Panel {
    float x0, x1, y0, y1, z;
    // An index into the document's materials. A negative value leaves the material out of the
    // part, which then gets the model's default.
    int material;
};

// A document with one node "Panels" whose mesh has a part per panel, each with positions,
// normals, uvs and 16-bit indices in one buffer; materials as given. The buffer is embedded, or
// handed to `external` with no uri when that is given.
json PanelModel(const std::vector<Panel>& panels, const std::vector<json>& materials,
                std::vector<std::uint8_t>* external = nullptr) {
    std::vector<std::uint8_t> bytes;
    json views = json::array(), accessors = json::array(), primitives = json::array();
    // Appends one buffer view and one accessor for the data and returns the accessor's index, so
    // view and accessor numbers stay equal. For the first panel the calls run in the order
    // written: 0 is positions, 1 normals, 2 uvs and 3 indices. The tests that damage a document
    // rely on these numbers.
    const auto add = [&](const void* data, std::size_t size, int component, const char* type,
                         int count) {
        // Has to come before the bytes are appended, as the offset is the buffer's size so far.
        // One panel's views start at 0, 48, 96 and 128.
        views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", size}});
        const auto* p = static_cast<const std::uint8_t*>(data);
        // The padding that follows keeps the next view on a multiple of four, as glTF asks for
        // floats, and is not counted in this view's length.
        bytes.insert(bytes.end(), p, p + size);
        while (bytes.size() % 4) bytes.push_back(0);
        accessors.push_back({{"bufferView", views.size() - 1},
                             {"componentType", component},
                             {"type", type},
                             {"count", count}});
        return static_cast<int>(accessors.size() - 1);
    };
    for (const Panel& panel : panels) {
        const float positions[] = {panel.x0, panel.y0, panel.z, panel.x0, panel.y1, panel.z,
                                   panel.x1, panel.y1, panel.z, panel.x1, panel.y0, panel.z};
        const float normals[] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
        // In glTF v runs downwards, so the corners at y0 have v = 1.
        const float uvs[] = {0, 1, 0, 0, 1, 0, 1, 1};
        // Seen from -z, x runs leftwards: (x0, y0), (x0, y1), (x1, y1) turn counter-clockwise
        // when x0 < x1.
        const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        json primitive = {{"attributes",
                           {{"POSITION", add(positions, sizeof positions, 5126, "VEC3", 4)},
                            {"NORMAL", add(normals, sizeof normals, 5126, "VEC3", 4)},
                            {"TEXCOORD_0", add(uvs, sizeof uvs, 5126, "VEC2", 4)}}},
                          {"indices", add(indices, sizeof indices, 5123, "SCALAR", 6)}};
        if (panel.material >= 0) primitive["material"] = panel.material;
        primitives.push_back(primitive);
    }
    json buffer = {{"byteLength", bytes.size()}};
    // The caller who takes the bytes must also set a uri for the buffer, or the document has no
    // data to read.
    if (external) {
        *external = bytes;
    } else {
        buffer["uri"] = "data:application/octet-stream;base64," + Base64(bytes);
    }
    // nlohmann turns a brace list into an object when each of its elements is a pair that starts
    // with a string. The lists that have to be arrays therefore say json::array.
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", json::array({0})}}})},
        {"nodes", json::array({{{"name", "Panels"}, {"mesh", 0}}})},
        {"meshes", json::array({{{"name", "Panels"}, {"primitives", primitives}}})},
        {"materials", json(materials)},
        {"accessors", accessors},
        {"bufferViews", views},
        {"buffers", json::array({buffer})},
    };
}

// With the unlit extension the colour on screen does not depend on a light, so the drawing test
// can compare pixels with the colour given here.
json Unlit(Color color, std::string name = "Flat") {
    return {{"name", name},
            {"pbrMetallicRoughness", {{"baseColorFactor", {color.r, color.g, color.b, color.a}}}},
            {"extensions", {{"KHR_materials_unlit", json::object()}}}};
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Parses from memory without the AssetStore. The file name is what load errors begin with, and the
// empty default folder means that a picture or buffer beside the file cannot be found.
std::shared_ptr<Model> ParseText(const std::string& text, const std::string& file = "Panel.gltf",
                                 const std::filesystem::path& folder = {}) {
    return Model::Parse(Bytes(text), file, "Panel", folder);
}

// Every directed edge of the mesh's triangles, with corners welded by position, is matched by
// one running the other way: the surface is closed and its faces agree on which side is out.
// Returns how many edges are not matched.
int UnmatchedEdges(const Mesh& mesh) {
    std::map<std::array<long, 3>, int> corners;
    // Gives each distinct position a number, rounded to a ten-thousandth so that vertices split
    // for their normals or uvs become one corner again: x = 0.12341 and 0.12344 both round to
    // 1234. An emplace on a known key changes nothing and returns the number it already had.
    const auto corner = [&](glm::vec3 p) {
        const std::array<long, 3> key = {std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                                         std::lround(p.z * 1e4)};
        return corners.emplace(key, static_cast<int>(corners.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    const auto& indices = mesh.Indices();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const int c[3] = {corner(mesh.Positions()[indices[i]]),
                          corner(mesh.Positions()[indices[i + 1]]),
                          corner(mesh.Positions()[indices[i + 2]])};
        // Counts each edge in the direction its triangle runs it; neighbours that agree on the
        // outside run their shared edge in opposite directions.
        for (int e = 0; e < 3; ++e) edges[{c[e], c[(e + 1) % 3]}]++;
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // Comparing counts also allows an edge where more than two faces meet, as long as both
        // directions occur equally often. A lone triangle gives 3, and two that share one edge
        // correctly give 4.
        if (back == edges.end() || back->second != count) unmatched += count;
    }
    return unmatched;
}

class ModelTest : public ::testing::Test {
protected:
    // Two roots let one test load generated models and its own files by address, even from a
    // template in the temporary folder that names a generated model.
    ModelTest() { AssetStore::Current().SetRoots({folder.Path(), Generated()}); }

    // Members are built in this order before the constructor's body, so the runtime is there when
    // the body uses the asset store, and it outlives the folder.
    Testing::TestRuntime rig;
    Testing::TemporaryFolder folder;
};

// ---- the generated models ---------------------------------------------------------------------

struct Expected {
    const char* name;
    std::vector<const char*> nodes;  // paths below the instance's root
    // Limits for the size of the whole model along each axis, in the engine's units.
    glm::vec3 minSize, maxSize;
    // A ceiling, not an exact count.
    int maxTriangles;
    bool onGround;  // its lowest point at y = 0
};

// Both cars: about 2 wide, 1.6 tall and 3.6 long, standing on the ground.
Expected Car(const char* name, int maxTriangles = 1500) {
    // The node list is the same for near and far cars, so a far car must keep its driver and four
    // separate wheels within its smaller triangle ceiling.
    return {name,
            {"Body", "Body/Driver", "WheelFL", "WheelFR", "WheelRL", "WheelRR"},
            {1.8f, 1.3f, 3.4f},
            {2.2f, 1.7f, 3.9f},
            maxTriangles,
            true};
}

const Expected kModels[] = {
    Car("CarPlayer"),
    Car("CarRival"),
    {"PalmTree", {"PalmTree"}, {3, 4, 3}, {8, 9, 8}, 500, true},
    {"RockA", {"Rock"}, {0.8f, 0.5f, 0.8f}, {3, 3, 3}, 500, false},
    {"RockB", {"Rock"}, {0.8f, 0.5f, 0.8f}, {3, 3, 3}, 500, false},
    {"RockC", {"Rock"}, {0.8f, 0.5f, 0.8f}, {3, 3, 3}, 500, false},
    {"Island", {"Island"}, {4, 1, 4}, {9, 3, 9}, 500, false},
    {"Cloud", {"Cloud"}, {4, 1.5f, 2}, {10, 5, 6}, 500, false},
    {"FloatingIsland", {"FloatingIsland"}, {4, 3, 4}, {9, 8, 9}, 500, false},
    {"Buoy", {"Buoy"}, {1, 1.8f, 1}, {2.5f, 3, 2.5f}, 500, false},
    // Far stand-ins: the same outline and the same mesh names, in fewer pieces.
    {"PalmTreeFar", {"PalmTree"}, {3, 4, 3}, {8, 9, 8}, 300, true},
    {"BuoyFar", {"Buoy"}, {1, 1.8f, 1}, {2.5f, 3, 2.5f}, 200, false},
    {"IslandFar", {"Island"}, {4, 0.5f, 4}, {9, 3, 9}, 200, false},
    {"CloudFar", {"Cloud"}, {4, 1.5f, 2}, {10, 5, 6}, 200, false},
    {"FloatingIslandFar", {"FloatingIsland"}, {4, 3, 4}, {9, 8, 9}, 250, false},
    {"RockAFar", {"Rock"}, {0.8f, 0.5f, 0.8f}, {3, 3, 3}, 60, false},
    {"RockBFar", {"Rock"}, {0.8f, 0.5f, 0.8f}, {3, 3, 3}, 100, false},
    {"RockCFar", {"Rock"}, {0.8f, 0.5f, 0.8f}, {3, 3, 3}, 150, false},
    Car("CarRivalFar", 700),
};

// Works through the table in three steps: the loaded model's size and triangle count, the nodes of
// an instance, then the surface of each mesh part.
TEST_F(ModelTest, EveryGeneratedModelLoadsWithItsNodesAndSaneBounds) {
    for (const Expected& expected : kModels) {
        SCOPED_TRACE(expected.name);
        const std::string address = fmt::format("Models/{}", expected.name);
        Model& model = AssetStore::Current().LoadNow<Model>(address).Result();
        EXPECT_EQ(model.Name(), expected.name);
        EXPECT_EQ(model.Address(), address);
        const glm::vec3 size = model.GetBounds().Size();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], expected.minSize[axis]) << "axis " << axis;
            EXPECT_LE(size[axis], expected.maxSize[axis]) << "axis " << axis;
        }
        if (expected.onGround) EXPECT_NEAR(model.GetBounds().Min().y, 0, 0.01f);
        EXPECT_GT(model.TriangleCount(), 0);
        EXPECT_LE(model.TriangleCount(), expected.maxTriangles);

        SceneObject& instance = model.Instantiate();
        EXPECT_EQ(instance.Name(), expected.name);
        for (const char* path : expected.nodes) {
            Transform* node = instance.GetTransform().Find(path);
            // Stops the whole test, not just this model, because the next line uses the pointer.
            ASSERT_NE(node, nullptr) << path;
            EXPECT_NE(node->GetComponent<MeshRenderer>(), nullptr) << path;
        }
        // Closed, outward-facing surfaces: no edge without its twin, and every normal on the
        // side that the winding calls the front.
        for (const Model::MeshEntry& mesh : model.Meshes()) {
            for (const Model::Part& part : mesh.parts) {
                EXPECT_EQ(UnmatchedEdges(*part.mesh), 0) << mesh.name;
                const auto& p = part.mesh->Positions();
                const auto& idx = part.mesh->Indices();
                int against = 0;
                // Compares the direction that the corner order gives a triangle with the stored
                // normal of its first corner.
                for (std::size_t i = 0; i < idx.size(); i += 3) {
                    const glm::vec3 face =
                        glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
                    // A product of 0 counts as wrong too, which also catches triangles without
                    // area.
                    if (glm::dot(face, part.mesh->Normals()[idx[i]]) <= 0) ++against;
                }
                EXPECT_EQ(against, 0) << mesh.name;
            }
        }
        // Removed before the next model is loaded, so instances do not pile up in the scene.
        SceneObject::DestroyImmediate(instance);
    }
}

// A far model stands in part for part: each mesh of the near model, in as many parts drawn with
// the same kind of material (paint or palette), in fewer triangles, and as wide and as long (a
// digit's block, as lit as the digit, is a little smaller than the digit).
TEST_F(ModelTest, EveryFarModelHasEachPartOfItsModelInFewerTrianglesAndTheSameFootprint) {
    const std::pair<const char*, float> models[] = {
        {"PalmTree", 0.12f},       {"Buoy", 0.12f},      {"Island", 0.12f},    {"Cloud", 0.12f},
        {"RockA", 0.12f},          {"RockB", 0.12f},     {"RockC", 0.12f},     {"CarRival", 0.12f},
        {"FloatingIsland", 0.12f}, {"Digits100", 0.25f}, {"Digits200", 0.25f}, {"Digits300", 0.25f},
        {"Digits500", 0.25f},      {"Digits1000", 0.25f}};
    for (const auto& [name, tolerance] : models) {
        SCOPED_TRACE(name);
        Model& near = AssetStore::Current().LoadNow<Model>(fmt::format("Models/{}", name)).Result();
        Model& far =
            AssetStore::Current().LoadNow<Model>(fmt::format("Models/{}Far", name)).Result();
        // Multiplies before dividing, in whole numbers: for a near model of 500 triangles the far
        // one must have fewer than 375.
        EXPECT_LT(far.TriangleCount(), near.TriangleCount() * 3 / 4);
        for (const Model::MeshEntry& mesh : near.Meshes()) {
            const int index = far.FindMesh(mesh.name);
            // Must hold before the cast below, where a negative index would become a huge one.
            ASSERT_GE(index, 0) << mesh.name;
            const auto& farParts = far.Meshes()[static_cast<std::size_t>(index)].parts;
            // Equal counts let the loop use one index for both lists.
            ASSERT_EQ(farParts.size(), mesh.parts.size()) << mesh.name;
            for (std::size_t i = 0; i < farParts.size(); ++i) {
                // Parts are matched by position, so a paint part facing a palette part would put
                // the tint on the wrong piece at a distance.
                EXPECT_EQ(far.IsPaint(far.MaterialOf(farParts[i]).get()),
                          near.IsPaint(near.MaterialOf(mesh.parts[i]).get()))
                    << mesh.name << " part " << i;
                // A single part may keep its triangle count; the saving is demanded of the model
                // as a whole.
                EXPECT_LE(farParts[i].mesh->TriangleCount(), mesh.parts[i].mesh->TriangleCount())
                    << mesh.name << " part " << i;
            }
        }
        const glm::vec3 nearSize = near.GetBounds().Size(), farSize = far.GetBounds().Size();
        for (int axis : {0, 2}) {
            EXPECT_NEAR(farSize[axis], nearSize[axis], tolerance * nearSize[axis])
                << "axis " << axis;
        }
    }
}

TEST_F(ModelTest, CarsKeepTheirWheelsWhereTheirNamesSay) {
    for (const char* name : {"CarPlayer", "CarRival"}) {
        SCOPED_TRACE(name);
        Model& model =
            AssetStore::Current().LoadNow<Model>(fmt::format("Models/{}", name)).Result();
        // Left is -x and front is +z in the engine's space; each wheel stands on the ground.
        for (const auto& [wheel, left, front] :
             {std::tuple{"WheelFL", true, true}, std::tuple{"WheelFR", false, true},
              std::tuple{"WheelRL", true, false}, std::tuple{"WheelRR", false, false}}) {
            const Model::Node* node = model.FindNode(wheel);
            ASSERT_NE(node, nullptr) << wheel;
            // Comparing the two truth values checks both sides with one line: a left wheel must
            // have negative x, a right one must not.
            EXPECT_EQ(node->position.x < 0, left) << wheel;
            EXPECT_EQ(node->position.z > 0, front) << wheel;
            const Bounds bounds = model.Meshes()[static_cast<std::size_t>(node->mesh)]
                                      .parts.front()
                                      .mesh->GetBounds();
            // The wheel's mesh is taken to be centred on its node, so the node's height less half
            // the wheel's height is where it touches the ground.
            EXPECT_NEAR(node->position.y - bounds.extents.y, 0, 0.01f) << wheel;
            // Round: as tall as it is long.
            EXPECT_NEAR(bounds.extents.y, bounds.extents.z, 0.02f) << wheel;
        }
        // The body has a part drawn with paint, for tinting.
        bool painted = false;
        for (const auto& part : model.Meshes()[model.FindMesh("Body")].parts) {
            painted |= model.IsPaint(model.MaterialOf(part).get());
        }
        EXPECT_TRUE(painted);
    }
}

// ---- reading: what comes through, and damaged files -------------------------------------------

TEST_F(ModelTest, PartsMaterialsAndPosesComeThroughMirroredIntoTheEngineAxes) {
    // Three panels cover three material cases: opaque red, half-transparent green, and -1 for a
    // part that names no material.
    json document = PanelModel({{1, 2, 0, 1, 0, 0}, {-2, -1, 0, 1, 0, 1}, {0, 1, 2, 3, 0, -1}},
                               {Unlit({1, 0, 0, 1}), Unlit({0, 1, 0, 0.5f})});
    document["materials"][1]["alphaMode"] = "BLEND";
    document["nodes"][0]["translation"] = {0.5, 0, 0};
    // glTF stores a quaternion as x, y, z, w, and 0.7071068 is both the sine and the cosine of 45
    // degrees, half of the turn.
    document["nodes"][0]["rotation"] = {0, 0.7071068, 0, 0.7071068};  // a quarter turn about y
    auto model = ParseText(document.dump());

    ASSERT_EQ(model->Meshes().size(), 1u);
    const auto& parts = model->Meshes()[0].parts;
    ASSERT_EQ(parts.size(), 3u);
    // glTF's x from 1 to 2 is our -2 to -1; uvs turn upside down; the winding is reversed so
    // that the face still points along -z.
    EXPECT_EQ(parts[0].mesh->GetBounds().Min(), glm::vec3(-2, 0, 0));
    EXPECT_EQ(parts[0].mesh->Uvs()[0], glm::vec2(0, 0));
    // Each triangle keeps its first index and swaps the other two, so 0, 1, 2 becomes 0, 2, 1.
    // Mirroring x alone would turn the faces inside out.
    EXPECT_EQ(parts[0].mesh->Indices(), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(parts[0].mesh->Normals()[0], glm::vec3(0, 0, -1));

    EXPECT_EQ(model->MaterialOf(parts[0])->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(model->MaterialOf(parts[0])->GetShader()->Name(), "Unlit");
    EXPECT_TRUE(model->MaterialOf(parts[1])->IsTransparent());
    EXPECT_FALSE(model->MaterialOf(parts[0])->IsTransparent());
    EXPECT_EQ(model->MaterialOf(parts[2])->GetColor(), Color::White());  // the default

    const Model::Node& node = model->Nodes()[0];
    // The translation of 0.5 along x is mirrored like the vertices are.
    EXPECT_EQ(node.position, glm::vec3(-0.5f, 0, 0));
    // The mirrored quarter turn about y turns +z towards -x, as the original turned it to +x.
    const glm::vec3 forward = node.rotation * glm::vec3(0, 0, 1);
    EXPECT_LT(glm::distance(forward, glm::vec3(-1, 0, 0)), 1e-5f);
    EXPECT_EQ(model->Roots(), std::vector<int>{0});
    // Two triangles for each of the three panels.
    EXPECT_EQ(model->TriangleCount(), 6);
}

TEST_F(ModelTest, PicturesAndBuffersBesideTheFileAreReadButNothingAboveItsFolder) {
    // Creates the Models folder, which SavePng below needs to find in place.
    folder.Write("Models/.keep", "");
    Image stripe(2, 1);
    // One red and one blue pixel, four bytes each, so the test can tell which end of the picture
    // is which.
    stripe.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    stripe.SavePng((folder / "Models/stripe.png").string());
    std::vector<std::uint8_t> buffer;
    // Takes the bytes out of the document, so the model loads only if panel.bin is read.
    json document = PanelModel({{0, 1, 0, 1, 0, 0}}, {Unlit({1, 1, 1, 1})}, &buffer);
    document["buffers"][0]["uri"] = "panel.bin";
    folder.Write("Models/panel.bin", std::string(buffer.begin(), buffer.end()));
    document["images"] = json::array({{{"uri", "stripe.png"}}});
    document["textures"] = json::array({{{"source", 0}}});
    document["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
    folder.Write("Models/Panel.gltf", document.dump());

    auto model = AssetStore::Current().LoadNow<Model>("Models/Panel");
    const Model::Part& part = model->Meshes()[0].parts[0];
    // The panel spans 0 to 1 in glTF's x, which becomes -1 to 0 here.
    EXPECT_EQ(part.mesh->GetBounds().Max(), glm::vec3(0, 1, 0));
    const auto& texture = model->MaterialOf(part)->MainTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Pixels().ColorAt(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_TRUE(texture->Options().repeat);

    // The picture exists and can be read, so the error below comes from the path leaving the
    // model's folder and not from a missing file.
    Image(1, 1).SavePng((folder / "outside.png").string());
    document["images"][0]["uri"] = "../outside.png";
    folder.Write("Models/Escape.gltf", document.dump());
    EXPECT_THAT(LoadError([&] { AssetStore::Current().LoadNow<Model>("Models/Escape"); }),
                HasSubstr("Models/Escape.gltf: "));
    // Read from memory, with no folder, nothing outside the bytes is read.
    document["images"][0]["uri"] = "stripe.png";
    // The document still names panel.bin as well as the picture; failing on either one meets the
    // check.
    EXPECT_THAT(LoadError([&] { ParseText(document.dump()); }), HasSubstr("Panel.gltf: "));
}

TEST_F(ModelTest, TruncatedOrGarbledFilesAreLoadExceptionsNamingThem) {
    const std::string car =
        Testing::TemporaryFolder::ReadFile(Generated() / "Models" / "CarPlayer.glb");
    // The cuts below count bytes from the start, up to 300, and need a file that is longer than
    // that.
    ASSERT_GT(car.size(), 1000u);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(2000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string validJson = PanelModel({{0, 1, 0, 1, 0, -1}}, {}).dump();

    struct Case {
        std::string label;
        std::string file;  // name, with the extension the store picks the loader by
        std::string bytes;
    };
    // A GLB file opens with a 12-byte header and an 8-byte chunk header. Cutting at 10 breaks the
    // first, cutting at 19 leaves the second one byte short, and keeping 20 puts noise behind two
    // intact headers.
    const std::vector<Case> cases = {
        {"empty", "Cut.glb", ""},
        {"header cut", "Cut.glb", car.substr(0, 10)},
        {"first chunk cut", "Cut.glb", car.substr(0, 19)},
        {"JSON cut", "Cut.glb", car.substr(0, 300)},
        {"half", "Cut.glb", car.substr(0, car.size() / 2)},
        {"last byte", "Cut.glb", car.substr(0, car.size() - 1)},
        {"padded", "Cut.glb", car + std::string(8, '\0')},
        {"noise", "Noise.glb", noise},
        {"noise with a header", "Noise.glb", car.substr(0, 20) + noise},
        {"noise as text", "Noise.gltf", noise},
        {"JSON cut short", "Cut.gltf", validJson.substr(0, validJson.size() / 2)},
        {"no asset", "Empty.gltf", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        folder.Write("Broken/" + c.file, c.bytes);
        // The address leaves the extension out, so "Cut.glb" is loaded as "Broken/Cut" and the
        // store has to find the file itself.
        const std::string address = "Broken/" + c.file.substr(0, c.file.find('.'));
        EXPECT_THAT(LoadError([&] { AssetStore::Current().LoadNow<Model>(address); }),
                    HasSubstr("Broken/" + c.file));
        // Cut.glb and Cut.gltf share the address Broken/Cut, so a file left behind could be loaded
        // in place of the next case's.
        std::filesystem::remove(folder / "Broken" / c.file);
    }
}

// Replaces one byte of a real model in each of 600 rounds. Both a model and a LoadException are
// fine as outcomes; another kind of exception fails the test.
TEST_F(ModelTest, AByteChangedAnywhereGivesAModelOrALoadException) {
    const std::string rock = Testing::TemporaryFolder::ReadFile(Generated() / "Models/RockB.glb");
    ASSERT_FALSE(rock.empty());
    std::mt19937 random(11);
    int refused = 0;
    for (int round = 0; round < 600; ++round) {
        // A fresh copy each round, so damage does not add up and a failure points to one byte.
        std::vector<std::uint8_t> bytes(rock.begin(), rock.end());
        // Mostly in the JSON chunk, where a change reaches indices and counts.
        const std::size_t at = round % 3 ? 20 + random() % 1500 : random() % bytes.size();
        // The new value can equal the old one, so a round may leave the file as it was.
        bytes[at] = static_cast<std::uint8_t>(random());
        try {
            Model::Parse(bytes, "Rock.glb", "Rock", {});
        } catch (const LoadException& error) {
            // A refusal also has to name the file.
            EXPECT_THAT(error.Message(), HasSubstr("Rock.glb: "));
            ++refused;
        } catch (const std::exception& error) {
            // Reached by exceptions that the parser let through from elsewhere, such as the JSON
            // library or a failed allocation.
            ADD_FAILURE() << "byte " << at << ": " << error.what();
        }
    }
    // Shows that the damage does reach the parser's checks; if nearly all rounds passed as models,
    // the test would prove little.
    EXPECT_GT(refused, 100);
}

TEST_F(ModelTest, InconsistentContentIsALoadExceptionNamingTheFaultyPart) {
    struct Case {
        const char* label;
        // Changes a valid one-panel document in place, so the refusal has this one cause.
        std::function<void(json&)> damage;
        // Text that the message must contain, usually the kind and number of the faulty element.
        const char* says;
    };
    // Accessors and views are numbered 0 positions, 1 normals, 2 uvs and 3 indices. The positions'
    // view holds 4 elements of 12 bytes, 48 in all, so a count of 5 asks for 60. An offset of 40
    // in the normals leaves 8 bytes for the 48 they need.
    const std::vector<Case> cases = {
        {"count beyond the view", [](json& d) { d["accessors"][0]["count"] = 5; },
         "accessor 0: 5 elements need 60 bytes"},
        {"offset beyond the view", [](json& d) { d["accessors"][1]["byteOffset"] = 40; },
         "accessor 1"},
        {"view beyond the buffer", [](json& d) { d["bufferViews"][2]["byteLength"] = 4000; },
         "buffer view 2"},
        {"no such view", [](json& d) { d["accessors"][0]["bufferView"] = 42; },
         "buffer view 42 does not exist"},
        {"no such accessor", [](json& d) { d["meshes"][0]["primitives"][0]["indices"] = 17; },
         "indices accessor"},
        {"positions of two components", [](json& d) { d["accessors"][0]["type"] = "VEC2"; },
         "POSITION"},
        {"normals for other corners", [](json& d) { d["accessors"][1]["count"] = 3; },
         "3 normals for 4 positions"},
        // Read as 32 bits, the 16-bit indices 0 and 1 make 65536.
        {"index out of range",
         [](json& d) {
             d["accessors"][3]["componentType"] = 5125;
             // Three 32-bit indices fill the same 12 bytes as six 16-bit ones. With the count left
             // at 6 the view would be too small, and the size check would be met before the index
             // check.
             d["accessors"][3]["count"] = 3;
         },
         "index 65536 at 0 is beyond its 4 positions"},
        {"stride below the element", [](json& d) { d["bufferViews"][0]["byteStride"] = 4; },
         "stride of 4 bytes"},
        {"sparse",
         [](json& d) {
             // The sparse entry refers to views that exist, so the refusal is for the feature and
             // not for a bad reference.
             d["accessors"][0]["sparse"] = {
                 {"count", 1},
                 {"indices", {{"bufferView", 3}, {"componentType", 5123}}},
                 {"values", {{"bufferView", 0}}}};
         },
         "sparse"},
        {"no such mesh", [](json& d) { d["nodes"][0]["mesh"] = 3; }, "node 0: mesh 3"},
        {"no such child", [](json& d) { d["nodes"][0]["children"] = json::array({5}); }, "child 5"},
        {"a node its own child", [](json& d) { d["nodes"][0]["children"] = json::array({0}); },
         "node 0 is listed as a root but has a parent"},
        {"two parents",
         [](json& d) {
             // Node 0 is already there, so A, B and C become nodes 1, 2 and 3, and both A and C
             // claim B.
             d["nodes"].push_back({{"name", "A"}, {"children", json::array({2})}});
             d["nodes"].push_back({{"name", "B"}});
             d["nodes"].push_back({{"name", "C"}, {"children", json::array({2})}});
         },
         "node 2 has two parents"},
        {"nested too deep",
         [](json& d) {
             for (int i = 1; i <= 100; ++i) {
                 // Makes each node the child of the one before. The node at i - 1 exists by then,
                 // as the previous round appended it, and the chain ends 100 levels below node 0.
                 d["nodes"][i - 1]["children"] = json::array({i});
                 d["nodes"].push_back({{"name", fmt::format("Level {}", i)}});
             }
         },
         "deeper than"},
        {"no such material", [](json& d) { d["meshes"][0]["primitives"][0]["material"] = 4; },
         "material 4"},
        {"no such texture",
         [](json& d) {
             // The base document has no materials, so one is put in. The panel does not use it,
             // which means that a texture reference is checked even in a material no part draws
             // with.
             d["materials"] = json::array({Unlit({1, 1, 1, 1})});
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         },
         "texture 0 does not exist"},
        {"rotation of zero length",
         [](json& d) {
             // Such a quaternion cannot be scaled to length one, so it stands for no rotation.
             d["nodes"][0]["rotation"] = {0, 0, 0, 0};
         },
         "rotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so one case's damage does not reach the next.
        json document = PanelModel({{0, 1, 0, 1, 0, -1}}, {});
        c.damage(document);
        const std::string message = LoadError([&] { ParseText(document.dump(), "Bad.gltf"); });
        EXPECT_THAT(message, HasSubstr("Bad.gltf: "));
        EXPECT_THAT(message, HasSubstr(c.says));
    }
}

// ---- scene objects ------------------------------------------------------------------------------

TEST_F(ModelTest, InstancesAreNamedTreesOfRenderersSharingTheModelsMeshes) {
    Model& model = AssetStore::Current().LoadNow<Model>("Models/CarPlayer").Result();
    SceneObject& holder = SceneObject::Create("Holder");
    SceneObject& first = model.Instantiate(&holder.GetTransform());
    SceneObject& second = model.Instantiate(&holder.GetTransform());
    EXPECT_EQ(first.GetTransform().Parent(), &holder.GetTransform());

    Transform* wheel = first.GetTransform().Find("WheelFR");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->LocalPosition(), model.FindNode("WheelFR")->position);
    std::vector<MeshRenderer*> body;
    // A node has one renderer for each part of its mesh, so the count must equal the number of
    // parts.
    first.GetTransform().Find("Body")->Owner().GetComponents(body);
    ASSERT_EQ(body.size(), model.Meshes()[model.FindMesh("Body")].parts.size());
    MeshRenderer* other = second.GetTransform().Find("Body")->GetComponent<MeshRenderer>();
    // Compares pointers: the two instances share one mesh and one material and do not hold equal
    // copies.
    EXPECT_EQ(body[0]->GetMesh(), other->GetMesh());
    EXPECT_EQ(body[0]->GetMaterial(), other->GetMaterial());
    EXPECT_EQ(body[0]->ModelAddress(), "Models/CarPlayer");
    EXPECT_EQ(body[0]->MeshName(), "Body");

    // The renderers' world bounds, moved with the holder, hold the model's own.
    holder.GetTransform().SetPosition({10, 0, 0});
    std::vector<MeshRenderer*> all;
    first.GetComponentsInChildren(all);
    // Starts inside out, so the first renderer's box replaces both values.
    glm::vec3 min(1e9f), max(-1e9f);
    for (MeshRenderer* renderer : all) {
        min = glm::min(min, renderer->WorldBounds().Min());
        max = glm::max(max, renderer->WorldBounds().Max());
    }
    const Bounds bounds = model.GetBounds();
    EXPECT_LT(glm::distance(min, bounds.Min() + glm::vec3(10, 0, 0)), 0.05f);
    EXPECT_LT(glm::distance(max, bounds.Max() + glm::vec3(10, 0, 0)), 0.05f);
}

TEST_F(ModelTest, ModelRenderersPaintEachInstanceAndSurviveCopying) {
    folder.Write("Cars/Rival.json", R"({"name": "Rival", "components": [
        {"type": "ModelRenderer", "model": "Models/CarRival", "paint": "#FF2010"}]})");
    SceneObject& red = Instantiate("Cars/Rival");
    // The same model set up in code and without paint, beside the one that comes from a template.
    SceneObject& plain = SceneObject::Create("Plain");
    auto& renderer = plain.AddComponent<ModelRenderer>();
    renderer.SetModel("Models/CarRival");
    rig.Frame();

    Model& model = AssetStore::Current().LoadNow<Model>("Models/CarRival").Result();
    // Collects the block colour of each renderer whose material is paint, and checks on the way
    // that the others carry no colour of their own, so a tint stays off glass or tyres.
    const auto paintOf = [&](const SceneObject& car) {
        std::vector<MeshRenderer*> renderers;
        car.GetComponentsInChildren(renderers);
        std::vector<Color> painted;
        for (MeshRenderer* r : renderers) {
            if (model.IsPaint(r->GetMaterial().get())) {
                painted.push_back(r->PropertyBlock().GetColor("Color"));
            } else {
                EXPECT_FALSE(r->PropertyBlock().Has("Color")) << r->Owner().Name();
            }
        }
        return painted;
    };
    ASSERT_EQ(red.GetTransform().ChildCount(), 1);
    EXPECT_EQ(red.GetComponent<ModelRenderer>()->Instance()->Name(), "CarRival");
    // The template's "#FF2010" as fractions: 0x20 is 32 of 255, about 0.125, and 0x10 is 16 of
    // 255, about 0.063.
    const Color kRed{1, 0x20 / 255.0f, 0x10 / 255.0f, 1};
    EXPECT_THAT(paintOf(red), ::testing::Each(kRed));
    // Needed beside the line above, because Each also passes on an empty list.
    EXPECT_FALSE(paintOf(red).empty());
    // Without paint, the model's own colour.
    const Color own = model.Materials()[1].material->GetColor();
    EXPECT_THAT(paintOf(plain), ::testing::Each(own));
    // No frame runs before the next check, so the setter must reach the renderers that already
    // exist.
    renderer.SetPaint(Testing::kGreen);
    EXPECT_THAT(paintOf(plain), ::testing::Each(Testing::kGreen));

    // A copy keeps one tree, its own, with meshes and paint.
    SceneObject& copy = Instantiate(red);
    // The copy brings along a tree and also a ModelRenderer that could build one; a count of 2
    // would mean that it did both.
    EXPECT_EQ(copy.GetTransform().ChildCount(), 1);
    SceneObject* tree = copy.GetComponent<ModelRenderer>()->Instance();
    ASSERT_NE(tree, nullptr);
    // The copied component must point at the tree below the copy, not at the original's.
    EXPECT_EQ(tree->Parent(), &copy);
    EXPECT_THAT(paintOf(copy), ::testing::Each(kRed));
    std::vector<MeshRenderer*> renderers;
    copy.GetComponentsInChildren(renderers);
    EXPECT_FALSE(renderers.empty());
    for (MeshRenderer* r : renderers) EXPECT_NE(r->GetMesh(), nullptr) << r->Owner().Name();
    EXPECT_TRUE(rig.Errors().empty());
}

TEST_F(ModelTest, MeshRenderersTakeAMeshOfAModelFromATemplate) {
    folder.Write("Props/Stone.json", R"({"name": "Stone", "components": [
        {"type": "MeshRenderer", "model": "Models/RockB", "mesh": "Rock", "color": "#808080"}]})");
    folder.Write("Props/Missing.json", R"({"name": "Missing", "components": [
        {"type": "MeshRenderer", "model": "Models/RockB", "mesh": "Boulder"}]})");
    SceneObject& stone = Instantiate("Props/Stone");
    Model& rock = AssetStore::Current().LoadNow<Model>("Models/RockB").Result();
    auto* renderer = stone.GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->GetMesh(), rock.Meshes()[0].parts[0].mesh);
    EXPECT_EQ(renderer->GetMaterial(), rock.MaterialOf(rock.Meshes()[0].parts[0]));
    // 0x80 is 128 of 255, about 0.502, hence the tolerance.
    EXPECT_TRUE(
        ColorNear(renderer->PropertyBlock().GetColor("Color"), {0.5f, 0.5f, 0.5f, 1}, 0.01f));

    // Does not throw: a template with an unknown mesh name still gives an object, and the failure
    // arrives as an error in the runtime's list.
    Instantiate("Props/Missing");
    rig.Frame();
    // Guards the access to the first error below.
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], HasSubstr("no mesh \"Boulder\""));
}

TEST_F(ModelTest, AFarModelGivesEachPartAStandInThatCopiesKeep) {
    folder.Write("Props/Palm.json", R"({"name": "Palm", "components": [
        {"type": "ModelRenderer", "model": "Models/PalmTree", "farModel": "Models/PalmTreeFar",
         "farDistance": 120}]})");
    folder.Write("Props/Odd.json", R"({"name": "Odd", "components": [
        {"type": "ModelRenderer", "model": "Models/PalmTree", "farModel": "Models/Buoy",
         "farDistance": 120}]})");
    SceneObject& palm = Instantiate("Props/Palm");
    // Copied before a frame has run, so the far settings must survive the copying at that early
    // point too.
    SceneObject& copy = Instantiate(palm);
    rig.Frame();
    for (SceneObject* object : {&palm, &copy}) {
        SCOPED_TRACE(object->Name());
        std::vector<MeshRenderer*> renderers;
        object->GetComponentsInChildren(renderers);
        ASSERT_FALSE(renderers.empty());
        for (MeshRenderer* r : renderers) {
            ASSERT_NE(r->FarMesh(), nullptr);
            EXPECT_NE(r->FarMesh(), r->GetMesh());
            EXPECT_LT(r->FarMesh()->TriangleCount(), r->GetMesh()->TriangleCount());
            // The distance counts from the centre of the renderer's bounds, in any direction.
            const Bounds bounds = r->WorldBounds();
            // The switch lies at 120. The offset (90, 90, 0) is about 127 long although neither
            // part reaches 120, so it tells a true distance from one taken along single axes.
            for (const auto& [offset, far] :
                 {std::pair{glm::vec3(0, 0, 119), false}, std::pair{glm::vec3(0, 0, -121), true},
                  std::pair{glm::vec3(90, 90, 0), true}, std::pair{glm::vec3(0, 0, 0), false}}) {
                EXPECT_EQ(r->MeshSeenFrom(bounds.center + offset, bounds),
                          far ? r->FarMesh() : r->GetMesh())
                    << offset.x << " " << offset.y << " " << offset.z;
            }
        }
    }
    // Checked before the faulty template is used, so the single error counted afterwards can only
    // be its own.
    EXPECT_TRUE(rig.Errors().empty());
    // A far model without a mesh of the part's name is a load error that names it.
    Instantiate("Props/Odd");
    rig.Frame();
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], HasSubstr("Models/Buoy has no mesh \"PalmTree\""));
}

// ---- drawing ------------------------------------------------------------------------------------

TEST(ModelDrawTest, PanelsShowOnTheSideTheModelPutsThemFacingTheCamera) {
    // Uses a RenderRig of its own instead of the fixture, as it needs pixels and no asset folders.
    Testing::RenderRig rig;
    // Seen from behind (from -z), a model's right is on the screen's right. The red panel lies on
    // the model's left (glTF's +x), the green one on its right.
    const json document =
        PanelModel({{0.5f, 1.5f, -0.5f, 0.5f, 0, 0}, {-1.5f, -0.5f, -0.5f, 0.5f, 0, 1}},
                   {Unlit(Testing::kRed), Unlit(Testing::kGreen)});
    auto model = ParseText(document.dump());
    model->Instantiate();
    auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Testing::kBlue);
    camera.GetTransform().SetPosition({0, 0, -5});
    rig.Draw();

    // Projects the point through the camera as it stands at the time of the call, so the same
    // helper works after the camera has moved.
    const auto at = [&](glm::vec3 world) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        return rig.At({screen.x, screen.y});
    };
    EXPECT_TRUE(ColorNear(at({-1, 0, 0}), Testing::kRed));
    EXPECT_TRUE(ColorNear(at({1, 0, 0}), Testing::kGreen));
    // The panels end at x = -0.5 and 0.5, which leaves the background visible between them; the
    // next point lies above their top edge at 0.5.
    EXPECT_TRUE(ColorNear(at({0, 0, 0}), Testing::kBlue));
    EXPECT_TRUE(ColorNear(at({1, 1, 0}), Testing::kBlue));

    // From the front the panels face away and are not drawn.
    camera.GetTransform().SetPosition({0, 0, 5});
    // The half turn keeps the panels in view, so the blue found below means that their backs were
    // not drawn and not that the camera looked elsewhere.
    camera.GetTransform().SetEulerAngles({0, 180, 0});
    rig.Draw();
    EXPECT_TRUE(ColorNear(at({-1, 0, 0}), Testing::kBlue));
    EXPECT_TRUE(ColorNear(at({1, 0, 0}), Testing::kBlue));
}

}  // namespace
