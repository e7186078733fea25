#pragma once

#include <exception>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

namespace Engine::detail {

// What the task library keeps for one run: the live frames, the unobserved-exception event and
// its log type. Destroying it (at the runtime's teardown) destroys every frame left suspended.
class AsyncContext {
public:
    AsyncContext();
    ~AsyncContext();

    void Link(FrameNode& node);
    void Unlink(FrameNode& node);
    int FrameCount() const { return count_; }

    Signal<std::exception_ptr> unobserved;
    LogType logType = LogType::Exception;

private:
    FrameNode head_;
    int count_ = 0;
};

// The context of the running runtime, or nullptr outside one.
AsyncContext* CurrentAsyncContext();
void ReportUnobserved(const std::exception_ptr& error);

}  // namespace Engine::detail
