#include "orvenna/game-framework/GFOVExceptionHandler.h"

#include <regex>

#include "engine/async/Task.h"
#include "orvenna/game-framework/GFDialogService.h"
#include "orvenna/game-framework/RequireService.h"

namespace Orvenna::GameFramework {

bool GFOVExceptionHandler::InternalHandleException(const std::exception_ptr& exception,
                                                   bool isUnobservedTaskException) {
    if (!DefaultOVExceptionHandler::InternalHandleException(exception, isUnobservedTaskException)) {
        return false;
    }
    std::string message;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    RequireService<GFDialogService>().ShowMessageDialogAsync("Error", StripTags(message)).Forget();
    return true;
}

std::string GFOVExceptionHandler::StripTags(const std::string& message) {
    // ECMAScript '.' stops at a line break, '\s' takes them: a tag per line, and the break after
    // a tag goes with it.
    static const std::regex tag(R"(\[.+\]\s*)");
    return std::regex_replace(message, tag, "");
}

}  // namespace Orvenna::GameFramework
