#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "orvenna/base/Disposable.h"

namespace Orvenna::Base {

class OVException;
class IOVExceptionHander;

// Turns exceptions into the texts that the handler publishes.
class IOVExceptionFormatter {
public:
    virtual ~IOVExceptionFormatter() = default;
    // Takes the handler's settings for this exception.
    virtual void Configure(OVException& exception, IOVExceptionHander& handler) = 0;
    // The report block of the exception.
    virtual std::string FormatOVExceptionMessage(const std::exception& exception) = 0;
    // The report block of its direct inner exception, or empty text.
    virtual std::string FormatOVExceptionMessageForInnerException(
        const std::exception& exception) = 0;
    // The message of a framework exception.
    virtual std::string FormatMessage(std::string_view message) = 0;
};

// The run's global exception handler (the name is the framework's own spelling).
class IOVExceptionHander : public IDisposable {
public:
    // Whether reports drop the frames of the task library.
    virtual bool SimplifyStackTrace() const = 0;
    virtual IOVExceptionFormatter* OVExceptionFormatter() = 0;
    // Stamps a framework exception under construction.
    virtual void Configure(OVException& exception) = 0;
};

}  // namespace Orvenna::Base
