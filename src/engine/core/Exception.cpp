/*
 * Builds the texts of exceptions and keeps their data tables. Message() falls back on a default
 * for the type, FullText() adds the type, inner exceptions and trace, and the free functions do
 * the same for exceptions of other origins. FullText() and DescribeException() call each other,
 * which is how a chain of inner exceptions is walked.
 */
#include "engine/core/Exception.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/TypeName.h"

namespace Engine {

std::string ToString(const DataValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

void ExceptionData::Add(std::string key, DataValue value) {
    // Checked before anything is stored, so a refused key leaves the table as it was.
    if (Contains(key)) {
        throw ArgumentException(
            fmt::format("An item with the same key has already been added. Key: {}", key));
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

void ExceptionData::Set(std::string key, DataValue value) {
    for (auto& entry : entries_) {
        if (entry.first == key) {
            // A replaced entry keeps its place in the order.
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool ExceptionData::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}

// The pointer leads into the vector, so it holds only until an entry is added.
const DataValue* ExceptionData::Find(std::string_view key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

// An empty message counts as none given. The test reads the member, not the parameter, which has
// been moved from by then; this relies on message_ being declared before hasMessage_.
Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)),
      hasMessage_(!message_.empty()),
      // NOLINTNEXTLINE(bugprone-throw-keyword-missing): the inner exception is kept, not thrown
      inner_(std::move(inner)),
      trace_(StackTrace::Capture(1)),
      source_("rovlet") {}

std::string Exception::Message() const {
    return PlainMessage();
}

// The default is worked out at the call, since a virtual call in the constructor would not reach a
// subclass's DefaultMessage().
std::string Exception::PlainMessage() const {
    return hasMessage_ ? message_ : DefaultMessage();
}

std::string Exception::DefaultMessage() const {
    return fmt::format("Exception of type '{}' was thrown.", TypeName());
}

const char* Exception::what() const noexcept {
    try {
        // Kept in a member so that the returned pointer outlives the call; the next what()
        // rewrites it.
        what_ = Message();
    } catch (...) {
        // An override of Message() may throw, which must not leave a noexcept function.
        what_ = message_;
    }
    return what_.c_str();
}

std::string Exception::StackTraceText() const {
    return trace_.ToString();
}

std::string Exception::TypeName() const {
    // Through the reference, typeid gives the class of the whole object, not Exception.
    return Engine::TypeName(typeid(*this));
}

std::string Exception::FullText() const {
    std::string text = fmt::format("{}: {}", TypeName(), Message());
    // The inner text comes before this exception's own trace: "A: x ---> B: y", then the trace of
    // B, then that of A.
    if (inner_) text += " ---> " + DescribeException(inner_);
    std::string trace = StackTraceText();
    if (!trace.empty()) text += "\n" + trace;
    return text;
}

std::string DescribeException(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Exception*>(&error)) return ours->FullText();
    return fmt::format("{}: {}", TypeName(typeid(error)), error.what());
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "(no exception)";
    try {
        // An exception_ptr can be looked into only by throwing it again.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return DescribeException(e);
    } catch (...) {
        return "unknown exception";
    }
}

std::string MessageOf(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Exception*>(&error)) return ours->Message();
    return error.what();
}

bool IsCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace Engine
