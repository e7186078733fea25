#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
struct CancellationState;
}

class CancellationRegistration;

// Asks work to stop. A default token never fires. Callbacks run on the thread that cancels, most
// recent first; one registered after the cancellation runs at once.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException once cancelled.
    void ThrowIfCancellationRequested() const;
    // The registration unregisters when it is dropped.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
        : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Dispose(); }
    void Dispose();

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, int id)
        : state_(std::move(state)), id_(id) {}
    std::weak_ptr<detail::CancellationState> state_;
    int id_ = 0;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    // A source that is cancelled as soon as any of the tokens is.
    static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Runs the callbacks once; later calls do nothing.
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace Engine
