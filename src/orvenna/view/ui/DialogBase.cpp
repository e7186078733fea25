/*
 * Routes a dialog's sorting through its canvas and closes it on an outside touch or the back key.
 * The sorting methods and Awake share one check that throws an error naming the dialog when the
 * canvas field is unset, so such a dialog already fails in Awake. How closing works is left to the
 * derived class's Close.
 */
#include "orvenna/view/ui/DialogBase.h"

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::View::UI {

namespace {
Engine::Canvas& Checked(const Engine::Handle<Engine::Canvas>& canvas, const DialogBase& dialog) {
    if (!canvas) {
        throw Engine::InvalidOperationException(
            fmt::format("The dialog '{}' has no canvas: set its field 'canvas'.", dialog.Name()));
    }
    return *canvas;
}
}  // namespace

int DialogBase::SortingLayerID() const {
    return Checked(canvas, *this).sortingLayer;
}
void DialogBase::SetSortingLayerID(int layer) {
    Engine::Canvas& c = Checked(canvas, *this);
    c.sortingLayer = layer;
    c.SetDirty();
}
int DialogBase::SortingOrder() const {
    return Checked(canvas, *this).SortingOrder();
}
void DialogBase::SetSortingOrder(int order) {
    Checked(canvas, *this).SetSortingOrder(order);
}

void DialogBase::OnOutSideTouched() {
    if (IsShowing() && IsOutsideTouchCloseEnabled()) Close();
}

void DialogBase::OnAndroidBackKeyDown(Engine::Unit) {
    if (IsShowing() && IsAndroidBackKeyEnabled()) Close();
}

void DialogBase::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("canvas", canvas);
    fields.Field("touchProof", touchProof);
}

void DialogBase::Awake() {
    Checked(canvas, *this).overrideSorting = true;
}

void DialogBase::Start() {
    // The touch-proof button is optional; without it nothing here calls OnOutSideTouched. AddTo
    // ties the subscription to the dialog, which the captured raw `this` depends on.
    if (touchProof) ListenClick(*touchProof, [this] { OnOutSideTouched(); }).AddTo(*this);
}

void DialogBase::OnDestroy() {
    isDestroyed_ = true;
}

}  // namespace Orvenna::View::UI
