#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;

namespace {

constexpr int kCarLayer = 8;

// Counts what the cars run into, so that dispatch does real work.
class Counter : public Component, public ContactListener {
public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
    void OnCollisionStay(const Collision&) override { ++events; }
};

// A course of `length` units: a road of 2-unit mesh segments, a trigger a unit thick every two
// units in one of three lanes, and three cars on it, each a capsule body with a trigger box,
// carried along by a root that code moves as a cart would.
struct Course {
    std::vector<Transform*> roots;
    float length;

    explicit Course(float courseLength) : length(courseLength) {
        PhysicsWorld::Current().IgnoreLayerCollision(kCarLayer, kCarLayer);
        const int segments = static_cast<int>(length / 2);
        for (int i = 0; i < segments; ++i) {
            const float z = 2.0f * static_cast<float>(i);
            SceneObject& segment = SceneObject::Create("Road" + std::to_string(i));
            segment.AddComponent<MeshCollider>().SetTriangles(
                {{-6, 0, z}, {6, 0, z}, {-6, 0, z + 2}, {6, 0, z + 2}}, {0, 2, 1, 1, 2, 3});

            SceneObject& item = SceneObject::Create("Item" + std::to_string(i));
            item.GetTransform().SetPosition({3.0f * static_cast<float>(i % 3 - 1), 1, z + 1});
            auto& box = item.AddComponent<BoxCollider>();
            box.SetSize({2, 2, 1});
            box.SetIsTrigger(true);
        }
        for (int lane = 0; lane < 3; ++lane) {
            SceneObject& root = SceneObject::Create("Cart" + std::to_string(lane));
            root.GetTransform().SetPosition({3.0f * static_cast<float>(lane - 1), 0, 10});
            SceneObject& car = SceneObject::Create("Car", &root.GetTransform());
            car.SetLayer(kCarLayer);
            auto& capsule = car.AddComponent<CapsuleCollider>();
            capsule.SetRadius(1);
            capsule.SetHeight(3);
            capsule.SetCenter({0, 1.5f, 0});
            auto& trigger = car.AddComponent<BoxCollider>();
            trigger.SetSize({2.4f, 3, 4});
            trigger.SetCenter({0, 1.5f, 0});
            trigger.SetIsTrigger(true);
            auto& body = car.AddComponent<Rigidbody>();
            body.SetMass(52);
            body.SetConstraints(RigidbodyConstraints::kFreezeRotation);
            body.SetInterpolation(RigidbodyInterpolation::Interpolate);
            car.AddComponent<Counter>();
            roots.push_back(&root.GetTransform());
        }
    }

    // One physics step of driving at 30 units a second; at the far end the cars start over.
    void Drive() {
        for (Transform* root : roots) {
            glm::vec3 p = root->Position();
            p.z += 30 * 0.02f;
            if (p.z > length - 10) p.z = 10;
            root->SetPosition(p);
        }
    }
};

void PhysicsStep(benchmark::State& state) {
    Testing::TestRuntime rig;
    Course course(static_cast<float>(state.range(0)));
    for (int i = 0; i < 200; ++i) {  // warm up: pairs, manifolds and lists at working size
        course.Drive();
        rig.Frame(0.02);
    }
    PhysicsWorld& world = PhysicsWorld::Current();
    const std::uint64_t allocations = Testing::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state) {
        course.Drive();
        world.Simulate(0.02f);
        world.DispatchContacts();
        ++steps;
    }
    state.counters["allocations/step"] =
        static_cast<double>(Testing::AllocationCount() - allocations) / static_cast<double>(steps);
    state.counters["triggers"] = static_cast<double>(state.range(0) / 2);
}

// The same, through the whole frame loop: hooks, drawing blend and all.
void PhysicsFrame(benchmark::State& state) {
    Testing::TestRuntime rig;
    Course course(static_cast<float>(state.range(0)));
    for (int i = 0; i < 200; ++i) {
        course.Drive();
        rig.Frame(0.02);
    }
    const std::uint64_t allocations = Testing::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        course.Drive();
        rig.Frame(0.02);
        ++frames;
    }
    state.counters["allocations/frame"] =
        static_cast<double>(Testing::AllocationCount() - allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(PhysicsStep)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsFrame)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);
