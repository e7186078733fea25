#pragma once

#include <memory>

#include "engine/async/TaskCompletionSource.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/SerialSubscription.h"
#include "engine/reactive/Subject.h"
#include "engine/tween/Tween.h"
#include "orvenna/view/ui/DialogBase.h"
#include "orvenna/view/ui/DialogTweenFactories.h"
#include "orvenna/view/ui/IAssetsLoader.h"

namespace Engine {
class LayoutRect;
}

namespace Orvenna::View::UI {

class Dialog;

// The wait of one ShowAsync or CloseAsync: completed when its dialog reaches the timing,
// cancelled when the dialog is destroyed first. The first completion wins.
class DialogTaskCompletionSource {
public:
    DialogTaskCompletionSource(Dialog& dialog, DialogCompletionTiming timing);

    DialogCompletionTiming CompletionTiming() const { return completionTiming_; }
    void SetCompletionTiming(DialogCompletionTiming timing) { completionTiming_ = timing; }
    Engine::Task<> GetTask() const { return source_.GetTask(); }
    // Ends the wait as cancelled, unless it has ended already.
    void Cancel() { source_.TrySetCanceled(); }

private:
    DialogCompletionTiming completionTiming_ = DialogCompletionTiming::ClosingFinished;
    Engine::TaskCompletionSource<> source_;
};

// The base of every dialog: the show and close state machine. While hidden, the body is parked
// just below the screen and follows its own size changes; while it slides, it takes no touches.
// Showing loads the assets (once), slides the body to the centre and then counts as shown; closing
// slides it down and, with AutoDestroyOnClosed, destroys the dialog through the dialog service.
// Dialogs are made only by the dialog service.
class Dialog : public DialogBase {
public:
    static constexpr float DefaultAnimationDuration = 0.3f;

    Dialog();
    ~Dialog() override;

    // Fire and forget: ShowAsync(ShowingStarted) and CloseAsync(ClosingStarted); their failures
    // go to the unobserved-exception event.
    void Show() override;
    void Close() override;
    // Misuse faults the task: "ShowAsync was called already.", "ShowAsync was called while
    // animating.", "CloseAsync with <timing> is not allowed.", "CloseAsync was called before
    // ShowAsync had not been fnished.", "CloseAsync was called while animating.". An empty token
    // stands for the dialog's destruction.
    Engine::Task<bool> ShowAsync(DialogCompletionTiming timing,
                                 Engine::CancellationToken token = {}) override;
    Engine::Task<bool> CloseAsync(DialogCompletionTiming timing,
                                  Engine::CancellationToken token = {}) override;

    bool IsAnimating() const;
    // OnShown emits when showing starts (before the slide), OnClosed when closing starts.
    Engine::Observable<Engine::Handle<Dialog>> OnShownAsObservable() const {
        return onShown_.AsObservable();
    }
    Engine::Observable<Engine::Handle<Dialog>> OnClosedAsObservable() const {
        return onClosed_.AsObservable();
    }
    // After the asset loader has finished, before the show slide starts; and at the release.
    Engine::Observable<Engine::Unit> OnAssetsLoadedAsObservable() const {
        return onAssetsLoaded_.AsObservable();
    }
    Engine::Observable<Engine::Unit> OnAssetsUnloadedAsObservable() const {
        return onAssetsUnloaded_.AsObservable();
    }

    float AnimationDuration() const { return animationDuration_; }
    void SetAnimationDuration(float seconds) { animationDuration_ = seconds; }
    using SlideFactory = std::shared_ptr<ITweenAnimationFactory<Engine::LayoutRect>>;
    const SlideFactory& ShownTweenFactory() const { return shownTweenFactory_; }
    void SetShownTweenFactory(SlideFactory factory) { shownTweenFactory_ = std::move(factory); }
    const SlideFactory& HiddenTweenFactory() const { return hiddenTweenFactory_; }
    void SetHiddenTweenFactory(SlideFactory factory) { hiddenTweenFactory_ = std::move(factory); }
    const std::shared_ptr<IAssetsLoader>& AssetsLoader() const { return assetsLoader_; }
    // Set by whoever loads the dialog, before it shows.
    void SetAssetsLoader(std::shared_ptr<IAssetsLoader> loader) {
        assetsLoader_ = std::move(loader);
    }
    bool AutoDestroyOnClosed() const { return autoDestroyOnClosed_; }
    void SetAutoDestroyOnClosed(bool value) { autoDestroyOnClosed_ = value; }
    Engine::LayoutRect* Body() const { return body.Get(); }

    // Hands the dialog to the dialog service for destruction, once.
    void DestroySelf();

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    friend class DialogTaskCompletionSource;

    void Awake() override;

    virtual void SetOutSideScreenPosition();
    virtual Engine::Task<> InternalShowAsync(Engine::CancellationToken token);
    virtual Engine::Task<> InternalCloseAsync(Engine::CancellationToken token);

    void Cleanup();
    void SubscribeForOutSideScreen();
    // Sends `observer` a cancellation and throws it when the token is cancelled.
    static void ThrowIfCanllationRequestedWithObserver(
        Engine::CancellationToken token, Engine::Subject<Engine::Handle<Dialog>>& observer);
    void ShowInternal();

    Engine::Subject<Engine::Handle<Dialog>>& OnShown() { return onShown_; }
    Engine::Subject<Engine::Handle<Dialog>>& OnClosed() { return onClosed_; }
    Engine::Subject<Engine::Unit>& OnAssetsLoaded() { return onAssetsLoaded_; }
    Engine::Subject<Engine::Unit>& OnAssetsUnloaded() { return onAssetsUnloaded_; }
    bool IsAssetsLoaded() const { return isAssetsLoaded_; }
    void SetIsAssetsLoaded(bool value) { isAssetsLoaded_ = value; }

    Engine::Handle<Engine::LayoutRect> body;

private:
    Engine::Task<> LoadDialogAssetsAsync(Engine::CancellationToken token);
    void UnloadDialogAssets();
    Engine::Task<bool> DoDialogTaskAsync(DialogTaskCompletionSource source, Engine::Task<> task,
                                         Engine::CancellationToken token);
    static void PlayCommonSound(int id);
    // While the body slides in or out its buttons take no touches: they fall to the touch-proof
    // element behind it, which ignores them until the dialog is shown.
    void SetBodyTouchable(bool touchable);

    Engine::Tween shownTween_;
    Engine::Tween hiddenTween_;
    Engine::SerialSubscription outSideScreenDisposable_;
    float animationDuration_ = DefaultAnimationDuration;
    SlideFactory shownTweenFactory_;
    SlideFactory hiddenTweenFactory_;
    Engine::Subject<Engine::Handle<Dialog>> onShown_;
    Engine::Subject<Engine::Handle<Dialog>> onClosed_;
    Engine::Subject<Engine::Unit> onAssetsLoaded_;
    Engine::Subject<Engine::Unit> onAssetsUnloaded_;
    std::shared_ptr<IAssetsLoader> assetsLoader_;
    bool isAssetsLoaded_ = false;
    bool autoDestroyOnClosed_ = true;
};

}  // namespace Orvenna::View::UI
