/*
 * Provides records that describe their own fields to a visitor, covering plain values, an enum, a
 * nested record, lists and recursion. Stage combines most of these shapes, Node contains itself,
 * and SampleStage fills a Stage with fixed values that differ from its defaults.
 */
#pragma once

#include <string>
#include <vector>

#include "orvenna/security/EncryptedDataAsset.h"

// Serializable records for the tests of object graphs and encrypted data assets.
namespace GraphFixture {

enum class Theme { Ocean, Sky };
// Indexed by the enum's value, so the order must match Theme: Sky is 1 and finds "Sky".
inline constexpr std::string_view kThemeNames[] = {"Ocean", "Sky"};

class SpriteRef : public Orvenna::Security::EncryptedObjectBase {};

class Layout : public Engine::FieldList {
public:
    glm::vec2 offset{0};
    void DescribeFields(Engine::FieldVisitor& fields) override { fields.Field("offset", offset); }
};

class Stage : public Engine::FieldList {
public:
    int id = 0;
    std::string title;
    float speed = 1;
    Theme theme = Theme::Ocean;
    Layout layout;
    std::vector<SpriteRef> icons;
    std::vector<int> laps;
    void DescribeFields(Engine::FieldVisitor& fields) override {
        fields.Field("id", id);
        fields.Field("title", title);
        fields.Field("speed", speed);
        fields.Field("theme", theme, kThemeNames);
        fields.Field("layout", layout);
        fields.Field("icons", icons);
        fields.Field("laps", laps);
    }
};

class Node : public Engine::FieldList {
public:
    int value = 0;
    // A vector may hold the still incomplete Node, which lets the tree nest to any depth; a leaf
    // has an empty list.
    std::vector<Node> children;
    void DescribeFields(Engine::FieldVisitor& fields) override {
        fields.Field("value", value);
        fields.Field("children", children);
    }
};

inline Stage SampleStage() {
    Stage stage;
    stage.id = 7;
    stage.title = "Ocean";
    stage.speed = 1.5f;
    stage.theme = Theme::Sky;
    stage.layout.offset = {3, -4};
    // Three entries but two distinct guids: the repeated "g-1" covers a list with duplicates.
    for (const char* guid : {"g-1", "g-2", "g-1"}) {
        SpriteRef icon;
        icon.guid = guid;
        stage.icons.push_back(icon);
    }
    stage.laps = {3, 5};
    return stage;
}

}  // namespace GraphFixture
