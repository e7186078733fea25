// JSON templates, read with includes from an asset store over a folder of their own. The first
// byte picks how a template of one root is built: alone, or as a scene's list. Parsing either
// succeeds or throws a LoadException; so does building what parsed, which on failure leaves no
// object behind, and whatever it built can be destroyed again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "fuzz/support/FuzzCheck.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

namespace Track {

// kSurfaces lists the names in the order of the enumerators, Sand at 0 and Ice at 1, and is handed
// to the visitor with the surface field. A new enumerator needs its name at the same position.
enum class Surface { Sand, Ice };
constexpr std::string_view kSurfaces[] = {"Sand", "Ice"};

// Kart holds this both singly (spare) and in a vector (tyres), so the object handle in hub is also
// reached one level down and inside list elements.
struct Tyre : Engine::FieldList {
    float grip = 1;
    Engine::Handle<Engine::SceneObject> hub;
    void DescribeFields(Engine::FieldVisitor& fields) override {
        fields.Field("grip", grip);
        fields.Field("hub", hub);
    }
};

// One field of every kind that a template can set.
class Kart : public Engine::Component {
public:
    float speed = 0;
    int laps = 0;
    std::string label;
    bool boosted = false;
    Engine::Color paint = Engine::Color::Black();
    glm::vec2 size{0};
    glm::vec3 offset{0};
    glm::vec4 bounds{0};
    Surface surface = Surface::Sand;
    // Handles to three kinds of target: a scene object, a component of this same class, and a
    // transform. Base.json sets target by an object's name, "Wheel", which is a child of the
    // object that holds the Kart.
    Engine::Handle<Engine::SceneObject> target;
    Engine::Handle<Kart> rival;
    Engine::Handle<Engine::Transform> pivot;
    std::vector<int> splits;
    std::vector<std::string> names;
    Tyre spare;
    std::vector<Tyre> tyres;
    std::vector<Engine::Handle<Engine::SceneObject>> marks;
    Engine::AssetReference<Engine::TextAsset> notes;

    void DescribeFields(Engine::FieldVisitor& fields) override {
        fields.Field("speed", speed);
        fields.Field("laps", laps);
        fields.Field("label", label);
        fields.Field("boosted", boosted);
        fields.Field("paint", paint);
        fields.Field("size", size);
        fields.Field("offset", offset);
        fields.Field("bounds", bounds);
        fields.Field("surface", surface, kSurfaces);
        fields.Field("target", target);
        fields.Field("rival", rival);
        fields.Field("pivot", pivot);
        fields.Field("splits", splits);
        fields.Field("names", names);
        fields.Field("spare", spare);
        fields.Field("tyres", tyres);
        fields.Field("marks", marks);
        fields.Field("notes", notes);
    }
};

// Base.json names this type without its namespace, as "Flag", but writes "Track::Kart" in full, so
// both spellings are used.
class Flag : public Engine::Component {
public:
    int height = 1;
    void DescribeFields(Engine::FieldVisitor& fields) override { fields.Field("height", height); }
};

// A component that takes the place of an object's transform, as Wheel does in Base.json. The base
// call in DescribeFields keeps the inherited fields visible; without it the visitor would see
// anchor alone.
class Panel : public Engine::Transform {
public:
    glm::vec2 anchor{0};
    void DescribeFields(Engine::FieldVisitor& fields) override {
        Transform::DescribeFields(fields);
        fields.Field("anchor", anchor);
    }
};

}  // namespace Track

ENGINE_REGISTER_COMPONENT(Track::Kart);
ENGINE_REGISTER_COMPONENT(Track::Flag);
ENGINE_REGISTER_COMPONENT(Track::Panel);

namespace {

struct Run {
    // Both members exist before this body runs, rig first and then content, so the folder's path
    // is ready to become the store's only root.
    Run() {
        Engine::AssetStore::Current().SetRoots({content.Path()});
        // Templates to include, one of them including itself.
        content.Write("Parts/Base.json", R"({"name": "Base", "components": [
            {"type": "Track::Kart", "speed": 3, "target": "Wheel"},
            {"type": "Flag"}],
          "children": [{"name": "Wheel", "transform": {"type": "Track::Panel"}}]})");
        // An input that includes this must still end in a template or a LoadException; endless
        // recursion would exhaust the stack and stop the run.
        content.Write("Parts/Loop.json", R"({"include": "Parts/Loop"})");
        content.Write("Parts/Notes.txt", "notes");
    }
    Testing::TestRuntime rig;
    Testing::TemporaryFolder content;
};
// Made in LLVMFuzzerInitialize, after the log's echo is turned off, and never deleted, so one
// runtime and one folder serve all inputs.
Run* run = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    run = new Run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no mode to read, and size - 1 below would wrap round to a huge
    // length.
    if (size == 0) return 0;
    const bool scene = data[0] & 1;
    auto& store = Engine::AssetStore::Current();
    auto& scenes = Engine::Runtime::Current().Scenes();
    // The baseline for both leak checks; it is compared with later counts rather than assumed to
    // be zero.
    const int before = scenes.ObjectCount();

    std::unique_ptr<Engine::Template> parsed;
    if (!Fuzz::Documented<Engine::LoadException>("Parsing", [&] {
            parsed =
                Engine::Template::Parse(Fuzz::Text(data + 1, size - 1), "Fuzz/Input.json", store);
        }))
        return 0;
    // Documented only tells that Parse returned, so a null result is caught here before RootCount
    // is called on it.
    FUZZ_CHECK(parsed, "a parse gave nothing");

    std::vector<Engine::SceneObject*> built;
    const bool ok = Fuzz::Documented<Engine::LoadException>("Building", [&] {
        // Instantiate is used only for exactly one root. With a first byte of 0x30 (even) and two
        // roots, the template still goes through InstantiateAll.
        if (scene || parsed->RootCount() != 1) {
            built = parsed->InstantiateAll(nullptr);
        } else {
            built.push_back(&parsed->Instantiate(nullptr));
        }
    });
    if (!ok) {
        // No frame runs before this check, so a failed build must already have removed its
        // objects. With 4 objects before and 6 now, the message reports 2.
        FUZZ_CHECK(scenes.ObjectCount() == before, "a failed build left {} objects behind",
                   scenes.ObjectCount() - before);
        return 0;
    }
    FUZZ_CHECK(built.size() == parsed->RootCount(), "roots built");
    // The list holds roots only; children, such as Wheel under Base, are left to the destruction
    // of their root.
    for (Engine::SceneObject* object : built) {
        FUZZ_CHECK(object, "a null root");
        Engine::SceneObject::DestroyImmediate(*object);
    }
    // A frame between inputs, as in the game: what waits for the next frame does not pile up.
    run->rig.Frame();
    // Counted after the frame, so removals that wait for it are included, and the next input
    // starts from the same count.
    FUZZ_CHECK(scenes.ObjectCount() == before, "destroying what was built left {} objects",
               scenes.ObjectCount() - before);
    return 0;
}
