#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "orvenna/base/DefaultOVExceptionFormatter.h"
#include "orvenna/base/IOVExceptionHander.h"

namespace Engine {
class Runtime;
}

namespace Orvenna::Base {

// The global handler the framework starts with. It stamps every framework exception with four
// data entries, and takes the failures of tasks that nobody awaited: marks each as handled,
// publishes its report (an OVExceptionMessage on the run's message broker) and writes it to the
// exception log. Made inside a run; it listens to that run's unobserved-exception event until
// disposed.
class DefaultOVExceptionHandler : public IOVExceptionHander {
public:
    static constexpr std::string_view SimplifyStackTraceKey = "SimplifyStackTrace";
    static constexpr std::string_view IsUnovservedTaskExceptionKey = "IsUnovservedTaskException";
    static constexpr std::string_view ApplicationIdentifierKey = "ApplicationIdentifierKey";

    DefaultOVExceptionHandler();
    ~DefaultOVExceptionHandler() override;
    DefaultOVExceptionHandler(const DefaultOVExceptionHandler&) = delete;
    DefaultOVExceptionHandler& operator=(const DefaultOVExceptionHandler&) = delete;

    bool SimplifyStackTrace() const override { return true; }
    IOVExceptionFormatter* OVExceptionFormatter() override { return formatter_.get(); }
    // Adds "SimplifyStackTrace", "PublishExceptionMessage",
    // "UseUnobservedTaskExceptionCustomHandler" and "ApplicationIdentifierKey", in this order,
    // then lets the formatter take its settings. Nothing once disposed.
    void Configure(OVException& exception) override;
    void Dispose() override { Dispose(true); }

    virtual bool PublishExceptionMessage() const { return true; }
    bool UseUnobservedTaskExceptionCustomHandler() const { return useCustomHandler_; }
    bool IsDisposed() const { return disposed_; }

    // True when the exception carries the handled mark (or, for an exception without a data
    // table, when this handler has taken it already).
    bool IsHandled(const std::exception_ptr& exception) const;
    // Marks, publishes and logs; false, doing nothing, once disposed or when it was handled.
    virtual bool InternalHandleException(const std::exception_ptr& exception,
                                         bool isUnobservedTaskException);
    // The task library's unobserved-exception event lands here. A disposed handler hands the
    // failure back to the task library's own logging.
    void HandleUnobservedTaskException(const std::exception_ptr& exception);

protected:
    virtual void Dispose(bool disposing);

private:
    static constexpr std::string_view PublishExceptionMessageKey = "PublishExceptionMessage";
    static constexpr std::string_view UseUnobservedTaskExceptionCustomHandlerKey =
        "UseUnobservedTaskExceptionCustomHandler";
    static constexpr std::string_view IsHandledKey = "IsHandledKey";

    void Subscribe();
    void Unsubscribe();
    static void HandleDefaultByTaskLibrary(const std::exception_ptr& exception);

    std::mutex objectLock_;
    bool disposed_ = false;
    bool useCustomHandler_ = true;
    std::unique_ptr<DefaultOVExceptionFormatter> formatter_;
    Engine::Runtime* runtime_ = nullptr;
    int subscription_ = 0;
    // Exceptions without a data table that this handler took.
    std::vector<std::exception_ptr> handledForeign_;
};

}  // namespace Orvenna::Base
