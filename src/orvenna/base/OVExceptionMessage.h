#pragma once

#include <exception>
#include <string>

namespace Orvenna::Base {

class IOVExceptionFormatter;

// The report that the global handler publishes on the run's message broker for each exception
// it takes.
class OVExceptionMessage {
public:
    // With a formatter: its block for the exception, then "\n" and the inner exception's block
    // when there is an inner exception. Without: the message, then "\n" and the inner message.
    OVExceptionMessage(std::exception_ptr exception, IOVExceptionFormatter* formatter);

    const std::string& Message() const { return message_; }

protected:
    void SetMessage(std::string message) { message_ = std::move(message); }
    void SetException(std::exception_ptr exception) { exception_ = std::move(exception); }

private:
    std::string message_;
    std::exception_ptr exception_;
};

}  // namespace Orvenna::Base
