/*
 * Turns an exception into the text blocks that a report carries, and prefixes framework messages
 * with the application identifier. Both report methods end in Block, which lays out the fields and
 * calls FormatData and FormatOVExceptionMessageStackTrace for the two that need work. Everything
 * after the message depends on a downcast to Engine::Exception, so a plain std::exception keeps
 * the same layout with empty values. The one piece of state is the stack trace switch, copied from
 * the handler by Configure and read when a trace is formatted.
 */
#include "orvenna/base/DefaultOVExceptionFormatter.h"

#include <regex>

#include "engine/core/Exception.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/base/OVException.h"

namespace Orvenna::Base {

namespace {
// Null for an exception of another type; callers test for that before they read engine-only
// fields.
const Engine::Exception* Ours(const std::exception& exception) {
    return dynamic_cast<const Engine::Exception*>(&exception);
}
}  // namespace

std::string ApplicationIdentifier() {
    constexpr std::string_view kDefault = "com.example.rovlet";
    if (!Engine::HasRunTitleSettings()) return std::string(kDefault);
    return Engine::RunTitleSettings().GetString("ApplicationSettings", "applicationIdentifier",
                                                kDefault);
}

// The switch belongs to the formatter, not to the exception: the latest call decides for all later
// reports.
void DefaultOVExceptionFormatter::Configure(OVException&, IOVExceptionHander& handler) {
    simplifyStackTrace_ = handler.SimplifyStackTrace();
}

std::string DefaultOVExceptionFormatter::FormatMessage(std::string_view message) {
    return "[" + ApplicationIdentifier() + "] " + std::string(message);
}

std::string DefaultOVExceptionFormatter::FormatOVExceptionMessage(const std::exception& exception) {
    return Block("Exception:\nMessage=", exception);
}

std::string DefaultOVExceptionFormatter::FormatOVExceptionMessageForInnerException(
    const std::exception& exception) {
    const Engine::Exception* ours = Ours(exception);
    if (!ours || !ours->InnerException()) return {};
    // Rethrowing is the way to reach the object behind an exception_ptr. Block goes one level
    // deep, so an inner exception's own inner one is left out.
    try {
        std::rethrow_exception(ours->InnerException());
    } catch (const std::exception& inner) {
        return Block("InnerException:\nMessage=", inner);
    } catch (...) {
        // A thrown value that is no std::exception, such as an int, has no message to read, but
        // the field layout stays the same.
        return "InnerException:\nMessage=\nData=\nSource=\nTargetSite=\nStackTrace=\n";
    }
}

std::string DefaultOVExceptionFormatter::Block(std::string_view head,
                                               const std::exception& exception) const {
    const Engine::Exception* ours = Ours(exception);
    std::string text(head);
    text += Engine::MessageOf(exception);
    text += "\nData=";
    text += FormatData(exception);
    text += "\nSource=";
    if (ours) text += ours->Source();
    text += "\nTargetSite=";
    if (ours) text += ours->TargetSite();
    text += "\nStackTrace=\n";
    text += FormatOVExceptionMessageStackTrace(exception);
    return text;
}

std::string DefaultOVExceptionFormatter::FormatData(const std::exception& exception) const {
    const Engine::Exception* ours = Ours(exception);
    std::string text;
    if (!ours) return text;
    for (const auto& [key, value] : ours->Data()) {
        // Text is empty only before the first entry, so keys a and b with values 1 and 2 give
        // "a:1,b:2".
        if (!text.empty()) text += ",";
        text += key;
        text += ":";
        text += Engine::ToString(value);
    }
    return text;
}

std::string DefaultOVExceptionFormatter::FormatOVExceptionMessageStackTrace(
    const std::exception& exception) const {
    const Engine::Exception* ours = Ours(exception);
    if (!ours) return {};
    std::string trace = ours->StackTraceText();
    if (!simplifyStackTrace_ || trace.empty()) return trace;
    return RemoveTaskLibraryFrames(trace);
}

std::string DefaultOVExceptionFormatter::RemoveTaskLibraryFrames(const std::string& trace) {
    // White space (line breaks included), "at ", then a frame of the task library: a function in
    // one of its files, or one of its awaiters wrapped by the standard library; the rest of the
    // line goes with it.
    static const std::regex frame(R"(\s+at [^\n]*(engine/async/|PollAwaiter)[^\n]*)");
    // The leading white space in the pattern takes the preceding line break along, so no blank
    // line is left behind.
    return std::regex_replace(trace, frame, "");
}

}  // namespace Orvenna::Base
