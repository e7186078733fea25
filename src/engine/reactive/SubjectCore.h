#pragma once

#include <memory>
#include <vector>

#include "engine/reactive/Observer.h"
#include "engine/reactive/Subscription.h"

namespace Engine::detail {

// The list of observers behind every subject. Delivery goes in subscription order. An observer
// removed during a delivery gets nothing more, not even the rest of that delivery; one added
// during a delivery gets the next one. An exception thrown by an observer leaves the delivery at
// once and goes to whoever called OnNext, OnError or OnCompleted. A delivery allocates nothing.
template <class T>
class SubjectCore final : public Observer<T>, public std::enable_shared_from_this<SubjectCore<T>> {
public:
    void OnNext(const T& value) override {
        if (stopped_) return;
        DeliveryDepth depth(*this);
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (!entries_[i].observer) continue;
            // Held: the observer may unsubscribe itself while it runs.
            std::shared_ptr<Observer<T>> observer = entries_[i].observer;
            observer->OnNext(value);
        }
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        stopped_ = true;
        error_ = error;
        for (auto& observer : TakeAll()) observer->OnError(error);
    }
    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        for (auto& observer : TakeAll()) observer->OnCompleted();
    }

    // Adds an observer and returns its id. After the end of the stream the observer gets the
    // error or completion at once and the id is 0.
    int Add(std::shared_ptr<Observer<T>> observer) {
        if (stopped_) {
            if (error_) {
                observer->OnError(error_);
            } else {
                observer->OnCompleted();
            }
            return 0;
        }
        entries_.push_back({nextId_, std::move(observer)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& entry : entries_) {
            if (entry.id == id && entry.observer) {
                entry.observer = nullptr;
                ++holes_;
            }
        }
        if (depth_ == 0) Compact();
    }
    // Add, with a subscription that removes the observer again.
    Subscription Subscribe(std::shared_ptr<Observer<T>> observer) {
        const int id = Add(std::move(observer));
        if (id == 0) return {};
        return Subscription([weak = this->weak_from_this(), id] {
            if (auto core = weak.lock()) core->Remove(id);
        });
    }

    bool IsStopped() const { return stopped_; }
    std::size_t ObserverCount() const { return entries_.size() - holes_; }

private:
    struct Entry {
        int id;
        std::shared_ptr<Observer<T>> observer;
    };
    struct DeliveryDepth {
        explicit DeliveryDepth(SubjectCore& core) : core(core) { ++core.depth_; }
        ~DeliveryDepth() {
            if (--core.depth_ == 0) core.Compact();
        }
        SubjectCore& core;
    };

    std::vector<std::shared_ptr<Observer<T>>> TakeAll() {
        std::vector<std::shared_ptr<Observer<T>>> observers;
        observers.reserve(entries_.size());
        for (auto& entry : entries_) {
            if (entry.observer) observers.push_back(std::move(entry.observer));
        }
        holes_ = entries_.size();
        if (depth_ == 0) Compact();
        return observers;
    }
    void Compact() {
        if (holes_ == 0) return;
        std::erase_if(entries_, [](const Entry& entry) { return !entry.observer; });
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    int nextId_ = 1;
    int depth_ = 0;
    bool stopped_ = false;
    std::exception_ptr error_;
};

}  // namespace Engine::detail
