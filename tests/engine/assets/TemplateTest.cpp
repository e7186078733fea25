/*
 * Checks that objects built from JSON templates get the right fields, references and children, and
 * that live copies, scenes and plain field records follow the same rules. The component types at
 * the top describe their fields through DescribeFields, and their registrations let a template
 * name them by type. Each fixture test writes its templates to a temporary content root and then
 * calls Instantiate or loads a scene. Car notes what its Awake saw, which proves that fields and
 * references are set first. The error tests compare message text, so the wording and the path to
 * the bad field are part of what is tested.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/LoadError.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace Race {

enum class Gear { Low, High };
// The names stand in the order of the enum values, so "High" at index 1 goes with Gear::High. A
// new gear needs its name at the same position.
constexpr std::string_view kGears[] = {"Low", "High"};

// A record nested in a component, with no type name of its own in the JSON. A field the JSON
// leaves out keeps the default given here, so {"tint": [0, 0, 1]} leaves size at 1.
struct Style : FieldList {
    float size = 1;
    Color tint = Color::White();
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("size", size);
        fields.Field("tint", tint);
    }
};

// Puts an object reference inside a list element, so that paths must be resolved, and copies
// redirected, below the component's top level too.
struct Wheel : FieldList {
    float radius = 0.5f;
    Handle<SceneObject> hub;
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("radius", radius);
        fields.Field("hub", hub);
    }
};

// Has a field of each kind the tests read: plain values, an enum, handles to an object, a
// component and a transform, a list, a record, a list of records and an asset reference.
class Car : public Component {
public:
    float speed = 0;
    int laps = 0;
    std::string label;
    bool boosted = false;
    Color paint = Color::Black();
    glm::vec3 offset{0};
    Gear gear = Gear::Low;
    Handle<SceneObject> target;
    Handle<Car> rival;
    Handle<Transform> pivot;
    std::vector<int> splits;
    Style style;
    std::vector<Wheel> wheels;
    AssetReference<TextAsset> notes;

    // What Awake found in place.
    float speedAtAwake = -1;
    bool targetAtAwake = false;

    // The two AtAwake members are left out on purpose of this list: a template cannot set them and
    // a copy does not inherit them, so their values come from the object's own Awake.
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("speed", speed);
        fields.Field("laps", laps);
        fields.Field("label", label);
        fields.Field("boosted", boosted);
        fields.Field("paint", paint);
        fields.Field("offset", offset);
        fields.Field("gear", gear, kGears);
        fields.Field("target", target);
        fields.Field("rival", rival);
        fields.Field("pivot", pivot);
        fields.Field("splits", splits);
        fields.Field("style", style);
        fields.Field("wheels", wheels);
        fields.Field("notes", notes);
    }
    // The starting values -1 and false differ from what the tests expect, so an Awake that ran too
    // early, or not at all, shows up.
    void Awake() override {
        speedAtAwake = speed;
        targetAtAwake = target.IsAlive();
    }
};

class Badge : public Component {
public:
    int fontSize = 10;
    void DescribeFields(FieldVisitor& fields) override { fields.Field("fontSize", fontSize); }
};

// A transform type of its own, as the interface's layout rectangle is.
class Rect : public Transform {
public:
    glm::vec2 anchor{0};
    void DescribeFields(FieldVisitor& fields) override {
        // The base fields must be described as well, or keys such as localPosition would not be
        // known for a Rect.
        Transform::DescribeFields(fields);
        fields.Field("anchor", anchor);
    }
};

// Shares its short name with Pit::Label, so a template that says just "Label" cannot be resolved.
// "Car" can, as only one registered type ends in it.
class Label : public Component {};

}  // namespace Race

namespace Pit {
class Label : public Component {};
}  // namespace Pit

ENGINE_REGISTER_COMPONENT(Race::Car);
ENGINE_REGISTER_COMPONENT(Race::Badge);
ENGINE_REGISTER_COMPONENT(Race::Rect);
ENGINE_REGISTER_COMPONENT(Race::Label);
ENGINE_REGISTER_COMPONENT(Pit::Label);

namespace {

class TemplateTest : public ::testing::Test {
protected:
    TemplateTest() { store.SetRoots({content.Path()}); }

    Testing::TestRuntime rig;
    Testing::TemporaryFolder content;
    AssetStore& store = AssetStore::Current();
};

// Throws when the path leads nowhere, so a missing child fails the test with its path instead of
// following a null pointer.
SceneObject& Child(const SceneObject& object, std::string_view path) {
    Transform* found = object.GetTransform().Find(path);
    if (!found) throw InvalidOperationException(fmt::format("no child {}", path));
    return found->Owner();
}

TEST_F(TemplateTest, InstantiateSetsEveryFieldBeforeAwake) {
    // The car names its type by the short form, and its target and pivot point at children written
    // further down, so references can be resolved only once the whole tree exists.
    content.Write("Cars/Red.json", R"({
        "tag": "Player", "layer": 3,
        "transform": {"type": "Race::Rect", "localPosition": [1, 2, 3], "anchor": [0.5, 1]},
        "components": [{
            "type": "Car", "speed": 12.5, "laps": 3, "label": "Red", "boosted": true,
            "paint": "#FF800040", "offset": [0, 1, -2], "gear": "High", "target": "Body/Cabin",
            "rival": null, "pivot": "Body", "splits": [30, 31, 29],
            "style": {"tint": [0, 0, 1]},
            "wheels": [{"radius": 0.7, "hub": "Body"}, {}], "notes": "Notes/Red"
        }],
        "children": [
            {"name": "Body", "children": [{"name": "Cabin", "active": false}]},
            {"name": "Badge", "components": [{"type": "Race::Badge", "fontSize": 24,
                                              "enabled": false}]}
        ]
    })");
    SceneObject& car = Instantiate("Cars/Red");

    EXPECT_EQ(car.Name(), "Red") << "the root is named after its file";
    EXPECT_EQ(car.Tag(), "Player");
    EXPECT_EQ(car.Layer(), 3);
    auto* rect = dynamic_cast<Race::Rect*>(&car.GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(rect->anchor, glm::vec2(0.5f, 1));

    auto* c = car.GetComponent<Race::Car>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->speed, 12.5f);
    EXPECT_EQ(c->laps, 3);
    EXPECT_EQ(c->label, "Red");
    EXPECT_TRUE(c->boosted);
    // The digits are read in pairs as red, green, blue and alpha: FF is 255 and gives 1, 80 is
    // 128, 00 is 0 and 40 is 64, each divided by 255.
    EXPECT_EQ(c->paint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_EQ(c->offset, glm::vec3(0, 1, -2));
    EXPECT_EQ(c->gear, Race::Gear::High);
    EXPECT_EQ(c->target.Get(), &Child(car, "Body/Cabin"));
    EXPECT_FALSE(c->rival);
    EXPECT_EQ(c->pivot.Get(), &Child(car, "Body").GetTransform());
    EXPECT_THAT(c->splits, ElementsAre(30, 31, 29));
    EXPECT_EQ(c->style.size, 1) << "a record keeps the fields it does not name";
    // Three numbers give an opaque colour, with alpha filled in as 1.
    EXPECT_EQ(c->style.tint, (Color{0, 0, 1, 1}));
    ASSERT_EQ(c->wheels.size(), 2u);
    EXPECT_EQ(c->wheels[0].radius, 0.7f);
    EXPECT_EQ(c->wheels[0].hub.Get(), &Child(car, "Body"));
    // The empty entry {} still makes a wheel, with the default radius.
    EXPECT_EQ(c->wheels[1].radius, 0.5f);
    // No file is written at this address, so the field holds just the address and building the car
    // does not need the asset.
    EXPECT_EQ(c->notes.Address(), "Notes/Red");

    EXPECT_EQ(c->speedAtAwake, 12.5f) << "Awake runs once the fields are in place";
    EXPECT_TRUE(c->targetAtAwake) << "and the references";
    EXPECT_FALSE(Child(car, "Body/Cabin").ActiveSelf());
    auto* badge = Child(car, "Badge").GetComponent<Race::Badge>();
    EXPECT_EQ(badge->fontSize, 24);
    EXPECT_FALSE(badge->IsEnabled());
    // A disabled component is still woken, since enabled and awake are separate states.
    EXPECT_TRUE(badge->HasAwoken());
    EXPECT_FALSE(car.IsHeld());
}

TEST_F(TemplateTest, IncludesStartFromTheirTreeAndOverridesSetOnlyWhatTheyName) {
    // A card whose car points at its own title: the path starts at the card's root, wherever the
    // card is included.
    content.Write("Kit/Card.json", R"({
        "name": "Card", "tag": "Kit",
        "transform": {"localPosition": [5, 0, 0], "localScale": [2, 2, 2]},
        "components": [{"type": "Race::Car", "speed": 1, "laps": 2, "target": "Title"},
                       {"type": "Race::Badge", "fontSize": 1},
                       {"type": "Race::Badge", "fontSize": 2}],
        "children": [{"name": "Title", "components": [{"type": "Race::Badge", "fontSize": 10}]},
                     {"name": "Icon"}]
    })");
    // Lays overrides over the card at two levels: the root is the card itself with changes, and
    // its new child Body is a second, separate card. The empty Badge entry changes nothing but
    // takes the first place, so that the next entry reaches the second badge.
    content.Write("Dialog/Shop.json", R"({
        "include": "Kit/Card", "name": "Shop",
        "transform": {"localPosition": [0, 7, 0]},
        "components": [{"type": "Race::Car", "speed": 5},
                       {"type": "Race::Badge"},
                       {"type": "Race::Badge", "fontSize": 20},
                       {"type": "Race::Badge", "fontSize": 30}],
        "children": [
            {"name": "Title", "active": false,
             "components": [{"type": "Race::Badge", "fontSize": 40}]},
            {"name": "Body", "include": "Kit/Card",
             "components": [{"type": "Race::Car", "laps": 9}]}
        ]
    })");
    SceneObject& shop = Instantiate("Dialog/Shop");

    EXPECT_EQ(shop.Name(), "Shop");
    EXPECT_EQ(shop.Tag(), "Kit") << "what the override leaves out comes from the include";
    // The override names only the position, so [5, 0, 0] is replaced as a whole while the scale of
    // 2 stays.
    EXPECT_EQ(shop.GetTransform().LocalPosition(), glm::vec3(0, 7, 0));
    EXPECT_EQ(shop.GetTransform().LocalScale(), glm::vec3(2));
    auto* car = shop.GetComponent<Race::Car>();
    EXPECT_EQ(car->speed, 5);
    EXPECT_EQ(car->laps, 2);
    EXPECT_EQ(car->target.Get(), &Child(shop, "Title"));
    std::vector<Race::Badge*> badges;
    shop.GetComponents(badges);
    // The card brings badges of 1 and 2. The override's entries are empty, 20 and 30, which gives
    // 1, 20 and 30.
    ASSERT_EQ(badges.size(), 3u) << "the n-th of a type overrides the n-th; more are added";
    EXPECT_EQ(badges[0]->fontSize, 1);
    EXPECT_EQ(badges[1]->fontSize, 20);
    EXPECT_EQ(badges[2]->fontSize, 30);

    // Children are matched by name: Title is changed in place, Icon stays, and Body has no match
    // and goes to the end.
    ASSERT_EQ(shop.Children().size(), 3u);
    EXPECT_EQ(shop.Children()[0]->Name(), "Title");
    EXPECT_EQ(shop.Children()[1]->Name(), "Icon");
    EXPECT_FALSE(Child(shop, "Title").ActiveSelf());
    EXPECT_EQ(Child(shop, "Title").GetComponent<Race::Badge>()->fontSize, 40);
    // The two are the transform, which counts as a component, and the single badge.
    EXPECT_EQ(Child(shop, "Title").Components().size(), 2u) << "overridden, not added";

    SceneObject& body = Child(shop, "Body");
    EXPECT_EQ(body.GetComponent<Race::Car>()->laps, 9);
    // Both cards have a Title. Starting from the shop's root would find the outer one, so this
    // shows that the starting point belongs to the included file.
    EXPECT_EQ(body.GetComponent<Race::Car>()->target.Get(), &Child(body, "Title"))
        << "an included card's paths start at the card";
}

TEST_F(TemplateTest, ReferencesFollowPathsTypesAndPointForwards) {
    // Uses the forms a reference can take: "." for the root, a plain path, a path with a type
    // after a colon, and a type alone. The seat that pivot names is not in this file, so the
    // template works only with a child added from outside.
    content.Write("Cars/Pair.json", R"({
        "name": "Pair",
        "components": [{"type": "Race::Car", "target": ".", "rival": "B",
                        "pivot": "B/Seat:Engine::Transform"}],
        "children": [{"name": "B", "components": [
                         {"type": "Race::Badge"},
                         {"type": "Race::Car", "rival": ":Race::Car", "target": "B"}]},
                     {"name": "Late"}]
    })");
    // Written in the other order: B's components come first, its children later.
    content.Write("Cars/Seated.json", R"({"include": "Cars/Pair",
        "children": [{"name": "B", "children": [{"name": "Seat"}]}]})");
    SceneObject& pair = Instantiate("Cars/Seated");
    auto* a = pair.GetComponent<Race::Car>();
    auto* b = Child(pair, "B").GetComponent<Race::Car>();
    EXPECT_EQ(a->target.Get(), &pair);
    // B's first component after the transform is a Badge, so the type of the field, not the
    // position, picks the Car.
    EXPECT_EQ(a->rival.Get(), b) << "an object's path finds its component of the field's type";
    EXPECT_EQ(a->pivot.Get(), &Child(pair, "B/Seat").GetTransform());
    EXPECT_EQ(b->rival.Get(), a) << "':Type' is a component of the root";
    // The path is written on B itself. Read from B it would look for a child called B and find
    // none.
    EXPECT_EQ(b->target.Get(), &Child(pair, "B")) << "paths start at the file's root";
}

TEST_F(TemplateTest, BadContentIsALoadExceptionNamingFileAndFieldAndLeavesNothing) {
    // Each file is faulty by itself or through what it includes. Cycle/B and Kit/Broken are there
    // to be included by others, to show which file the message then names.
    const std::pair<std::string_view, std::string_view> files[] = {
        {"Bad/Syntax.json", "{\"name\": \"X\",\n \"layer\": }"},
        {"Bad/Key.json", R"({"childs": []})"},
        {"Bad/Type.json",
         R"({"children": [{"name": "Body", "components": [{"type": "Race::Carr"}]}]})"},
        {"Bad/Ambiguous.json", R"({"components": [{"type": "Label"}]})"},
        {"Bad/Unnamed.json", R"({"children": [{"active": true}]})"},
        {"Bad/Field.json",
         R"({"children": [{"name": "Body", "children": [{"name": "Title", "components": [
               {"type": "Race::Badge", "fontSise": 3}]}]}]})"},
        {"Bad/Kind.json",
         R"({"children": [{"name": "Body", "children": [{"name": "Title", "components": [
               {"type": "Race::Badge", "fontSize": "big"}]}]}]})"},
        {"Bad/Whole.json", R"({"components": [{"type": "Race::Badge", "fontSize": 1.5}]})"},
        {"Bad/Record.json", R"({"components": [{"type": "Race::Car", "style": {"tint": "red"}}]})"},
        {"Bad/Element.json",
         R"({"components": [{"type": "Race::Car", "wheels": [{}, {"radius": true}]}]})"},
        {"Bad/Enum.json", R"({"components": [{"type": "Race::Car", "gear": "Reverse"}]})"},
        {"Bad/Path.json", R"({"components": [{"type": "Race::Car", "target": "Body/Nowhere"}]})"},
        {"Bad/Fit.json",
         R"({"components": [{"type": "Race::Car", "rival": "Body"}],
             "children": [{"name": "Body"}]})"},
        {"Bad/Include.json", R"({"include": "Kit/Nothing"})"},
        {"Cycle/A.json", R"({"children": [{"name": "B", "include": "Cycle/B"}]})"},
        {"Cycle/B.json", R"({"include": "Cycle/A"})"},
        {"Kit/Broken.json", R"({"components": [{"type": "Race::Badge", "fontSize": false}]})"},
        {"Bad/UsesBroken.json", R"({"children": [{"name": "Slot", "include": "Kit/Broken"}]})"},
        {"Bad/List.json", R"({"objects": [{"name": "A"}]})"},
        {"Bad/IncludesList.json", R"({"include": "Bad/List"})"},
    };
    for (const auto& [name, text] : files) content.Write(name, std::string(text));

    // Pairs an address with part of its expected message. For Bad/Syntax the stray brace on the
    // second line follows a space, "layer" in quotes, a colon and a space, which puts it at column
    // 11. Objects are named by their path below the root, so a fault on the root shows no path.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Bad/Syntax", "Bad/Syntax.json: malformed JSON: parse error at line 2, column 11"},
        {"Bad/Key", "Bad/Key.json: unknown key 'childs'"},
        {"Bad/Type",
         "Bad/Type.json: Body: components[0].type: unknown component type 'Race::Carr'"},
        {"Bad/Ambiguous",
         "Bad/Ambiguous.json: components[0].type: 'Label' could be Race::Label or Pit::Label"},
        {"Bad/Unnamed", "Bad/Unnamed.json: children[0]: an object needs a \"name\""},
        {"Bad/Field", "Bad/Field.json: Body/Title: Race::Badge.fontSise: no such field"},
        {"Bad/Kind",
         "Bad/Kind.json: Body/Title: Race::Badge.fontSize: expected a number, not a string"},
        {"Bad/Whole", "Bad/Whole.json: Race::Badge.fontSize: expected a whole number"},
        {"Bad/Record", "Bad/Record.json: Race::Car.style.tint: expected a colour"},
        {"Bad/Element",
         "Bad/Element.json: Race::Car.wheels[1].radius: expected a number, not a boolean"},
        {"Bad/Enum", "Bad/Enum.json: Race::Car.gear: expected one of Low, High"},
        {"Bad/Path", "Bad/Path.json: Race::Car.target: no object at 'Body/Nowhere'"},
        {"Bad/Fit", "Bad/Fit.json: Race::Car.rival: 'Body' has no Race::Car"},
        {"Bad/Include",
         "Bad/Include.json: include 'Kit/Nothing': No Engine::Template at address 'Kit/Nothing'"},
        {"Cycle/A", "The includes form a cycle: Cycle/A -> Cycle/B -> Cycle/A."},
        {"Bad/UsesBroken", "Kit/Broken.json: Race::Badge.fontSize: expected a number"},
        {"Nowhere", "No Engine::Template at address 'Nowhere'"},
        {"Bad/List", "Bad/List.json: a list of objects is instantiated with InstantiateAll."},
        {"Bad/IncludesList",
         "Bad/IncludesList.json: include 'Bad/List': a list of objects cannot be included"},
    };
    for (const auto& [address, message] : cases) {
        SCOPED_TRACE(address);
        const std::string error = Testing::LoadError([&] { Instantiate(address); });
        EXPECT_THAT(error, HasSubstr(message));
        // HasSubstr alone would accept text in front of the file name. The first 8 characters,
        // such as "Bad/Synt", must also open the error. Messages that begin in another way, such
        // as the cycle or a missing address, are left out of this check.
        if (message.starts_with("Bad/")) EXPECT_THAT(error, StartsWith(message.substr(0, 8)));
    }
    // Checked after the whole loop, so an object left behind by any one of the cases would show.
    EXPECT_EQ(rig.runtime().Scenes().ObjectCount(), 0) << "a failed build leaves no object";
    // A frame gives leftovers of the failed builds a chance to report errors before the list is
    // checked.
    rig.Frame();
    EXPECT_TRUE(rig.Errors().empty());
}

TEST_F(TemplateTest, ACopyHasTheSameFieldsAndItsInnerReferencesPointIntoIt) {
    SceneObject& outside = SceneObject::Create("Outside");
    auto& stranger = outside.AddComponent<Race::Car>();
    content.Write("Cars/Blue.json", R"({
        "transform": {"type": "Race::Rect", "anchor": [1, 1]},
        "components": [{"type": "Race::Car", "speed": 8, "target": "Seat", "pivot": "Seat",
                        "splits": [1, 2], "wheels": [{"hub": "Seat"}], "notes": "Notes/Blue",
                        "style": {"size": 3}}],
        "children": [{"name": "Seat", "active": false, "components": [
            {"type": "Race::Badge", "fontSize": 17, "enabled": false}]}]
    })");
    SceneObject& original = Instantiate("Cars/Blue");
    auto* car = original.GetComponent<Race::Car>();
    // Points the rival at a car that is not copied, to set it apart from target, pivot and hub,
    // which lead into the tree.
    car->rival = Handle<Race::Car>(stranger);  // outside the tree
    // Changed on the live object after it was built, so a copy made by reading the template again
    // would have the wrong colour.
    car->paint = Color{0.25f, 0.5f, 0.75f, 1};

    // The second argument becomes the parent of the copy. The original has no part in it and stays
    // where it is.
    SceneObject& copy = Instantiate(original, &outside.GetTransform());
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.Name(), "Blue");
    EXPECT_EQ(copy.Parent(), &outside);
    auto* rect = dynamic_cast<Race::Rect*>(&copy.GetTransform());
    ASSERT_NE(rect, nullptr) << "the transform's own type is copied";
    EXPECT_EQ(rect->anchor, glm::vec2(1, 1));

    auto* copied = copy.GetComponent<Race::Car>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, car);
    EXPECT_EQ(copied->speed, 8);
    EXPECT_EQ(copied->paint, car->paint);
    EXPECT_THAT(copied->splits, ElementsAre(1, 2));
    EXPECT_EQ(copied->style.size, 3);
    EXPECT_EQ(copied->notes.Address(), "Notes/Blue");
    SceneObject& seat = Child(copy, "Seat");
    // The handle in the original leads to the original's seat. The copy must swap it for the
    // matching object, also inside the wheels list, or both cars would share one seat.
    EXPECT_EQ(copied->target.Get(), &seat) << "inner references point into the copy";
    EXPECT_EQ(copied->pivot.Get(), &seat.GetTransform());
    ASSERT_EQ(copied->wheels.size(), 1u);
    EXPECT_EQ(copied->wheels[0].hub.Get(), &seat);
    EXPECT_EQ(copied->rival.Get(), &stranger) << "outer ones stay";
    EXPECT_EQ(copied->speedAtAwake, 8) << "the copy wakes with its fields in place";
    EXPECT_TRUE(copied->targetAtAwake);
    EXPECT_FALSE(seat.ActiveSelf());
    EXPECT_EQ(seat.GetComponent<Race::Badge>()->fontSize, 17);
    EXPECT_FALSE(seat.GetComponent<Race::Badge>()->IsEnabled());
    // Redirecting the references must write to the copy alone.
    EXPECT_EQ(car->target.Get(), &Child(original, "Seat")) << "the original is untouched";
}

// Has no registration, and that is what the next test depends on.
class Unlisted : public Component {};

TEST_F(TemplateTest, CopyingAnUnregisteredComponentFailsAndLeavesNothing) {
    SceneObject& original = SceneObject::Create("Original");
    // The bad component sits on a child, so the copy fails below the root, and the message has to
    // name the child and not the object that was passed in.
    SceneObject::Create("Child", &original.GetTransform()).AddComponent<Unlisted>();
    const int before = rig.runtime().Scenes().ObjectCount();
    try {
        Instantiate(original);
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        ADD_FAILURE() << "expected InvalidOperationException";
    } catch (const InvalidOperationException& error) {
        EXPECT_THAT(error.Message(), HasSubstr("'Child' cannot be copied: its component type"));
        EXPECT_THAT(error.Message(), HasSubstr("Unlisted is not registered"));
    }
    // Compares with the count taken once the original stood, so only objects left over from the
    // failed copy can make a difference.
    EXPECT_EQ(rig.runtime().Scenes().ObjectCount(), before);
}

class SceneSourceTest : public TemplateTest {
protected:
    SceneSourceTest() {
        // Connects the scene manager to the store, so that the scene name "Track" leads to the
        // address Scenes/Track. The base constructor has already set the content root.
        store.InstallSceneSource(rig.runtime().Scenes());
        content.Write("Kit/Start.json", R"({"name": "Start",
            "components": [{"type": "Race::Car", "target": "Lamp"}],
            "children": [{"name": "Lamp"}]})");
        // A scene file is a list of root objects. A path here begins with a root's name, so the
        // camera reaches "Start/Lamp", while the included object's own "Lamp" still starts at
        // Start.
        content.Write("Scenes/Track.json", R"({"objects": [
            {"name": "Camera", "components": [{"type": "Race::Car", "rival": "Start",
                                               "target": "Start/Lamp"}]},
            {"include": "Kit/Start"}
        ]})");
    }
    SceneManager& scenes = rig.runtime().Scenes();
};

// Shared by the immediate and the asynchronous load, which must give the same scene. A failed
// ASSERT leaves only this function, before the roots are indexed, and the calling test goes on.
void ExpectTrack(Scene& scene) {
    EXPECT_EQ(scene.Name(), "Track");
    ASSERT_EQ(scene.RootCount(), 2);
    SceneObject& camera = *scene.RootObjects()[0];
    SceneObject& start = *scene.RootObjects()[1];
    EXPECT_EQ(camera.Name(), "Camera");
    EXPECT_EQ(start.Name(), "Start");
    auto* car = camera.GetComponent<Race::Car>();
    // The camera comes first in the list and refers to an object built after it, so references
    // across roots wait until all of them exist.
    EXPECT_EQ(car->rival.Get(), start.GetComponent<Race::Car>());
    EXPECT_EQ(car->target.Get(), &Child(start, "Lamp"));
    EXPECT_TRUE(car->targetAtAwake);
    EXPECT_EQ(start.GetComponent<Race::Car>()->target.Get(), &Child(start, "Lamp"));
}

TEST_F(SceneSourceTest, ASceneLoadsByNameAtOnce) {
    Scene& scene = scenes.LoadScene("Track");
    ExpectTrack(scene);
    EXPECT_EQ(scenes.ActiveScene(), &scene);
    // The message gives the full address with its folder, although the caller passed only the
    // name.
    EXPECT_THAT(Testing::LoadError([&] { scenes.LoadScene("Nowhere"); }),
                HasSubstr("No Engine::Template at address 'Scenes/Nowhere'"));
}

TEST_F(SceneSourceTest, AnAsynchronousLoadWaitsWhileActivationIsHeld) {
    auto operation = scenes.LoadSceneAsync("Track");
    // Set before the first frame, so the load has no chance to finish ahead of the hold.
    operation->SetAllowSceneActivation(false);
    rig.Frames(3);
    EXPECT_FALSE(operation->IsDone());
    // While held, progress stops at 0.9 however many frames pass, and the scene cannot be found by
    // name. Code that waits for 1 before allowing activation would wait forever.
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_EQ(scenes.GetSceneByName("Track"), nullptr);

    operation->SetAllowSceneActivation(true);
    rig.Frame();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Error());
    ASSERT_TRUE(operation->GetScene());
    ExpectTrack(*operation->GetScene());

    // A missing scene does not throw from this call. The operation finishes like any other and
    // keeps the exception, which the test throws again to read its message.
    auto missing = scenes.LoadSceneAsync("Nowhere");
    rig.Frames(2);
    ASSERT_TRUE(missing->IsDone());
    EXPECT_THAT(Testing::LoadError([&] { std::rethrow_exception(missing->Error()); }),
                HasSubstr("'Scenes/Nowhere'"));
}

struct Tuning : FieldList {
    float grip = 1;
    std::vector<glm::vec2> curve;
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("grip", grip);
        fields.Field("curve", curve);
    }
};

// Needs no runtime, store or files: the reader fills any FieldList from text, and the name passed
// in serves only for the messages.
TEST(JsonFields, ReadPlainDataAndNameTheFileInErrors) {
    Tuning tuning;
    ReadJsonFields(R"({"grip": 0.5, "curve": [[0, 1], [2, 3]]})", tuning, "tuning.json");
    EXPECT_EQ(tuning.grip, 0.5f);
    EXPECT_THAT(tuning.curve, ElementsAre(glm::vec2(0, 1), glm::vec2(2, 3)));

    // The third array entry below is short of nothing but a comma rule: in {"grip": 1,} the
    // closing brace is the 12th character, where the parser still expects a key. In the curve case
    // the second point has one number instead of two, so the message says curve[1], counting from
    // 0.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"grip": "x"})", "tuning.json: grip: expected a number, not a string"},
        {R"({"curve": [[0, 1], [2]]})", "tuning.json: curve[1]: expected an array of 2 numbers"},
        {R"({"gripp": 1})", "tuning.json: gripp: no such field"},
        {R"([1])", "tuning.json: expected an object, not an array"},
        {R"({"grip": 1,})", "tuning.json: malformed JSON: parse error at line 1, column 12"},
        {R"({"grip": 1e999})", "tuning.json: malformed JSON: number overflow parsing '1e999'"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // The same record is used for each case, as only the message matters here. Comparing just
        // the start leaves room for further detail from the parser.
        EXPECT_THAT(Testing::LoadError([&] { ReadJsonFields(text, tuning, "tuning.json"); }),
                    StartsWith(std::string(message)));
    }
}

}  // namespace
