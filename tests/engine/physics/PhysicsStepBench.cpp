#include <benchmark/benchmark.h>

#include <algorithm>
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

// Cars carry their solid capsule on one layer and their trigger box on another, so that the box
// meets cars and course objects but not the road under it.
constexpr int kCarLayer = 8;
constexpr int kSensorLayer = 9;
constexpr int kRoadLayer = 10;

// Counts what the cars run into, so that dispatch does real work.
class Counter : public Component, public ContactListener {
public:
    int events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
    void OnCollisionStay(const Collision&) override { ++events; }
};

// A course of `length` units: a road of 2-unit mesh segments, a trigger a unit thick every two
// units in one of three lanes, and three cars on it, each a capsule body with a trigger box on a
// child, carried along by a root that code moves as a cart would.
struct Course {
    std::vector<Transform*> roots;
    std::vector<Rigidbody*> bodies;
    std::vector<Counter*> counters;
    float length;

    explicit Course(float courseLength) : length(courseLength) {
        PhysicsWorld& world = PhysicsWorld::Current();
        world.IgnoreLayerCollision(kCarLayer, kCarLayer);
        world.IgnoreLayerCollision(kSensorLayer, kRoadLayer);
        const int segments = static_cast<int>(length / 2);
        for (int i = 0; i < segments; ++i) {
            const float z = 2.0f * static_cast<float>(i);
            SceneObject& segment = SceneObject::Create("Road" + std::to_string(i));
            segment.SetLayer(kRoadLayer);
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
            SceneObject& sensor = SceneObject::Create("Sensor", &car.GetTransform());
            sensor.SetLayer(kSensorLayer);
            auto& trigger = sensor.AddComponent<BoxCollider>();
            trigger.SetSize({2.4f, 3, 4});
            trigger.SetCenter({0, 1.5f, 0});
            trigger.SetIsTrigger(true);
            auto& body = car.AddComponent<Rigidbody>();
            body.SetMass(52);
            body.SetConstraints(RigidbodyConstraints::kFreezeRotation);
            body.SetInterpolation(RigidbodyInterpolation::Interpolate);
            counters.push_back(&car.AddComponent<Counter>());
            bodies.push_back(&body);
            roots.push_back(&root.GetTransform());
        }
    }

    int Events() const {
        int sum = 0;
        for (const Counter* counter : counters) sum += counter->events;
        return sum;
    }

    // One physics step of driving at 30 units a second, as a car on its rail does it: the root
    // moves on, the body keeps its place on the rail and moves only up and down under physics.
    // At the far end the cars start over.
    void Drive() {
        for (std::size_t i = 0; i < roots.size(); ++i) {
            Transform* root = roots[i];
            glm::vec3 p = root->Position();
            p.z += 30 * 0.02f;
            if (p.z > length - 10) p.z = 10;
            root->SetPosition(p);
            Transform& car = root->GetChild(0);
            car.SetLocalPosition({0, car.LocalPosition().y, 0});
            bodies[i]->SetVelocity({0, bodies[i]->Velocity().y, 0});
        }
    }

    // How far the lowest car is below the road: a car that fell through spoils the figures.
    float Sunk() const {
        float lowest = 0;
        for (const Transform* root : roots) {
            lowest = std::min(lowest, root->GetChild(0).LocalPosition().y);
        }
        return -lowest;
    }
};

void PhysicsStep(benchmark::State& state) {
    Testing::TestRuntime rig;
    Course course(static_cast<float>(state.range(0)));
    for (int i = 0; i < 1000; ++i) {  // warm up: pairs, manifolds and lists at working size
        course.Drive();
        rig.Frame(0.02);
    }
    PhysicsWorld& world = PhysicsWorld::Current();
    for (int i = 0; i < 100; ++i) {
        course.Drive();
        world.Simulate(0.02f);
        world.DispatchContacts();
    }
    const std::uint64_t allocations = Testing::AllocationCount();
    const int events = course.Events();
    std::int64_t steps = 0;
    for (auto _ : state) {
        course.Drive();
        world.Simulate(0.02f);
        world.DispatchContacts();
        ++steps;
    }
    if (course.Sunk() > 0.1f) state.SkipWithError("a car fell through the road");
    state.counters["allocations/step"] =
        static_cast<double>(Testing::AllocationCount() - allocations) / static_cast<double>(steps);
    state.counters["triggers"] = static_cast<double>(state.range(0) / 2);
    // Road contacts and trigger crossings the step reported: the cars really drive.
    state.counters["events/step"] =
        static_cast<double>(course.Events() - events) / static_cast<double>(steps);
}

// The same, through the whole frame loop: hooks, drawing blend and all.
void PhysicsFrame(benchmark::State& state) {
    Testing::TestRuntime rig;
    Course course(static_cast<float>(state.range(0)));
    for (int i = 0; i < 1000; ++i) {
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
    if (course.Sunk() > 0.1f) state.SkipWithError("a car fell through the road");
    state.counters["allocations/frame"] =
        static_cast<double>(Testing::AllocationCount() - allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(PhysicsStep)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsFrame)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);
