/*
 * Turns glTF or GLB bytes into a finished Model in two stages: tinygltf parses the text or binary
 * form, then Converter copies materials, meshes and nodes into the engine's own types. Geometry is
 * followed from accessor to buffer view to buffer, with the ranges checked before ReadPart builds
 * a Mesh from them. The x axis is mirrored in positions, normals and node poses, and the triangle
 * winding is reversed to match. Nodes must be read before roots, since ReadNode checks the child
 * indices that ReadRoots then follows without checking.
 */
#include "engine/render/ModelReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <fmt/format.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <tiny_gltf.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/render/GltfElements.h"
#include "engine/render/GltfFiles.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {
namespace {

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF", little-endian
// Deeper trees than this are refused: building them would recurse that deep.
constexpr int kMaxDepth = 64;

using Gltf::CheckContainer;
using Gltf::ComponentCount;
using Gltf::ComponentSize;
using Gltf::Elements;
using Gltf::Fail;
using Gltf::FileAccess;
using Gltf::KeepPicture;
using Gltf::ReadU32;

// Converts one parsed file. It holds references to the parsed model and the file name, so both
// must outlive it. The code after a Fail call goes on to use the value just tested, so it relies
// on Fail not returning.
class Converter {
public:
    Converter(tinygltf::Model& gltf, const std::string& file) : gltf_(gltf), file_(file) {}

    // Appends one entry per glTF material in file order, so a primitive's material number can
    // serve unchanged as an index into this list.
    void ReadMaterials(std::vector<Model::MaterialEntry>& out) {
        for (std::size_t i = 0; i < gltf_.materials.size(); ++i) {
            const tinygltf::Material& source = gltf_.materials[i];
            const std::string where = fmt::format("material {}", i);
            // The extension's presence alone selects the unlit shader; its contents are not read.
            const bool unlit = source.extensions.count("KHR_materials_unlit") != 0;
            auto material = std::make_shared<Material>(Shader::Find(unlit ? "Unlit" : "Lit"));
            const auto& factor = source.pbrMetallicRoughness.baseColorFactor;
            if (factor.size() != 4) Fail(file_, where + ": baseColorFactor needs 4 numbers");
            material->SetColor({static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                                static_cast<float>(factor[2]), static_cast<float>(factor[3])});
            const int texture = source.pbrMetallicRoughness.baseColorTexture.index;
            // A negative index means that the material has no base colour texture, which is
            // allowed; too large an index is caught in TextureAt.
            if (texture >= 0) material->SetMainTexture(TextureAt(texture, where));
            // Only BLEND gives transparency. The other modes, MASK among them, are treated as
            // opaque.
            material->SetTransparent(source.alphaMode == "BLEND");
            out.push_back({source.name, std::move(material)});
        }
    }

    // The caller must pass an index within the file's meshes. Parts that ReadPart leaves out are
    // dropped, but the mesh is returned even with no parts, so that the mesh numbers held by nodes
    // still match.
    Model::MeshEntry ReadMesh(std::size_t index) {
        const tinygltf::Mesh& source = gltf_.meshes[index];
        Model::MeshEntry mesh;
        mesh.name = source.name;
        for (std::size_t p = 0; p < source.primitives.size(); ++p) {
            const std::string where = fmt::format("mesh {} part {}", index, p);
            if (auto part = ReadPart(source.primitives[p], where)) {
                mesh.parts.push_back(std::move(*part));
            }
        }
        return mesh;
    }

    // Reads one node's links and its local pose. The pose comes either from a matrix, which
    // returns early and so wins over the separate fields, or from translation, rotation and scale,
    // where an absent field keeps the Node's default.
    Model::Node ReadNode(std::size_t index) {
        const tinygltf::Node& source = gltf_.nodes[index];
        const std::string where = fmt::format("node {}", index);
        Model::Node node;
        node.name = source.name.empty() ? fmt::format("Node {}", index) : source.name;
        // A mesh of -1 means that the node draws nothing; anything below that or past the last
        // mesh is refused.
        if (source.mesh >= static_cast<int>(gltf_.meshes.size()) || source.mesh < -1) {
            Fail(file_, fmt::format("{}: mesh {} does not exist", where, source.mesh));
        }
        node.mesh = source.mesh;
        for (int child : source.children) {
            // ReadRoots and CheckDepth index arrays with these numbers without testing them again,
            // so a bad child has to be stopped here.
            if (child < 0 || child >= static_cast<int>(gltf_.nodes.size())) {
                Fail(file_, fmt::format("{}: child {} does not exist", where, child));
            }
            node.children.push_back(child);
        }
        // glTF's axes are right-handed with the model's right along -x: mirroring x brings
        // them into ours. A rotation mirrored so keeps w and x and negates y and z.
        if (!source.matrix.empty()) {
            if (source.matrix.size() != 16) Fail(file_, where + ": matrix needs 16 numbers");
            glm::mat4 matrix;
            for (int i = 0; i < 16; ++i) {
                // Both glTF and glm store matrices column by column, so number 12 goes to
                // matrix[3][0], the x of the translation.
                matrix[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<size_t>(i)]);
            }
            const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
            // Mirroring on both sides changes the space the node maps from as well as the one it
            // maps into. Neighbouring mirrors then cancel when a parent's matrix is multiplied by
            // its child's, so whole trees stay consistent. A translation of (5, 0, 0) becomes (-5,
            // 0, 0).
            matrix = mirror * matrix * mirror;
            glm::vec3 skew;
            glm::vec4 perspective;
            // The decomposition fails for a matrix that cannot be inverted, such as one with a
            // zero scale on some axis. Skew and perspective are required by the call but dropped,
            // as a node has no place for them.
            if (!glm::decompose(matrix, node.scale, node.rotation, node.position, skew,
                                perspective)) {
                Fail(file_, where + ": matrix is not a pose");
            }
            return node;
        }
        if (!source.translation.empty()) {
            if (source.translation.size() != 3) {
                Fail(file_, where + ": translation needs 3 numbers");
            }
            node.position = {-static_cast<float>(source.translation[0]),
                             static_cast<float>(source.translation[1]),
                             static_cast<float>(source.translation[2])};
        }
        if (!source.rotation.empty()) {
            if (source.rotation.size() != 4) Fail(file_, where + ": rotation needs 4 numbers");
            // glTF stores x, y, z, w while glm's constructor takes w first. A quarter turn about
            // y, stored as (0, 0.707, 0, 0.707), becomes w 0.707 and y -0.707, a turn the other
            // way.
            const glm::quat q(
                static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                -static_cast<float>(source.rotation[1]), -static_cast<float>(source.rotation[2]));
            const float length = glm::length(q);
            // Written as a negated comparison so that a NaN length fails too; the second test
            // catches infinity. Without them the division below could yield a meaningless
            // rotation.
            if (!(length > 1e-6f) || !std::isfinite(length)) {
                Fail(file_, where + ": rotation is not a rotation");
            }
            node.rotation = q / length;
        }
        if (!source.scale.empty()) {
            if (source.scale.size() != 3) Fail(file_, where + ": scale needs 3 numbers");
            // Scale keeps its signs: the mirror applied on both sides negates x twice, which
            // cancels.
            node.scale = {static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                          static_cast<float>(source.scale[2])};
        }
        return node;
    }

    // The scene's roots: the default scene's, the first scene's, or every node with no parent.
    // Every node has one parent at most and a root none, so each tree below a root is finite.
    std::vector<int> ReadRoots() {
        // Holds the parent of each node, or -1 for none. It is filled from the child lists because
        // glTF stores only the links downwards.
        std::vector<int> parents(gltf_.nodes.size(), -1);
        for (std::size_t i = 0; i < gltf_.nodes.size(); ++i) {
            for (int child : gltf_.nodes[i].children) {
                // This also catches a child listed twice by the same node, as its parent is
                // already set the second time.
                if (parents[static_cast<std::size_t>(child)] >= 0) {
                    Fail(file_, fmt::format("node {} has two parents", child));
                }
                parents[static_cast<std::size_t>(child)] = static_cast<int>(i);
            }
        }
        std::vector<int> roots;
        // Without scenes, the nodes that no other node lists become the roots. Nodes that form a
        // closed ring all have parents, so they are not reached from here.
        if (gltf_.scenes.empty()) {
            for (std::size_t i = 0; i < parents.size(); ++i) {
                if (parents[i] < 0) roots.push_back(static_cast<int>(i));
            }
            CheckDepth(roots);
            return roots;
        }
        // A negative defaultScene means that the file names none, and the first scene is taken.
        const int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (scene >= static_cast<int>(gltf_.scenes.size())) {
            Fail(file_, fmt::format("scene {} does not exist", scene));
        }
        for (int node : gltf_.scenes[static_cast<std::size_t>(scene)].nodes) {
            if (node < 0 || node >= static_cast<int>(gltf_.nodes.size())) {
                Fail(file_, fmt::format("scene {}: node {} does not exist", scene, node));
            }
            // A root with a parent could sit inside a ring of nodes, and CheckDepth would then go
            // round it until the depth limit stopped it.
            if (parents[static_cast<std::size_t>(node)] >= 0) {
                Fail(file_, fmt::format("scene {}: node {} is listed as a root but has a parent",
                                        scene, node));
            }
            roots.push_back(node);
        }
        CheckDepth(roots);
        return roots;
    }

private:
    // Walks the trees with a stack of its own instead of recursion, so a very deep file cannot
    // exhaust the call stack while being measured. It visits each node below a root once, because
    // ReadRoots has already refused second parents.
    void CheckDepth(const std::vector<int>& roots) {
        std::vector<std::pair<int, int>> open;  // node, depth
        open.reserve(roots.size());
        for (int root : roots) open.push_back({root, 1});
        while (!open.empty()) {
            const auto [node, depth] = open.back();
            open.pop_back();
            // Roots count as level 1, so a chain of 64 nodes passes and the 65th is refused.
            if (depth > kMaxDepth) {
                Fail(file_, fmt::format("node {} lies deeper than {} levels", node, kMaxDepth));
            }
            for (int child : gltf_.nodes[static_cast<std::size_t>(node)].children) {
                open.push_back({child, depth + 1});
            }
        }
    }

    // Resolves a texture to its picture and sampler and makes the engine texture on first use. The
    // index must not be negative, which ReadMaterials ensures.
    std::shared_ptr<Texture> TextureAt(int index, const std::string& where) {
        if (index >= static_cast<int>(gltf_.textures.size())) {
            Fail(file_, fmt::format("{}: texture {} does not exist", where, index));
        }
        const tinygltf::Texture& texture = gltf_.textures[static_cast<std::size_t>(index)];
        if (texture.source < 0 || texture.source >= static_cast<int>(gltf_.images.size())) {
            Fail(file_,
                 fmt::format("texture {}: picture {} does not exist", index, texture.source));
        }
        // A glTF texture without a sampler repeats, hence the default.
        bool repeat = true;
        if (texture.sampler >= 0) {
            if (texture.sampler >= static_cast<int>(gltf_.samplers.size())) {
                Fail(file_,
                     fmt::format("texture {}: sampler {} does not exist", index, texture.sampler));
            }
            const auto& sampler = gltf_.samplers[static_cast<std::size_t>(texture.sampler)];
            // There is one repeat flag for both axes, so clamping is chosen only when both ask for
            // it. A texture that clamps in s and repeats in t repeats in both, and mirrored repeat
            // counts as plain repeat.
            repeat = sampler.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE ||
                     sampler.wrapT != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        }
        // The key is the picture and not the texture number, so two glTF textures that show the
        // same picture with the same wrapping share one Texture, and the picture is decoded once
        // for them.
        const auto key = std::make_pair(texture.source, repeat);
        if (auto found = textures_.find(key); found != textures_.end()) return found->second;
        auto made =
            Texture::FromImage(Picture(texture.source), {.mipmaps = true, .repeat = repeat});
        textures_[key] = made;
        return made;
    }

    // Decodes a picture either straight from a buffer view or from the bytes the parser kept for
    // it. The index has been checked by TextureAt.
    Image Picture(int index) {
        const tinygltf::Image& image = gltf_.images[static_cast<std::size_t>(index)];
        const std::string name = fmt::format("{} picture {}", file_, index);
        if (image.bufferView >= 0) {
            const auto bytes = ViewBytes(image.bufferView, fmt::format("picture {}", index));
            return Image::Decode(bytes, name);
        }
        if (image.image.empty()) {
            Fail(file_, fmt::format("picture {} ({}) could not be read", index, image.uri));
        }
        return Image::Decode(image.image, name);
    }

    // The bytes of a buffer view, checked against its buffer.
    std::span<const std::uint8_t> ViewBytes(int index, const std::string& where) {
        if (index < 0 || index >= static_cast<int>(gltf_.bufferViews.size())) {
            Fail(file_, fmt::format("{}: buffer view {} does not exist", where, index));
        }
        const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<std::size_t>(index)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf_.buffers.size())) {
            Fail(file_,
                 fmt::format("buffer view {}: buffer {} does not exist", index, view.buffer));
        }
        const auto& data = gltf_.buffers[static_cast<std::size_t>(view.buffer)].data;
        // The subtraction comes second so that it cannot wrap below zero, and no sum is formed
        // that could overflow. With a buffer of 100 bytes, offset 90 and length 20, the test is 20
        // > 10 and the view is refused.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
            Fail(file_, fmt::format("buffer view {}: bytes {}..{} lie beyond buffer {} of {}",
                                    index, view.byteOffset, view.byteOffset + view.byteLength,
                                    view.buffer, data.size()));
        }
        // The span points into the parsed buffer without copying, so it is valid only while the
        // tinygltf model lives.
        return {data.data() + view.byteOffset, view.byteLength};
    }

    // Describes an accessor's elements without copying them. Once the checks have passed, every
    // element from 0 to count - 1 lies inside the buffer view.
    Elements Read(int index, const std::string& where) {
        if (index < 0 || index >= static_cast<int>(gltf_.accessors.size())) {
            Fail(file_, fmt::format("{}: accessor {} does not exist", where, index));
        }
        const tinygltf::Accessor& accessor = gltf_.accessors[static_cast<std::size_t>(index)];
        const std::string at = fmt::format("{}: accessor {}", where, index);
        Elements elements;
        elements.count = accessor.count;
        elements.componentType = accessor.componentType;
        elements.components = ComponentCount(accessor.type);
        elements.normalized = accessor.normalized;
        const int size = ComponentSize(accessor.componentType);
        if (size == 0 || elements.components == 0) {
            Fail(file_, at + ": unknown component or element type");
        }
        if (accessor.sparse.isSparse) Fail(file_, at + ": sparse accessors are not supported");
        // Refusing zero here is also what keeps count - 1 from wrapping in the range check below.
        if (accessor.count == 0) Fail(file_, at + ": no elements");
        // glTF allows an accessor without a buffer view, whose elements then stand for zeros.
        // Stride and data keep their defaults in that case.
        if (accessor.bufferView < 0) return elements;
        const auto bytes = ViewBytes(accessor.bufferView, at);
        const std::size_t element = static_cast<std::size_t>(size) * elements.components;
        const auto& view = gltf_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        // A byteStride of 0 means that elements are packed, each starting where the last one ends.
        elements.stride = view.byteStride ? view.byteStride : element;
        if (elements.stride < element) {
            Fail(file_, fmt::format("{}: a stride of {} bytes is less than its {}-byte elements",
                                    at, elements.stride, element));
        }
        // In 64 bits, so that no count can wrap the sum.
        const std::uint64_t end = std::uint64_t{accessor.byteOffset} +
                                  std::uint64_t{accessor.count - 1} * elements.stride + element;
        // The last element needs only its own size, not a full stride. Three elements of 12 bytes
        // with a stride of 16 and an offset of 4 end at 4 + 2 * 16 + 12 = 48, so a view of 48
        // bytes is just enough.
        if (end > bytes.size()) {
            Fail(file_, fmt::format("{}: {} elements need {} bytes of buffer view {}, which has {}",
                                    at, accessor.count, end, accessor.bufferView, bytes.size()));
        }
        elements.data = bytes.data() + accessor.byteOffset;
        return elements;
    }

    // Checks an accessor's format against what its use allows. With normalizedIntegers set,
    // integer components must carry the normalised flag, while floats pass without it.
    void Require(const Elements& elements, const std::string& where,
                 std::initializer_list<int> components, std::initializer_list<int> types,
                 bool normalizedIntegers) {
        const bool countOk = std::find(components.begin(), components.end(), elements.components) !=
                             components.end();
        const bool typeOk =
            std::find(types.begin(), types.end(), elements.componentType) != types.end();
        const bool normalOk = !normalizedIntegers ||
                              elements.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                              elements.normalized;
        if (!countOk || !typeOk || !normalOk) {
            Fail(file_, fmt::format("{}: {} components of type {}{} are not allowed here", where,
                                    elements.components, elements.componentType,
                                    elements.normalized ? " (normalised)" : ""));
        }
    }

    // Returns nullptr and leaves out empty when the primitive lacks the attribute, which is how
    // ReadPart later tells which ones are present. Otherwise the pointer refers to the caller's
    // optional and lives as long as that does.
    const Elements* Attribute(const tinygltf::Primitive& primitive, const char* name,
                              const std::string& where, std::optional<Elements>& out) {
        const auto found = primitive.attributes.find(name);
        if (found == primitive.attributes.end()) return nullptr;
        out = Read(found->second, fmt::format("{} {}", where, name));
        return &*out;
    }

    // Builds one mesh part in stages: check the attributes, gather the vertex order, turn it into
    // separate triangles, copy the vertex data and fill the Mesh. Points and lines give an empty
    // result with a warning instead of failing the whole file.
    std::optional<Model::Part> ReadPart(const tinygltf::Primitive& primitive,
                                        const std::string& where) {
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            Log::Warning("{}: {} draws points or lines, which are left out", file_, where);
            return std::nullopt;
        }
        std::optional<Elements> positions, normals, colors, uvs;
        if (!Attribute(primitive, "POSITION", where, positions)) {
            Fail(file_, where + ": no POSITION");
        }
        const std::size_t count = positions->count;
        Require(*positions, where + " POSITION", {3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, false);
        // The loops below read each attribute at every position's index, so a shorter list would
        // be read past its end.
        const auto sameCount = [&](const Elements& e, const char* name) {
            if (e.count != count) {
                Fail(file_, fmt::format("{}: {} {} for {} positions", where, e.count, name, count));
            }
        };
        if (Attribute(primitive, "NORMAL", where, normals)) {
            Require(*normals, where + " NORMAL", {3}, {TINYGLTF_COMPONENT_TYPE_FLOAT}, false);
            sameCount(*normals, "normals");
        }
        const std::initializer_list<int> unitTypes = {TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
        if (Attribute(primitive, "COLOR_0", where, colors)) {
            Require(*colors, where + " COLOR_0", {3, 4}, unitTypes, true);
            sameCount(*colors, "colours");
        }
        if (Attribute(primitive, "TEXCOORD_0", where, uvs)) {
            Require(*uvs, where + " TEXCOORD_0", {2}, unitTypes, true);
            sameCount(*uvs, "uvs");
        }

        std::vector<std::uint32_t> order;
        if (primitive.indices >= 0) {
            const Elements indices = Read(primitive.indices, where + " indices");
            Require(indices, where + " indices", {1},
                    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                    false);
            order.reserve(indices.count);
            for (std::size_t i = 0; i < indices.count; ++i) {
                const std::uint32_t index = indices.Index(i);
                // These indices are later used to look up values directly, so this is the check
                // that keeps those reads in range.
                if (index >= count) {
                    Fail(file_, fmt::format("{}: index {} at {} is beyond its {} positions", where,
                                            index, i, count));
                }
                order.push_back(index);
            }
        } else {
            order.resize(count);
            // Without indices the vertices are used in the order they are stored.
            for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
        }
        // Triangles, wound the other way round: the mirror turns glTF's fronts into backs.
        std::vector<std::uint32_t> triangles;
        const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            triangles.insert(triangles.end(), {a, c, b});
        };
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            if (order.size() % 3 != 0) {
                Fail(file_, fmt::format("{}: {} indices is not a whole number of triangles", where,
                                        order.size()));
            }
            for (std::size_t i = 0; i + 2 < order.size(); i += 3) {
                add(order[i], order[i + 1], order[i + 2]);
            }
        } else {
            // Each step adds one triangle. Comparing i + 2 with the size, instead of i with the
            // size less 2, avoids wrapping when there are fewer than two indices; such a part gets
            // no triangles.
            for (std::size_t i = 0; i + 2 < order.size(); ++i) {
                if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
                    add(order[0], order[i + 1], order[i + 2]);
                } else if (i % 2 == 0) {
                    add(order[i], order[i + 1], order[i + 2]);
                } else {
                    // Every second triangle of a strip runs the other way, so its first two
                    // corners are swapped to keep all fronts on one side. For vertices 0 to 3, i =
                    // 1 passes (2, 1, 3), which add stores as 2, 3, 1.
                    add(order[i + 1], order[i], order[i + 2]);
                }
            }
        }

        std::vector<glm::vec3> p(count), n;
        for (std::size_t i = 0; i < count; ++i) {
            p[i] = {-positions->Float(i, 0), positions->Float(i, 1), positions->Float(i, 2)};
            if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(p[i].z)) {
                Fail(file_, fmt::format("{}: position {} is not a finite number", where, i));
            }
        }
        if (normals) {
            n.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                n[i] = {-normals->Float(i, 0), normals->Float(i, 1), normals->Float(i, 2)};
            }
        }
        std::vector<Color> c;
        if (colors) {
            c.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                c[i] = {colors->Float(i, 0), colors->Float(i, 1), colors->Float(i, 2),
                        colors->components == 4 ? colors->Float(i, 3) : 1.0f};
            }
        }
        std::vector<glm::vec2> t;
        if (uvs) {
            t.resize(count);
            // glTF's uv starts at a picture's upper left, ours at its lower left.
            for (std::size_t i = 0; i < count; ++i) t[i] = {uvs->Float(i, 0), 1 - uvs->Float(i, 1)};
        }

        // A material of -1 means none, and it is passed on as such in the part.
        if (primitive.material < -1 ||
            primitive.material >= static_cast<int>(gltf_.materials.size())) {
            Fail(file_, fmt::format("{}: material {} does not exist", where, primitive.material));
        }
        auto mesh = std::make_shared<Mesh>();
        if (!normals) {
            // Without normals a surface is drawn flat: each triangle gets corners of its own.
            const auto unweld = [&](auto& values) {
                // Absent colours or uvs stay empty instead of being indexed.
                if (values.empty()) return;
                std::remove_reference_t<decltype(values)> apart;
                apart.reserve(triangles.size());
                for (std::uint32_t index : triangles) apart.push_back(values[index]);
                values = std::move(apart);
            };
            // All three lists must be expanded through the old indices before these are renumbered
            // below, so that each corner keeps its own values. A quad of 4 positions and 6 indices
            // ends with 6 positions and the indices 0 to 5.
            unweld(p);
            unweld(c);
            unweld(t);
            for (std::size_t i = 0; i < triangles.size(); ++i) {
                triangles[i] = static_cast<std::uint32_t>(i);
            }
        }
        mesh->SetPositions(std::move(p));
        mesh->SetColors(std::move(c));
        mesh->SetUvs(std::move(t));
        mesh->SetIndices(std::move(triangles));
        if (normals) {
            mesh->SetNormals(std::move(n));
        } else {
            // Needs the positions and indices set above. As no corner is shared here, each normal
            // comes from a single triangle.
            mesh->RecalculateNormals();
        }
        return Model::Part{std::move(mesh), primitive.material};
    }

    tinygltf::Model& gltf_;
    const std::string& file_;
    // Textures made so far, by picture number and repeat flag; the cache lasts for one file.
    std::map<std::pair<int, bool>, std::shared_ptr<Texture>> textures_;
};

}  // namespace

std::shared_ptr<Model> ModelReader::Read(std::span<const std::uint8_t> bytes,
                                         const std::string& fileName, std::string name,
                                         const std::filesystem::path& folder) {
    // The length is tested first because reading the magic number takes four bytes. Anything
    // without it is parsed as JSON text.
    const bool binary = bytes.size() >= 4 && ReadU32(bytes.data()) == kGlbMagic;
    if (binary) CheckContainer(bytes, fileName);
    // The parser takes the length as an unsigned int, so a larger size would be cut short by the
    // casts below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) Fail(fileName, "too large");

    // The parser is given a pointer to this object for its file callbacks, so it has to outlive
    // the parsing.
    FileAccess access{folder};
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks(
        {&FileAccess::Exists, &FileAccess::Expand, &FileAccess::Read, &FileAccess::Write, &access});
    // Replaces the parser's own image decoding, leaving that work to Converter::Picture.
    parser.SetImageLoader(&KeepPicture, nullptr);
    tinygltf::Model gltf;
    std::string error, warning;
    const std::string base = folder.string();
    const bool ok = binary
                        ? parser.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                                      static_cast<unsigned int>(bytes.size()), base)
                        : parser.LoadASCIIFromString(&gltf, &error, &warning,
                                                     reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<unsigned int>(bytes.size()), base);
    if (!ok) {
        while (!error.empty() && error.back() == '\n') error.pop_back();
        Fail(fileName, error.empty() ? std::string("not a glTF file") : error);
    }

    auto model = std::make_shared<Model>();
    model->name_ = std::move(name);
    Converter converter(gltf, fileName);
    converter.ReadMaterials(model->materials_);
    std::map<std::string, int> names;
    for (std::size_t i = 0; i < gltf.meshes.size(); ++i) {
        Model::MeshEntry mesh = converter.ReadMesh(i);
        // A mesh without a name gets one from its number, such as "Mesh 3". One that repeats an
        // earlier name has its number appended, so a second "Wheel" at index 2 becomes "Wheel 2".
        if (mesh.name.empty() || names.count(mesh.name)) {
            mesh.name =
                mesh.name.empty() ? fmt::format("Mesh {}", i) : fmt::format("{} {}", mesh.name, i);
        }
        names[mesh.name] = static_cast<int>(i);
        model->meshes_.push_back(std::move(mesh));
    }
    // Nodes keep their file order, so the child and root numbers taken from the file index this
    // list directly.
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
        model->nodes_.push_back(converter.ReadNode(i));
    }
    model->roots_ = converter.ReadRoots();
    model->Finish();
    return model;
}

}  // namespace Engine
