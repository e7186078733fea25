/*
 * Builds the report text once, at construction, by rethrowing the exception to reach the object
 * behind its pointer. The constructor gives WithInner a reader that picks either the formatter's
 * blocks or the plain messages, and the plain branch uses the same helper again to open the inner
 * exception.
 */
#include "orvenna/base/OVExceptionMessage.h"

#include "engine/core/Exception.h"
#include "orvenna/base/IOVExceptionHander.h"

namespace Orvenna::Base {

namespace {
// The reader runs inside the catch block, where the reference is sure to be valid, so it must
// return its text by value. The pointer must not be null, as rethrow_exception requires; an object
// not derived from std::exception skips the reader and yields the fixed text.
template <class Read>
std::string WithInner(const std::exception_ptr& error, Read read) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return read(exception);
    } catch (...) {
        return "Unknown exception.";
    }
}
}  // namespace

OVExceptionMessage::OVExceptionMessage(std::exception_ptr exception,
                                       IOVExceptionFormatter* formatter)
    // NOLINTNEXTLINE(bugprone-throw-keyword-missing): the exception is kept, not thrown
    : exception_(exception) {
    // A null exception leaves the message empty.
    if (!exception) return;
    message_ = WithInner(exception, [&](const std::exception& error) {
        const auto* ours = dynamic_cast<const Engine::Exception*>(&error);
        const bool hasInner = ours && ours->InnerException();
        if (formatter) {
            std::string text = formatter->FormatOVExceptionMessage(error);
            if (hasInner)
                text += "\n" + formatter->FormatOVExceptionMessageForInnerException(error);
            return text;
        }
        std::string text = Engine::MessageOf(error);
        if (hasInner) {
            text += "\n" + WithInner(ours->InnerException(), [](const std::exception& inner) {
                        return Engine::MessageOf(inner);
                    });
        }
        return text;
    });
}

}  // namespace Orvenna::Base
