/*
 * Carries an object along a path by distance and shows physics-driven carts smoothly between
 * steps. Advance turns speed and time into a new position, lets the path wrap or clamp it, and
 * places the transform. Enabled carts join one list per runtime, whose two frame steps set the
 * transform to a blend at EarlyUpdate and back to the step's pose at Input. Blending touches only
 * the transform, so position_, stepDelta_ and stepPose_ still describe the last step.
 */
#include "engine/rail/DollyCart.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Listed in the order of UpdateMethod's enumerators; the two must change together.
constexpr std::string_view kUpdateMethodNames[] = {"Update", "FixedUpdate"};

// The carts that move on physics steps, drawn between steps by the frame loop.
class CartDrawing {
public:
    CartDrawing() {
        Runtime& runtime = Runtime::Current();
        // Each run looks the list up again instead of capturing `this`, so a step that finds no
        // list does nothing. Returning true keeps the step in the loop.
        runtime.Scheduler().AddStep(Phase::Input, [&runtime] {
            if (auto* drawing = runtime.FindStatic<CartDrawing>()) drawing->Draw(true);
            return true;
        });
        runtime.Scheduler().AddStep(Phase::EarlyUpdate, [&runtime] {
            if (auto* drawing = runtime.FindStatic<CartDrawing>()) drawing->Draw(false);
            return true;
        });
        carts_.reserve(16);
    }
    void Add(DollyCart& cart) { carts_.push_back(&cart); }
    void Remove(DollyCart& cart) { std::erase(carts_, &cart); }

private:
    void Draw(bool restore) {
        const float blend = Runtime::Current().GetTime().FixedInterpolation();
        for (DollyCart* cart : carts_) cart->Draw(restore, blend);
    }
    std::vector<DollyCart*> carts_;
};

}  // namespace

void DollyCart::SetPath(SmoothPath* path) {
    path_ = path;
    // The old delta was measured on the former path, so blending with it would draw the cart
    // somewhere it never was.
    stepDelta_ = 0;
    PlaceAtPosition();
}

void DollyCart::SetPosition(float distance) {
    stepDelta_ = 0;
    position_ = path_ ? path_->StandardizeDistance(distance) : distance;
    PlaceAtPosition();
}

void DollyCart::OnEnable() {
    Runtime::Current().Static<CartDrawing>().Add(*this);
    registered_ = true;
    // Puts a position set before enabling through the path's wrap or clamp, and starts without a
    // blend.
    SetPosition(position_);
}

void DollyCart::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        if (auto* drawing = runtime->FindStatic<CartDrawing>()) drawing->Remove(*this);
    }
}

void DollyCart::FixedUpdate() {
    if (updateMethod_ == UpdateMethod::FixedUpdate)
        Advance(Runtime::Current().GetTime().DeltaTime());
}

void DollyCart::Update() {
    if (updateMethod_ == UpdateMethod::Update) Advance(Runtime::Current().GetTime().DeltaTime());
}

void DollyCart::Advance(float seconds) {
    if (!path_) return;
    const float before = position_;
    const float moved = before + speed_ * seconds;
    position_ = path_->StandardizeDistance(moved);
    // The distance actually travelled, so that a clamped end or a wrap blends right.
    stepDelta_ = path_->IsLooped() ? moved - before : position_ - before;
    PlaceAtPosition();
}

void DollyCart::Place(float distance) {
    SmoothPath* path = path_.Get();
    if (!path) return;
    glm::vec3 position;
    glm::quat rotation;
    path->PoseAt(distance, position, rotation);
    GetTransform().SetPositionAndRotation(position, rotation);
}

void DollyCart::PlaceAtPosition() {
    const SmoothPath* path = path_.Get();
    if (!path) return;
    path->PoseAt(position_, stepPose_.position, stepPose_.rotation);
    stepPose_.path = path;
    stepPose_.revision = path->Revision();
    stepPose_.pathVersion = path->GetTransform().Version();
    stepPose_.distance = position_;
    GetTransform().SetPositionAndRotation(stepPose_.position, stepPose_.rotation);
}

void DollyCart::Draw(bool restore, float blend) {
    const SmoothPath* path = path_.Get();
    // Carts of both update methods are in the list, so the method is checked at each draw and can
    // be switched without registering again.
    if (updateMethod_ != UpdateMethod::FixedUpdate || !path) return;
    if (!restore) {
        // On a loop of length 10, a step from 9 by 2 leaves position_ 1 and stepDelta_ 2; at blend
        // 0.25 this asks for 1 - 2 * 0.75 = -0.5, which the path wraps to 9.5.
        Place(position_ - stepDelta_ * (1 - blend));
        return;
    }
    // Back to the step's own pose, as it was placed unless the path has changed since.
    const StepPose& kept = stepPose_;
    // Exact float comparison works because kept.distance is a copy of position_. The path's
    // transform version counts too, since a moved path moves the pose.
    if (kept.path == path && kept.distance == position_ && kept.revision == path->Revision() &&
        kept.pathVersion == path->GetTransform().Version()) {
        GetTransform().SetPositionAndRotation(kept.position, kept.rotation);
    } else {
        PlaceAtPosition();
    }
}

void DollyCart::DescribeFields(FieldVisitor& fields) {
    fields.Field("path", path_);
    fields.Field("speed", speed_);
    fields.Field("position", position_);
    fields.Field("updateMethod", updateMethod_, kUpdateMethodNames);
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::DollyCart);
