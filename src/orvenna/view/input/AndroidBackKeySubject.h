#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/reactive/Unit.h"

namespace Orvenna::View::Input {

// Presses of the back key, for subscribers ranked by priority.
class IAndroidBackKeyObservable {
public:
    virtual ~IAndroidBackKeyObservable() = default;
    // `onKeyDown` must be set (ArgumentNullException naming "onKeyDown" otherwise).
    virtual Engine::Subscription Subscribe(std::function<void(Engine::Unit)> onKeyDown,
                                           int priority = 0) = 0;
};

// Hands each press to one subscriber only: the one of the highest priority, and among equals the
// one that subscribed last. Entries stay sorted by ascending priority, equal ones in the order
// they came. Once completed or failed it keeps nobody and takes no one; once disposed every call
// but Dispose throws ObjectDisposedException.
class AndroidBackKeySubject final : public IAndroidBackKeyObservable,
                                    public std::enable_shared_from_this<AndroidBackKeySubject> {
public:
    class AndroidBackKeySubscribe {
    public:
        AndroidBackKeySubscribe(std::function<void(Engine::Unit)> onNext, int priority)
            : onNext_(std::move(onNext)), priority_(priority) {}
        int Priority() const { return priority_; }
        void OnNext(Engine::Unit value) { onNext_(value); }
        void OnError(std::exception_ptr) {}
        void OnCompleted() {}

    private:
        std::function<void(Engine::Unit)> onNext_;
        int priority_;
    };

    static std::shared_ptr<AndroidBackKeySubject> Create();

    Engine::Subscription Subscribe(std::function<void(Engine::Unit)> onKeyDown,
                                   int priority = 0) override;
    void OnNext(Engine::Unit value);
    void OnError(std::exception_ptr error);
    void OnCompleted();
    void Dispose();

    bool IsStopped() const { return isStopped_; }
    bool IsDisposed() const { return isDisposed_; }
    std::exception_ptr LastError() const { return lastError_; }
    // Subscribers held now.
    std::size_t ObserverCount() const { return outObserver_ ? outObserver_->size() : 0; }

private:
    AndroidBackKeySubject() = default;
    void Remove(const std::shared_ptr<AndroidBackKeySubscribe>& entry);

    std::mutex observerLock_;
    bool isStopped_ = false;
    bool isDisposed_ = false;
    std::exception_ptr lastError_;
    // None once the subject has stopped or been disposed.
    std::unique_ptr<std::vector<std::shared_ptr<AndroidBackKeySubscribe>>> outObserver_ =
        std::make_unique<std::vector<std::shared_ptr<AndroidBackKeySubscribe>>>();
};

}  // namespace Orvenna::View::Input
