#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

class Base : public Component {};
class Derived : public Base {};
class Other : public Component {};
// A side interface: a component reaches it only through a cross cast.
class Listener {
public:
    virtual ~Listener() = default;
};
class Both : public Other, public Listener {};

template <int N>
class Numbered : public Component {};

// Each lookup answers by the component's dynamic type, the same on every object and every
// time, a side interface at its own address, and destroyed components are left out.
TEST(ComponentLookupTest, AnswersByDynamicTypeAndSkipsTheDestroyed) {
    Testing::TestRuntime rig;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 3; ++i) {
        SceneObject& object = SceneObject::Create("Object");
        object.AddComponent<Other>();
        object.AddComponent<Derived>();
        object.AddComponent<Both>();
        objects.push_back(&object);
    }
    for (int round = 0; round < 2; ++round) {
        for (SceneObject* object : objects) {
            EXPECT_EQ(object->GetComponent<Base>(), object->GetComponent<Derived>());
            ASSERT_NE(object->GetComponent<Derived>(), nullptr);
            Both* both = object->GetComponent<Both>();
            ASSERT_NE(both, nullptr);
            EXPECT_EQ(object->GetComponent<Listener>(), static_cast<Listener*>(both));
            std::vector<Other*> others;
            object->GetComponents(others);
            ASSERT_EQ(others.size(), 2u);
            EXPECT_EQ(others[1], static_cast<Other*>(both));
        }
    }
    SceneObject::DestroyImmediate(*objects[0]->GetComponent<Derived>());
    EXPECT_EQ(objects[0]->GetComponent<Base>(), nullptr);
    EXPECT_NE(objects[1]->GetComponent<Base>(), nullptr);
}

// Past the number of types a lookup remembers, it still answers right.
TEST(ComponentLookupTest, ManyTypesAreAnsweredPastWhatIsRemembered) {
    Testing::TestRuntime rig;
    SceneObject& object = SceneObject::Create("Crowded");
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (object.AddComponent<Numbered<N>>(), ...);
    }(std::make_integer_sequence<int, 200>{});
    object.AddComponent<Derived>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(object.GetComponent<Base>(), nullptr);
        EXPECT_EQ(object.GetComponent<Listener>(), nullptr);
        EXPECT_NE(object.GetComponent<Numbered<199>>(), nullptr);
    }
}

}  // namespace
