/*
 * Checks that a registered object graph survives serializing and reading back, and that the reader
 * answers null to input it can't fully accept. Good graphs come from the sample stage and from
 * chains of nodes; malformed ones are written byte by byte with a small builder, as the serializer
 * starts from real objects. The types are registered here at program start, and the asset tests
 * depend on that too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvenna/security/ObjectGraph.h"
#include "support/orvenna/GraphFixture.h"

using namespace Orvenna::Security;
using namespace GraphFixture;

// For every test of this program.
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::Stage, "tests");
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::Layout, "tests");
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::SpriteRef, "tests");
ORVENNA_REGISTER_SERIALIZABLE(GraphFixture::Node, "tests");

namespace {

// Builds depth + 1 nested nodes whose values count down to 0: Chain(2) holds 2, 1 and 0.
Node Chain(int depth) {
    Node node;
    node.value = depth;
    if (depth > 0) node.children.push_back(Chain(depth - 1));
    return node;
}

// Bytes in the graph format, written by hand.
struct Bytes {
    std::vector<std::uint8_t> out;
    Bytes& U8(std::uint8_t v) {
        out.push_back(v);
        return *this;
    }
    Bytes& U32(std::uint32_t v) {
        // Lowest byte first whatever the host's byte order: 9 becomes 09 00 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& Text(std::string_view text) {
        // The length in bytes comes first and no terminator follows, so "value" takes 4 + 5 = 9
        // bytes.
        U32(static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
        return *this;
    }
};

}  // namespace

TEST(ObjectGraphTest, ARegisteredGraphComesBackWhole) {
    Stage stage = SampleStage();
    const auto bytes = ObjectGraph::Serialize(stage);
    auto parsed = ObjectGraph::Deserialize(bytes);
    ASSERT_NE(parsed, nullptr);
    auto* copy = dynamic_cast<Stage*>(parsed.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 7);
    EXPECT_EQ(copy->title, "Ocean");
    EXPECT_EQ(copy->speed, 1.5f);
    EXPECT_EQ(copy->theme, Theme::Sky);
    EXPECT_EQ(copy->layout.offset, glm::vec2(3, -4));
    ASSERT_EQ(copy->icons.size(), 3u);
    EXPECT_EQ(copy->icons[1].guid, "g-2");
    EXPECT_EQ(copy->laps, (std::vector<int>{3, 5}));
}

TEST(ObjectGraphTest, EveryTruncationGivesNull) {
    Stage stage = SampleStage();
    const auto bytes = ObjectGraph::Serialize(stage);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_EQ(ObjectGraph::Deserialize(std::span(bytes).first(size)), nullptr) << size;
    }
    // One byte too many is refused as well, so a graph must use up its input exactly.
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(ObjectGraph::Deserialize(longer), nullptr);
}

TEST(ObjectGraphTest, DepthIsBounded) {
    // Chain(n) nests n + 1 nodes, so this one has exactly kMaxDepth levels and must still load.
    // The deeper one below is serialized without complaint; the limit is applied on reading.
    Node shallow = Chain(ObjectGraph::kMaxDepth - 1);
    EXPECT_NE(ObjectGraph::Deserialize(ObjectGraph::Serialize(shallow)), nullptr);
    Node deep = Chain(ObjectGraph::kMaxDepth + 5);
    EXPECT_EQ(ObjectGraph::Deserialize(ObjectGraph::Serialize(deep)), nullptr);
}

TEST(ObjectGraphTest, CyclesUnknownTypesAndMisfitsGiveNull) {
    const std::string node = Engine::TypeName<Node>();
    // A node whose child is itself.
    Bytes cycle;
    // After the leading number come the record count and the records: type name, field count, then
    // for each field its name, a kind byte and the value. Kind 11 is a list with its length, kind
    // 10 the index of a record; index 0 here points back to the node itself.
    cycle.U32(0x3147564F).U32(1).Text(node).U32(1).Text("children").U8(11).U32(1).U8(10).U32(0);
    EXPECT_EQ(ObjectGraph::Deserialize(cycle.out), nullptr);
    // The same child twice is no cycle.
    Bytes shared;
    shared.U32(0x3147564F).U32(2).Text(node).U32(1).Text("children").U8(11).U32(2);
    shared.U8(10).U32(1).U8(10).U32(1).Text(node).U32(1).Text("value").U8(2).U32(9);
    auto twice = ObjectGraph::Deserialize(shared.out);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(dynamic_cast<Node&>(*twice).children.at(1).value, 9);

    Bytes unknown;
    unknown.U32(0x3147564F).U32(1).Text("Game::Unregistered").U32(0);
    EXPECT_EQ(ObjectGraph::Deserialize(unknown.out), nullptr);
    Bytes field;
    field.U32(0x3147564F).U32(1).Text(node).U32(1).Text("colour").U8(2).U32(1);
    EXPECT_EQ(ObjectGraph::Deserialize(field.out), nullptr);
    Bytes kind;
    // The field exists, but the value is text where Node has a number.
    kind.U32(0x3147564F).U32(1).Text(node).U32(1).Text("value").U8(4).Text("nine");
    EXPECT_EQ(ObjectGraph::Deserialize(kind.out), nullptr);
    // A record of another type than the field's.
    Bytes other;
    other.U32(0x3147564F).U32(2).Text(node).U32(1).Text("children").U8(11).U32(1).U8(10).U32(1);
    other.Text(Engine::TypeName<Stage>()).U32(0);
    EXPECT_EQ(ObjectGraph::Deserialize(other.out), nullptr);

    // A binder may map an old name to a registered one.
    Bytes renamed;
    renamed.U32(0x3147564F).U32(1).Text("Old::Node").U32(1).Text("value").U8(2).U32(4);
    // Without a binder the old name is looked up as it stands and isn't registered.
    EXPECT_EQ(ObjectGraph::Deserialize(renamed.out), nullptr);
    auto mapped = ObjectGraph::Deserialize(
        renamed.out, [&](const std::string& name) { return name == "Old::Node" ? node : name; });
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(dynamic_cast<Node&>(*mapped).value, 4);
}
