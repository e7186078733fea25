/*
 * Applies an area to a UI element's rect. Apply finds the canvas, lets the subclass's ApplyArea
 * hand the rect and canvas to the layout helpers, then calls OnAfterApplied. Start makes the first
 * call, and a device-change subscription held from OnEnable to OnDisable makes the later ones.
 */
#include "orvenna/view/ui/AreaApplier.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/base/LayoutRectExtensions.h"
#include "orvenna/base/ServiceLocator.h"

namespace Orvenna::View::UI {
namespace {

// A component whose transform is not a LayoutRect throws here, before the layout helper runs.
Engine::LayoutRect& Element(Engine::Component& component) {
    auto* rect = dynamic_cast<Engine::LayoutRect*>(&component.GetTransform());
    if (!rect) throw Engine::InvalidOperationException("Area fitting needs a UI element.");
    return *rect;
}

}  // namespace

void AreaApplier::Apply() {
    if (!canvas_) canvas_ = Owner().GetComponentInParent<Engine::Canvas>();
    if (!canvas_) return;
    ApplyArea();
    if (OnAfterApplied) OnAfterApplied();
}

void AreaApplier::Start() {
    Apply();
}

void AreaApplier::OnEnable() {
    auto* device = Base::Service::ServiceLocator::Get<Base::Device::DeviceService>();
    // Without a device service nothing is subscribed, so the element is fitted only by Start and
    // direct calls to Apply.
    if (!device) return;
    disposable_.Set(device->OnDeviceChangedAsObservable().Subscribe([this] { Apply(); }));
}

void AreaApplier::OnDisable() {
    disposable_.Clear();
}

void AreaApplier::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("canvas", canvas_);
}

void SafeArea::ApplyArea() {
    Base::LayoutRectExtensions::ApplySafeArea(Element(*this), CanvasForArea());
}

void ScreenArea::ApplyArea() {
    Base::LayoutRectExtensions::ApplyScreenArea(Element(*this), CanvasForArea());
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::SafeArea);
ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::ScreenArea);
