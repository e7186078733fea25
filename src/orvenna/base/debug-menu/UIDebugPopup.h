#pragma once

#include <functional>
#include <memory>

#include "engine/input/EventHandlers.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "orvenna/base/debug-menu/UIDebugElement.h"

namespace Orvenna::Base::DebugMenu {

// A panel that slides up from below the screen into its centre, and back down when it closes.
// Shows and closes asked for while a slide runs are dropped, completion actions too.
class UIDebugPopup : public UIDebugElement {
public:
    // Seconds of scaled frame time a slide takes.
    static constexpr float AnimationDuration = 1.0f / 6.0f;

    UIDebugElement* Content = nullptr;

    bool IsAnimating() const { return isAnimating_; }
    // Backwards slides out. The slide starts moving in the next frame and ends exactly on its
    // target, then runs `onCompleted`.
    void DoAnimation(bool backwards, std::function<void()> onCompleted = {});
    void Show(std::function<void()> onCompleted = {});
    // Slides out; then runs `onCompleted` and emits this popup on OnClosed.
    void Close(std::function<void()> onCompleted = {});
    Engine::Observable<UIDebugPopup*> OnClosedAsObservable() { return onClosed_.AsObservable(); }

    void Awake() override;

private:
    bool isAnimating_ = false;
    Engine::Subject<UIDebugPopup*> onClosed_;
    Engine::Subscription slide_;
};

// The dimming behind a popup. A tap on it, or a PopupCloseMessage, closes the popup; once the
// popup has closed, both go.
class UIDebugPopupTouchArea : public UIDebugElement, public Engine::PointerClickHandler {
public:
    UIDebugPopup* Popup() const { return popup_.Get(); }
    // Ignored while a popup is set.
    void SetPopup(UIDebugPopup& popup);
    void ClosePopup();

    void Awake() override;
    void OnPointerClick(Engine::PointerEventData& data) override;

private:
    Engine::Handle<UIDebugPopup> popup_;
};

// "PopupTouchArea" and, above it, "Popup" holding the content T.
template <class T>
class UIDebugPopupBuilder final : public UIDebugBuilder<UIDebugPopup> {
public:
    explicit UIDebugPopupBuilder(std::unique_ptr<IUIDebugBuilder<T>> contentBuilder)
        : contentBuilder_(std::move(contentBuilder)) {}
    using UIDebugBuilder::Build;
    UIDebugPopup& Build(Engine::Component* parent) override {
        auto& area = AddUI<UIDebugPopupTouchArea>("PopupTouchArea", parent);
        auto& popup = AddUI<UIDebugPopup>("Popup", parent);
        area.SetPopup(popup);
        popup.Content = &contentBuilder_->Build(&popup);
        return popup;
    }

private:
    std::unique_ptr<IUIDebugBuilder<T>> contentBuilder_;
};

}  // namespace Orvenna::Base::DebugMenu
