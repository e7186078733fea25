#pragma once

#include <exception>
#include <string>

#include "engine/core/Signal.h"

namespace Orvenna::Base {

class IOVExceptionFormatter;

// The report published for each exception that the global handler takes.
class OVExceptionMessage {
public:
    // With a formatter: its block for the exception, then "\n" and the inner exception's block
    // when there is an inner exception. Without: the message, then "\n" and the inner message.
    OVExceptionMessage(std::exception_ptr exception, IOVExceptionFormatter* formatter);

    const std::string& Message() const { return message_; }

    // Where the reports of this run go; subscribers are called in order, on the thread that
    // handles the exception.
    static Engine::Signal<const OVExceptionMessage&>& Published();

protected:
    void SetMessage(std::string message) { message_ = std::move(message); }
    void SetException(std::exception_ptr exception) { exception_ = std::move(exception); }

private:
    std::string message_;
    std::exception_ptr exception_;
};

}  // namespace Orvenna::Base
