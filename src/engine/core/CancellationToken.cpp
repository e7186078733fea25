/*
 * Carries a request to stop from a source to its tokens through one shared state, which holds the
 * flag and the callbacks. Sources and tokens own that state; registrations point to it weakly and
 * find their callback by id. A linked source is an ordinary one that holds registrations on other
 * tokens. Nothing here takes a lock, so calls on one state must not overlap between threads.
 */
#include "engine/core/CancellationToken.h"

#include "engine/core/Exception.h"
#include "engine/core/Guarded.h"

namespace Engine {
namespace detail {

struct CancellationState {
    bool cancelled = false;
    // Ids start at 1 because 0 marks a registration that holds nothing.
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
    // Registrations on the tokens this one is linked to.
    std::vector<CancellationRegistration> links;

    void Cancel() {
        if (cancelled) return;
        // Set before the callbacks run: a callback that cancels again returns at once, and one
        // that registers another has it run on the spot instead of queued.
        cancelled = true;
        // Most recent first; each is taken out before it runs, so it may unregister others.
        while (!callbacks.empty()) {
            auto callback = std::move(callbacks.back().second);
            callbacks.pop_back();
            // One failing callback must not keep the others from hearing of the cancellation.
            RunGuarded(callback);
        }
        // The links have done their work; dropping them unregisters this state from its other
        // parents.
        links.clear();
    }
};

}  // namespace detail

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->cancelled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    if (state_->cancelled) {
        // Runs unguarded, so an exception from it reaches the caller of Register().
        callback();
        return {};
    }
    const int id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
    // The emptied object must not unregister the callback that now belongs to this one.
    other.id_ = 0;
}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (id_ == 0) return;
    // Once the state is gone, its callbacks went with it and there is nothing to erase.
    if (auto state = state_.lock()) {
        std::erase_if(state->callbacks,
                      [id = id_](const auto& entry) { return entry.first == id; });
    }
    id_ = 0;
    state_.reset();
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinked(
    const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource source;
    std::weak_ptr<detail::CancellationState> weak = source.state_;
    for (const auto& token : tokens) {
        // Cancel() also drops the links made so far, so the remaining tokens need no look.
        if (token.IsCancellationRequested()) {
            source.Cancel();
            break;
        }
        // The capture is weak so that a long-lived parent token does not keep the linked state
        // alive.
        source.state_->links.push_back(token.Register([weak] {
            if (auto state = weak.lock()) state->Cancel();
        }));
    }
    return source;
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_->cancelled;
}

void CancellationTokenSource::Cancel() {
    // Held: a callback may drop the last other reference to this state.
    auto keep = state_;
    keep->Cancel();
}

}  // namespace Engine
