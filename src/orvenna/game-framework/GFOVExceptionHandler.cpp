#include "orvenna/game-framework/GFOVExceptionHandler.h"

#include <regex>

#include "engine/async/Task.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/RequireService.h"

namespace Orvenna::GameFramework {

namespace {

// The message flow; a failure is noted in `failure` before it goes on to the unobserved-exception
// report.
Engine::Task<> ShowErrorDialogAsync(std::string message,
                                    std::shared_ptr<std::exception_ptr> failure) {
    try {
        co_await RequireService<GFDialogService>().ShowMessageDialogAsync("Error",
                                                                          std::move(message));
    } catch (...) {
        *failure = std::current_exception();
        throw;
    }
}

}  // namespace

bool GFOVExceptionHandler::InternalHandleException(const std::exception_ptr& exception,
                                                   bool isUnobservedTaskException) {
    if (!DefaultOVExceptionHandler::InternalHandleException(exception, isUnobservedTaskException)) {
        return false;
    }
    // The error dialog's own failure is logged and published like any other, but shown in no
    // dialog: that one would fail again, and so on every frame.
    if (*dialogFailure_ && *dialogFailure_ == exception) {
        *dialogFailure_ = nullptr;
        return true;
    }
    std::string message;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    ShowErrorDialogAsync(StripTags(message), dialogFailure_).Forget();
    return true;
}

std::string GFOVExceptionHandler::StripTags(const std::string& message) {
    // ECMAScript '.' stops at a line break, '\s' takes them: a tag per line, and the break after
    // a tag goes with it.
    static const std::regex tag(R"(\[.+\]\s*)");
    return std::regex_replace(message, tag, "");
}

}  // namespace Orvenna::GameFramework
