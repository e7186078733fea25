/*
 * Reports task failures that nobody awaited, and exceptions passed in directly, once each. The
 * constructor subscribes to the task library's event if there is a run; a failure arriving there
 * goes to InternalHandleException, which marks, publishes and logs it, or else to plain logging at
 * the task library's own level. The handled mark sits in the exception's data table, or in
 * handledForeign_ for exceptions that have none. Configure is a separate path that stamps
 * framework exceptions, and it stops along with the handling once disposed_ is set.
 */
#include "orvenna/base/DefaultOVExceptionHandler.h"

#include <algorithm>

#include "engine/async/Tasks.h"
#include "engine/core/Log.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/scene/Runtime.h"
#include "orvenna/base/OVException.h"
#include "orvenna/base/OVExceptionMessage.h"

namespace Orvenna::Base {

namespace {
// The pointer passed in must not be null, because rethrowing a null exception_ptr is undefined;
// InternalHandleException rules that out first.
Engine::Exception* Ours(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (Engine::Exception& exception) {
        return &exception;  // the stored object itself: marks stay on it
    } catch (...) {
        return nullptr;
    }
}
}  // namespace

DefaultOVExceptionHandler::DefaultOVExceptionHandler()
    : formatter_(std::make_unique<DefaultOVExceptionFormatter>()) {
    Subscribe();
}

DefaultOVExceptionHandler::~DefaultOVExceptionHandler() {
    // A virtual call in a destructor reaches this class's Dispose, not a derived override. The
    // false leaves unsubscribing to the call below, which does no harm after an earlier Dispose
    // because subscription_ is 0 by then.
    if (!disposed_) Dispose(false);
    // Never leave the event pointing at a handler that is gone.
    Unsubscribe();
}

void DefaultOVExceptionHandler::Subscribe() {
    std::lock_guard lock(objectLock_);
    runtime_ = Engine::Runtime::CurrentOrNull();
    // Without a run there is no event to listen to; the handler then works only through direct
    // calls.
    if (!runtime_) return;
    auto& event = Engine::Tasks::UnobservedException();
    // An earlier subscription goes first, so one failure never reaches this handler twice.
    if (subscription_ != 0) event.Unsubscribe(subscription_);
    subscription_ =
        event.Subscribe([this](std::exception_ptr error) { HandleUnobservedTaskException(error); });
}

void DefaultOVExceptionHandler::Unsubscribe() {
    std::lock_guard lock(objectLock_);
    // The id is used only while the run it was taken in is still current; otherwise it is simply
    // forgotten.
    if (subscription_ != 0 && runtime_ && Engine::Runtime::CurrentOrNull() == runtime_)
        Engine::Tasks::UnobservedException().Unsubscribe(subscription_);
    subscription_ = 0;
}

void DefaultOVExceptionHandler::Dispose(bool disposing) {
    if (disposed_) return;
    if (disposing) Unsubscribe();
    disposed_ = true;
}

void DefaultOVExceptionHandler::Configure(OVException& exception) {
    if (disposed_) return;
    auto& data = exception.Data();
    data.Add(std::string(SimplifyStackTraceKey), SimplifyStackTrace());
    data.Add(std::string(PublishExceptionMessageKey), PublishExceptionMessage());
    data.Add(std::string(UseUnobservedTaskExceptionCustomHandlerKey), useCustomHandler_);
    data.Add(std::string(ApplicationIdentifierKey), ApplicationIdentifier());
    if (formatter_) formatter_->Configure(exception, *this);
}

bool DefaultOVExceptionHandler::IsHandled(const std::exception_ptr& exception) const {
    // The presence of the key decides; its value is not read.
    if (Engine::Exception* ours = Ours(exception)) return ours->Data().Contains(IsHandledKey);
    // Two exception_ptrs are equal only when they refer to the same object, so a second exception
    // with the same text counts as new.
    return std::find(handledForeign_.begin(), handledForeign_.end(), exception) !=
           handledForeign_.end();
}

bool DefaultOVExceptionHandler::InternalHandleException(const std::exception_ptr& exception,
                                                        bool isUnobservedTaskException) {
    // The null test has to come before IsHandled, which rethrows the pointer.
    if (disposed_ || !exception || IsHandled(exception)) return false;
    if (Engine::Exception* ours = Ours(exception)) {
        // Marks are set before publishing, so a subscriber that hands the same exception back gets
        // false instead of a second report.
        ours->Data().Add(std::string(IsUnovservedTaskExceptionKey), isUnobservedTaskException);
        ours->Data().Add(std::string(IsHandledKey), true);
    } else {
        // Holding the pointer also keeps the exception alive, so a later one cannot take its
        // address and pass for it.
        handledForeign_.push_back(exception);
    }
    if (PublishExceptionMessage())
        Engine::MessageBroker::Default().Publish(OVExceptionMessage(exception, formatter_.get()));
    Engine::Log::Exception(exception);
    return true;
}

void DefaultOVExceptionHandler::HandleUnobservedTaskException(const std::exception_ptr& exception) {
    if (!disposed_ && useCustomHandler_) {
        // The result is ignored: a failure handled earlier ends here and does not fall through to
        // the task library's logging.
        InternalHandleException(exception, true);
        return;
    }
    HandleDefaultByTaskLibrary(exception);
}

void DefaultOVExceptionHandler::HandleDefaultByTaskLibrary(const std::exception_ptr& exception) {
    const Engine::LogType type = Engine::Tasks::UnobservedExceptionLogType();
    // The description is built on demand, since the Exception and Assert cases do not use it.
    const auto text = [&] {
        return "UnobservedTaskException:" + Engine::DescribeException(exception);
    };
    switch (type) {
        case Engine::LogType::Error: Engine::Log::Error(text()); break;
        case Engine::LogType::Warning: Engine::Log::Warning(text()); break;
        case Engine::LogType::Log: Engine::Log::Info(text()); break;
        case Engine::LogType::Exception: Engine::Log::Exception(exception); break;
        case Engine::LogType::Assert: break;
    }
}

}  // namespace Orvenna::Base
