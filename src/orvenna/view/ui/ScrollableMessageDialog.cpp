/*
 * Sizes a message area to its text and the dialog's body to that area. A change of the text's
 * rectangle leads to OnTextRectDimensionChanged, which resizes the area and reports the growth;
 * the dialog's subscription then resizes the body and asks for a new layout in the next frame.
 * Growth is always measured from the heights stored in Awake, so repeated reports do not add up.
 * The dialog supplies the area's upper limit through SetMinMaxDifference.
 */
#include "orvenna/view/ui/ScrollableMessageDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/Tasks.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/TextLayouter.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::View::UI {

namespace {
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude: 600 and 600.0005 count as equal
    // (0.0005 < 0.0006). Against 0 only a practically zero value passes, as the tolerance shrinks
    // with the value.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * 1.17549435e-38f);
}
// Canvas units of difference that count as none: layout rounding, not a change of text.
bool AboutNone(float dh) {
    return std::abs(dh) < 0.01f;
}

Engine::LayoutRect& RectOf(const Engine::Component& component) {
    // A reference cast: a component whose transform is no LayoutRect throws std::bad_cast here.
    return dynamic_cast<Engine::LayoutRect&>(component.GetTransform());
}
}  // namespace

void ScrollableMessage::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("message", message);
    fields.Field("scrollRect", scrollRect);
}

float ScrollableMessage::InitialHeight() const {
    // A stored height of 0 counts as not known yet, as before Awake; the current height then
    // stands in for it.
    return Approximately(initialHeight_, 0) ? RectOf(*this).SizeDelta().y : initialHeight_;
}

float ScrollableMessage::TextGrowth() const {
    // Negative when the text needs less than the initial height. Without a text it is 0, which
    // leaves the area as it is.
    return message ? message->PreferredHeight() - InitialHeight() : 0;
}

void ScrollableMessage::Awake() {
    // Taken before UpdateScollbarState, which may clear the scroll rect's own handle; this copy is
    // what brings the bar back later.
    if (scrollRect) cachedScrollbar_ = scrollRect->verticalScrollbar;
    UpdateScollbarState();
    initialSizeDelta_ = RectOf(*this).SizeDelta();
    initialHeight_ = initialSizeDelta_.y;
    if (message) {
        ListenDimensions(RectOf(*message), [this] {
            OnTextRectDimensionChanged(TextGrowth());
        }).AddTo(*this);
    }
}

void ScrollableMessage::Start() {
    // Applies the growth of the text the area starts with, without waiting for its rectangle to
    // change.
    OnTextRectDimensionChanged(TextGrowth());
}

void ScrollableMessage::OnTextRectDimensionChanged(float dh) {
    if (AboutNone(dh)) return;
    // With an initial height of 200 and a difference of 300 the limit is 500: a growth of 120
    // gives 320, 400 gives 500 instead of 600, and -50 gives 150.
    const float h = std::min(InitialHeight() + dh, MaxHeight());
    RectOf(*this).SetSizeDelta({initialSizeDelta_.x, h});
    if (scrollRect) {
        scrollRect->movementType = Approximately(h, MaxHeight())
                                       ? Engine::ScrollRect::MovementType::Elastic
                                       : Engine::ScrollRect::MovementType::Clamped;
    }
    if (message) {
        Engine::TextAnchor anchor = Engine::TextAnchor::UpperLeft;
        // Only a text shorter than the initial height can be centred, so the extra layout to count
        // its lines is done in that case alone.
        if (dh < 0) {
            // Laid out afresh for the box it has now: the canvas may not have drawn it yet.
            const Engine::TextLayout layout =
                Engine::TextLayouter::Shared().Layout(message->GetText(), message->Settings());
            if (layout.lineCount == 1) anchor = Engine::TextAnchor::MiddleCenter;
        }
        if (message->style.anchor != anchor) message->SetAlignment(anchor);
    }
    // The growth goes out uncapped: in the case of 400 above, listeners get 400 although the area
    // grew by 300. The dialog applies its own limit.
    onHeightChanged_.OnNext(dh);
}

void ScrollableMessage::SetUseScrollbar(bool value) {
    if (value == useScrollbar_) return;
    useScrollbar_ = value;
    UpdateScollbarState();
}

void ScrollableMessage::UpdateScollbarState() {
    // Called before Awake, this finds no cached bar and returns; the flag is already stored, and
    // Awake applies it.
    if (!cachedScrollbar_ || !scrollRect) return;
    if (!useScrollbar_) {
        if (Engine::Scrollbar* bar = scrollRect->verticalScrollbar.Get();
            bar && bar->Owner().ActiveSelf()) {
            bar->Owner().SetActive(false);
        }
        // Detached as well as hidden, and only after the bar was read through this handle.
        scrollRect->verticalScrollbar.Reset();
        return;
    }
    if (scrollRect->verticalScrollbar.Get() != cachedScrollbar_.Get())
        scrollRect->verticalScrollbar = cachedScrollbar_;
    if (!cachedScrollbar_->Owner().ActiveSelf()) cachedScrollbar_->Owner().SetActive(true);
}

void ScrollableMessageDialog::DescribeFields(Engine::FieldVisitor& fields) {
    MessageDialog::DescribeFields(fields);
    fields.Field("scrollMessage", scrollMessage);
    fields.Field("maxBodyHeightRatioToScreenInPortrait", maxBodyHeightRatioToScreenInPortrait);
    fields.Field("maxBodyHeightRatioToScreenInLandscape", maxBodyHeightRatioToScreenInLandscape);
}

bool ScrollableMessageDialog::UseScrollbar() const {
    return scrollMessage && scrollMessage->UseScrollbar();
}

void ScrollableMessageDialog::SetUseScrollbar(bool value) {
    if (scrollMessage) scrollMessage->SetUseScrollbar(value);
}

float ScrollableMessageDialog::GetBodyHeightRatioToScreen() const {
    // The desktop reports no rotation: a tall screen is portrait, a wide one landscape-left.
    const Engine::Screen& screen = Engine::Screen::Current();
    // A square screen counts as portrait.
    return screen.Height() >= screen.Width() ? maxBodyHeightRatioToScreenInPortrait
                                             : maxBodyHeightRatioToScreenInLandscape;
}

void ScrollableMessageDialog::Awake() {
    MessageDialog::Awake();
    if (!scrollMessage) return;
    const Engine::Canvas* root = nullptr;
    // Climbs from the dialog's canvas to the nearest object that has both a scaler and a canvas.
    // If there is none, the scale stays 1.
    for (const Engine::SceneObject* o = &canvas->Owner(); o && !root; o = o->Parent()) {
        if (o->GetComponent<Engine::CanvasScaler>()) root = o->GetComponent<Engine::Canvas>();
    }
    const float scale = root && root->ScaleFactor() > 0 ? root->ScaleFactor() : 1.0f;
    Engine::Handle<Engine::LayoutRect> bodyRect(body);
    const glm::vec2 initial = body->SizeDelta();
    // Screen pixels divided by the scale give canvas units: a portrait screen 1920 high with ratio
    // 0.6 and scale 2 allows 576.
    const float bodyMaxHeight =
        GetBodyHeightRatioToScreen() * Engine::Screen::Current().Height() / scale;
    // The area may grow by as much as the body may, so both reach their limits at the same growth:
    // a body of 400 under a limit of 576 leaves 176 for each.
    scrollMessage->SetMinMaxDifference(bodyMaxHeight - initial.y);
    Engine::Handle<Engine::VerticalLayoutGroup> group = layoutGroup;
    scrollMessage
        ->OnHeightChangedAsObservable()
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
        .Subscribe([bodyRect, group, initial, bodyMaxHeight](float dh) {
            if (!bodyRect) return;
            // Computed from the captured initial size, so a smaller growth after a larger one
            // shrinks the body again.
            bodyRect->SetSizeDelta({initial.x, std::min(initial.y + dh, bodyMaxHeight)});
            // The message area changed inside the layout pass, which takes no new requests:
            // place its siblings again in the next frame's.
            [](Engine::Handle<Engine::VerticalLayoutGroup> later) -> Engine::Task<> {
                co_await Engine::Tasks::NextFrame(
                    Engine::Phase::EarlyUpdate,
                    later ? later->DestroyToken() : Engine::CancellationToken{});
                // The group may have been destroyed during the wait.
                if (later) later->SetDirty();
            }(group)
                                                                         .Forget();
        })
        .AddTo(*this);
}

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::ScrollableMessage);
ENGINE_REGISTER_COMPONENT(Orvenna::View::UI::ScrollableMessageDialog);
