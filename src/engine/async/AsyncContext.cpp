#include "engine/async/AsyncContext.h"

#include "engine/core/Exception.h"
#include "engine/scene/Runtime.h"

namespace Engine::detail {
namespace {
bool blocked = false;
}

AsyncContext::AsyncContext() {
    head_.previous = head_.next = &head_;
}

AsyncContext::~AsyncContext() {
    // Nothing resumes while the frames go: an awaiter of a destroyed frame must not run.
    blocked = true;
    while (head_.next != &head_) {
        FrameNode* node = head_.next;
        Unlink(*node);
        node->frame.destroy();
    }
    blocked = false;
}

void AsyncContext::Link(FrameNode& node) {
    node.previous = head_.previous;
    node.next = &head_;
    head_.previous->next = &node;
    head_.previous = &node;
    ++count_;
}

void AsyncContext::Unlink(FrameNode& node) {
    if (!node.next) return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
    --count_;
}

AsyncContext* CurrentAsyncContext() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    // Never made during teardown, when the per-run statics may be going already.
    return runtime->IsTearingDown() ? runtime->FindStatic<AsyncContext>()
                                    : &runtime->Static<AsyncContext>();
}

void RegisterFrame(FrameNode& node) {
    if (AsyncContext* context = CurrentAsyncContext()) context->Link(node);
}

void UnregisterFrame(FrameNode& node) {
    if (!node.next) return;
    // A frame is only ever linked into the context of the run that made it.
    if (AsyncContext* context = CurrentAsyncContext()) context->Unlink(node);
}

bool ResumptionBlocked() {
    if (blocked) return true;
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime && runtime->IsTearingDown();
}

void ReportUnobserved(const std::exception_ptr& error) {
    if (!error || IsCancellation(error) || ResumptionBlocked()) return;
    AsyncContext* context = CurrentAsyncContext();
    if (context && context->unobserved.Count() > 0) {
        context->unobserved.Emit(error);
        return;
    }
    const LogType type = context ? context->logType : LogType::Exception;
    if (type == LogType::Exception) {
        Log::Exception(error);
    } else if (type != LogType::Assert) {
        Log::Write(type, "UnobservedTaskException:" + DescribeException(error));
    }
}

}  // namespace Engine::detail
