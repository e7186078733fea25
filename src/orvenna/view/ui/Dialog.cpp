/*
 * Runs a dialog's show and close: a public call checks its state, builds a completion source for
 * the requested timing, then starts the slide and waits on the source, not on the slide. The slide
 * runs on by itself under Watch and emits onShown_ or onClosed_, which complete the source. Waits
 * can outlive the dialog, so the coroutines hold a handle and test it before they touch members
 * again. Cancelled runs and finished closes meet in Cleanup, which can destroy the dialog.
 */
#include "orvenna/view/ui/Dialog.h"

#include <fmt/format.h>

#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/reactive/Lifetime.h"
#include "engine/reactive/ObservableOperators.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/DialogService.h"
#include "orvenna/view/ui/DialogSignals.h"

namespace Orvenna::View::UI {

namespace {
constexpr int kCloseSound = 0;
constexpr int kOpenSound = 1;

// A cancellation stays one, so that DoDialogTaskAsync cleans up after it; another error only makes
// its result false. The Try calls leave an outcome that is already set.
void Fail(Engine::TaskCompletionSource<>& source, std::exception_ptr error) {
    if (Engine::IsCancellation(error)) {
        source.TrySetCanceled(error);
    } else {
        source.TrySetException(error);
    }
}

// Completes `source` at the first update check that finds the dialog still.
Engine::Task<> CompleteWhenStill(Engine::Handle<Dialog> dialog,
                                 Engine::TaskCompletionSource<> source) {
    Engine::CancellationToken token = dialog ? dialog->DestroyToken() : Engine::CancellationToken{};
    co_await Engine::Tasks::WaitUntil([dialog] { return !dialog || !dialog->IsAnimating(); },
                                      Engine::Phase::Update, token);
    source.TrySetResult();
}

// Lets a show or close run on; a cancellation of it cleans the dialog up, any other failure goes
// on to the unobserved-exception event.
Engine::Task<> Watch(Engine::Task<> task, Engine::Handle<Dialog> dialog,
                     // A callback's signature, not a coroutine.
                     // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                     std::function<void(Dialog&)> cleanup) {
    bool cancelled = false;
    try {
        co_await task;
    } catch (const Engine::OperationCanceledException&) {
        cancelled = true;
    }
    if (cancelled && dialog) cleanup(*dialog);
}
}  // namespace

std::string_view ToString(DialogCompletionTiming timing) {
    switch (timing) {
        case DialogCompletionTiming::ShowingStarted: return "ShowingStarted";
        case DialogCompletionTiming::ShowingFinished: return "ShowingFinished";
        case DialogCompletionTiming::ClosingStarted: return "ClosingStarted";
        case DialogCompletionTiming::ClosingFinished: return "ClosingFinished";
    }
    return "Unknown";
}

// Must be built before the run it waits for, since that run emits the signal subscribed to here.
DialogTaskCompletionSource::DialogTaskCompletionSource(Dialog& dialog,
                                                       DialogCompletionTiming timing)
    : completionTiming_(timing) {
    // The callbacks hold copies of the source, not `this`: this object is handed on by value and
    // can be gone before they fire.
    Engine::TaskCompletionSource<> source = source_;
    Engine::OnDestroyAsObservable(dialog)
        .Subscribe([source]() mutable { source.TrySetCanceled(); },
                   [source](std::exception_ptr error) mutable { Fail(source, error); })
        .AddTo(dialog);
    Engine::Handle<Dialog> self(dialog);
    auto onError = [source](std::exception_ptr error) mutable { Fail(source, error); };
    switch (timing) {
        case DialogCompletionTiming::ShowingStarted:
        case DialogCompletionTiming::ClosingStarted:
            (timing == DialogCompletionTiming::ShowingStarted ? dialog.onShown_ : dialog.onClosed_)
                .AsObservable()
                .First()
                .Subscribe(
                    [source](const Engine::Handle<Dialog>&) mutable { source.TrySetResult(); },
                    onError)
                .AddTo(dialog);
            break;
        // The signal comes before the slide's tween exists, so the dialog still looks idle at this
        // moment; the end is therefore looked for in update checks.
        case DialogCompletionTiming::ShowingFinished:
        case DialogCompletionTiming::ClosingFinished:
            (timing == DialogCompletionTiming::ShowingFinished ? dialog.onShown_ : dialog.onClosed_)
                .AsObservable()
                .First()
                .Subscribe(
                    [source, self](const Engine::Handle<Dialog>&) {
                        CompleteWhenStill(self, source).Forget();
                    },
                    onError)
                .AddTo(dialog);
            break;
    }
}

Dialog::Dialog()
    : shownTweenFactory_(std::make_shared<FromBottomToCenterTweenFactory>()),
      hiddenTweenFactory_(std::make_shared<FromCurrentToBottomTweenFactory>()) {}

Dialog::~Dialog() = default;

void Dialog::DescribeFields(Engine::FieldVisitor& fields) {
    DialogBase::DescribeFields(fields);
    fields.Field("body", body);
}

void Dialog::Awake() {
    DialogBase::Awake();
    // The slides dereference body without a test, so a dialog without one is stopped here.
    if (!body) {
        throw Engine::InvalidOperationException(
            fmt::format("The dialog '{}' has no body: set its field 'body'.", Name()));
    }
    SetOutSideScreenPosition();
    SubscribeForOutSideScreen();
    // Reported during the destruction, while this component still exists.
    Engine::OnDestroyAsObservable(*this).Subscribe([this] { UnloadDialogAssets(); }).AddTo(*this);
}

void Dialog::SetOutSideScreenPosition() {
    if (!body || !canvas) return;
    const glm::vec2 position =
        SlideTweenFactory::OutsidePosition(*canvas, *body, SlideEdge::Bottom);
    body->SetLocalPosition({position.x, position.y, 0});
}

void Dialog::SubscribeForOutSideScreen() {
    if (!body) return;
    Engine::Subscription parked = ListenDimensions(*body, [this] { SetOutSideScreenPosition(); });
    outSideScreenDisposable_.Set(std::move(parked));
}

bool Dialog::IsAnimating() const {
    return (shownTween_.IsValid() && shownTween_.IsPlaying()) ||
           (hiddenTween_.IsValid() && hiddenTween_.IsPlaying());
}

void Dialog::Show() {
    ShowAsync(DialogCompletionTiming::ShowingStarted).Forget();
}

void Dialog::Close() {
    CloseAsync(DialogCompletionTiming::ClosingStarted).Forget();
}

// Goes straight to the slide, with no asset load, no state checks and an empty token.
void Dialog::ShowInternal() {
    InternalShowAsync({}).Forget();
}

// A closing timing is accepted too: with ClosingFinished the wait goes on after the slide in,
// until a later close has played out.
Engine::Task<bool> Dialog::ShowAsync(DialogCompletionTiming timing,
                                     Engine::CancellationToken token) {
    if (IsShowing()) throw Engine::InvalidOperationException("ShowAsync was called already.");
    // IsShowing turns true after the slide in, so during the slide this check is the one that
    // refuses a second call.
    if (IsAnimating())
        throw Engine::InvalidOperationException("ShowAsync was called while animating.");
    if (!token.CanBeCanceled()) token = DestroyToken();
    Engine::Handle<Dialog> self(this);
    bool cancelled = false;
    try {
        co_await LoadDialogAssetsAsync(token);
        token.ThrowIfCancellationRequested();
    } catch (const Engine::OperationCanceledException&) {
        cancelled = true;
    }
    // Nothing of the dialog may be touched before this test, as it can be destroyed while its
    // assets load.
    if (!self) co_return false;
    if (cancelled) {
        Cleanup();
        co_return false;
    }
    DialogTaskCompletionSource source(*this, timing);
    Engine::Task<> show = InternalShowAsync(token);
    co_return co_await DoDialogTaskAsync(source, std::move(show), token);
}

Engine::Task<bool> Dialog::CloseAsync(DialogCompletionTiming timing,
                                      Engine::CancellationToken token) {
    // A close does not emit onShown_, so a wait for a showing timing would not be met by it.
    if (timing == DialogCompletionTiming::ShowingStarted ||
        timing == DialogCompletionTiming::ShowingFinished) {
        throw Engine::ArgumentException(
            fmt::format("CloseAsync with {} is not allowed.", ToString(timing)));
    }
    if (!IsShowing()) {
        throw Engine::InvalidOperationException(
            "CloseAsync was called before ShowAsync had not been fnished.");
    }
    if (IsAnimating())
        throw Engine::InvalidOperationException("CloseAsync was called while animating.");
    if (!token.CanBeCanceled()) token = DestroyToken();
    DialogTaskCompletionSource source(*this, timing);
    Engine::Task<> close = InternalCloseAsync(token);
    co_return co_await DoDialogTaskAsync(source, std::move(close), token);
}

// The slide and the wait run side by side: with ShowingStarted the wait ends while the slide is
// still going, and Watch looks after the rest. The result is true when the timing was reached with
// the token not cancelled, false after a cancellation or a failure.
Engine::Task<bool> Dialog::DoDialogTaskAsync(DialogTaskCompletionSource source, Engine::Task<> task,
                                             Engine::CancellationToken token) {
    Engine::Handle<Dialog> self(this);
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): not a coroutine
    Watch(std::move(task), self, [](Dialog& dialog) { dialog.Cleanup(); }).Forget();
    // The token ends the wait at once, also while the dialog stands on screen waiting for its
    // close, when no step of the show or close is left to notice it.
    Engine::CancellationRegistration onCancel =
        token.Register([source]() mutable { source.Cancel(); });
    bool reached = false;
    bool cancelled = false;
    try {
        co_await source.GetTask();
        // A token cancelled before the timing was seen wins over a per-frame check that came
        // first: the show or close it cancelled is failing.
        reached = !token.IsCancellationRequested();
    } catch (const Engine::OperationCanceledException&) {
        cancelled = true;
    } catch (...) {
    }
    onCancel.Dispose();
    // Watch can clean up after the same cancellation; a second Cleanup changes nothing more,
    // because the tweens are merely emptied again and DestroySelf acts once.
    if (cancelled && self) {
        self->Cleanup();
        // A dialog that outlives its close goes back below the screen, ready to be shown again.
        if (self && !self->AutoDestroyOnClosed()) {
            self->SetOutSideScreenPosition();
            self->SubscribeForOutSideScreen();
        }
    }
    co_return reached;
}

// The observers hear of the cancellation first, which ends the completion source through Fail; the
// throw then ends the run, and Watch cleans up.
void Dialog::ThrowIfCanllationRequestedWithObserver(
    Engine::CancellationToken token, Engine::Subject<Engine::Handle<Dialog>>& observer) {
    if (!token.IsCancellationRequested()) return;
    observer.OnError(std::make_exception_ptr(Engine::OperationCanceledException()));
    token.ThrowIfCancellationRequested();
}

void Dialog::PlayCommonSound(int id) {
    if (auto* audio = Base::Service::ServiceLocator::Get<AV::AudioService>())
        audio->PlayPackageCommonSE(id);
}

Engine::Task<> Dialog::InternalShowAsync(Engine::CancellationToken token) {
    Engine::Handle<Dialog> self(this);
    ThrowIfCanllationRequestedWithObserver(token, onShown_);
    // The parking listener goes first: a size change during the slide would otherwise throw the
    // body back below the screen.
    outSideScreenDisposable_.Clear();
    onShown_.OnNext(self);
    PlayCommonSound(kOpenSound);
    SetBodyTouchable(false);
    shownTween_ = shownTweenFactory_->CreateTween(*canvas, *body, animationDuration_, Owner());
    shownTween_.Play();
    // The token is tested before and after the slide, not during it.
    co_await shownTween_.ToTask();
    if (!self) co_return;
    ThrowIfCanllationRequestedWithObserver(token, onShown_);
    // Set before touches return, so that a tap on a close button meets a dialog that CloseAsync
    // accepts.
    SetIsShowing(true);
    SetBodyTouchable(true);
    shownTween_ = {};
}

void Dialog::SetBodyTouchable(bool touchable) {
    if (!body) return;
    auto* group = body->Owner().GetComponent<Engine::CanvasGroup>();
    // A body without a group has none to switch back on, so one is added only to block touches; it
    // then stays for the later calls.
    if (!group) {
        if (touchable) return;
        group = &body->Owner().AddComponent<Engine::CanvasGroup>();
    }
    group->blocksRaycasts = touchable;
}

Engine::Task<> Dialog::InternalCloseAsync(Engine::CancellationToken token) {
    Engine::Handle<Dialog> self(this);
    ThrowIfCanllationRequestedWithObserver(token, onClosed_);
    // Cleared before the slide out, so a second CloseAsync is refused from here on.
    SetIsShowing(false);
    SetBodyTouchable(false);
    onClosed_.OnNext(self);
    PlayCommonSound(kCloseSound);
    hiddenTween_ = hiddenTweenFactory_->CreateTween(*canvas, *body, animationDuration_, Owner());
    hiddenTween_.Play();
    co_await hiddenTween_.ToTask();
    if (!self) co_return;
    ThrowIfCanllationRequestedWithObserver(token, onClosed_);
    if (!AutoDestroyOnClosed()) SubscribeForOutSideScreen();
    Cleanup();
}

// Returns to the hidden state after a finished close, a cancelled load or a cancelled slide. A
// caller must test its handle before using the dialog again, as it may be destroyed here.
void Dialog::Cleanup() {
    SetIsShowing(false);
    shownTween_ = {};
    hiddenTween_ = {};
    if (AutoDestroyOnClosed()) DestroySelf();
}

void Dialog::DestroySelf() {
    if (IsDestroyed()) return;
    // Marked before the hand-over, so a call that comes back here during the destruction returns
    // at once.
    SetIsDestroyed(true);
    if (auto* service = Base::Service::ServiceLocator::Get<DialogService>()) {
        service->DestroyDialog(*this);
    } else {
        Engine::SceneObject::Destroy(Owner());
    }
}

Engine::Task<> Dialog::LoadDialogAssetsAsync(Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    // A second show of a kept dialog skips the load, and onAssetsLoaded_ is not emitted again.
    if (!assetsLoader_ || isAssetsLoaded_) co_return;
    Engine::Handle<Dialog> self(this);
    // A copy of the pointer keeps the loader alive if the dialog, and its member with it, goes
    // during the wait.
    std::shared_ptr<IAssetsLoader> loader = assetsLoader_;
    co_await loader->LoadAssetsAsync(token);
    if (!self) {
        // The dialog went while its assets loaded: nothing else will release them.
        loader->UnlaodAssets();
        co_return;
    }
    // Marked before the check, so that the destruction releases what a cancelled show loaded.
    isAssetsLoaded_ = true;
    token.ThrowIfCancellationRequested();
    onAssetsLoaded_.OnNext(Engine::Unit{});
}

// Acts once for a finished load: the flag is cleared, so a second call returns at the first line.
void Dialog::UnloadDialogAssets() {
    if (!assetsLoader_ || !isAssetsLoaded_) return;
    assetsLoader_->UnlaodAssets();
    isAssetsLoaded_ = false;
    onAssetsUnloaded_.OnNext(Engine::Unit{});
}

}  // namespace Orvenna::View::UI
