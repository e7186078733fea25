#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/StackTrace.h"

namespace Engine {

// A value in an exception's data table. Booleans print as True and False.
using DataValue = std::variant<bool, std::int64_t, double, std::string>;
std::string ToString(const DataValue& value);

// The data table of an exception: entries in the order they were added.
class ExceptionData {
public:
    // Adds an entry; a key that is present already throws ArgumentException.
    void Add(std::string key, DataValue value);
    void Set(std::string key, DataValue value);
    bool Contains(std::string_view key) const;
    const DataValue* Find(std::string_view key) const;
    std::size_t Count() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<std::pair<std::string, DataValue>> entries_;
};

// The base of every exception that the engine and the layers above raise on purpose. It carries a
// message, a data table, the stack where it was made, the module and function that raised it, and
// at most one inner exception.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override = default;

    // The message; a subclass may decorate it. Without a message given, DefaultMessage().
    virtual std::string Message() const;
    // The message as given to the constructor, or DefaultMessage() when none was.
    std::string PlainMessage() const;
    const char* what() const noexcept override;

    ExceptionData& Data() { return data_; }
    const ExceptionData& Data() const { return data_; }

    std::exception_ptr InnerException() const { return inner_; }
    // The trace of the stack at construction, innermost frame first; empty when none was taken.
    std::string StackTraceText() const;
    // The module that raised it ("rovlet" by default) and the function, when known.
    const std::string& Source() const { return source_; }
    const std::string& TargetSite() const { return targetSite_; }
    void SetSource(std::string source) { source_ = std::move(source); }
    void SetTargetSite(std::string site) { targetSite_ = std::move(site); }

    // The class name with namespaces, "Engine::InvalidOperationException".
    std::string TypeName() const;
    // "Type: message", the trace on the lines below, and the inner exception after " ---> ".
    std::string FullText() const;

protected:
    virtual std::string DefaultMessage() const;

private:
    std::string message_;
    bool hasMessage_ = false;
    ExceptionData data_;
    std::exception_ptr inner_;
    StackTrace trace_;
    std::string source_;
    std::string targetSite_;
    mutable std::string what_;
};

// The full text of any exception: ours with FullText(), others with their type and what().
std::string DescribeException(const std::exception& error);
std::string DescribeException(const std::exception_ptr& error);
// The message of any exception: Message() for ours, what() for others.
std::string MessageOf(const std::exception& error);

// Name and Base are type names, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_DECLARE_EXCEPTION(Name, Base, defaultText) \
    class Name : public Base {                            \
    public:                                               \
        using Base::Base;                                 \
                                                          \
    protected:                                            \
        std::string DefaultMessage() const override {     \
            return defaultText;                           \
        }                                                 \
    }
// NOLINTEND(bugprone-macro-parentheses)

// The platform's standard errors.
ENGINE_DECLARE_EXCEPTION(SystemException, Exception, "System error.");
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, SystemException,
                         "Operation is not valid due to the current state of the object.");
ENGINE_DECLARE_EXCEPTION(ArgumentException, SystemException,
                         "Value does not fall within the expected range.");
ENGINE_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException, "Value cannot be null.");
ENGINE_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException,
                         "Specified argument was out of the range of valid values.");
ENGINE_DECLARE_EXCEPTION(FormatException, SystemException,
                         "One of the identified items was in an invalid format.");
ENGINE_DECLARE_EXCEPTION(OverflowException, SystemException,
                         "Arithmetic operation resulted in an overflow.");
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, SystemException,
                         "The given key was not present in the dictionary.");
ENGINE_DECLARE_EXCEPTION(InvalidCastException, SystemException, "Specified cast is not valid.");
ENGINE_DECLARE_EXCEPTION(NotSupportedException, SystemException,
                         "Specified method is not supported.");
ENGINE_DECLARE_EXCEPTION(NotImplementedException, SystemException,
                         "The method or operation is not implemented.");
ENGINE_DECLARE_EXCEPTION(NullReferenceException, SystemException,
                         "Object reference not set to an instance of an object.");
ENGINE_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException,
                         "Cannot access a disposed object.");
ENGINE_DECLARE_EXCEPTION(TimeoutException, SystemException, "The operation has timed out.");
ENGINE_DECLARE_EXCEPTION(IOException, SystemException, "I/O error occurred.");
ENGINE_DECLARE_EXCEPTION(OperationCanceledException, SystemException,
                         "The operation was canceled.");
ENGINE_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException, "A task was canceled.");
// Following a handle whose object has been destroyed.
ENGINE_DECLARE_EXCEPTION(MissingReferenceException, NullReferenceException,
                         "The object has been destroyed but you are still trying to access it.");
// A file, template or setting whose content is wrong; the message names the file and the field.
ENGINE_DECLARE_EXCEPTION(LoadException, SystemException, "The content could not be loaded.");

// True when the exception is a cancellation (of ours, or an OperationCanceledException inside).
bool IsCancellation(const std::exception_ptr& error);

}  // namespace Engine
