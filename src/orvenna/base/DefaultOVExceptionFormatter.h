#pragma once

#include "orvenna/base/IOVExceptionHander.h"

namespace Orvenna::Base {

// The framework's report format:
//   Exception:\nMessage=...\nData=k:v,k:v\nSource=...\nTargetSite=...\nStackTrace=\n...
// Missing parts give empty fields; only the direct inner exception is reported.
class DefaultOVExceptionFormatter : public IOVExceptionFormatter {
public:
    void Configure(OVException& exception, IOVExceptionHander& handler) override;
    std::string FormatOVExceptionMessage(const std::exception& exception) override;
    std::string FormatOVExceptionMessageForInnerException(const std::exception& exception) override;
    // "[" + application identifier + "] " + message.
    std::string FormatMessage(std::string_view message) override;

    // The data table in insertion order, "key:value" joined by ",".
    std::string FormatData(const std::exception& exception) const;
    // The stack trace, less the task library's frames while SimplifyStackTrace() holds.
    std::string FormatOVExceptionMessageStackTrace(const std::exception& exception) const;
    // Removes every frame line of the task library together with the line break before it.
    static std::string RemoveTaskLibraryFrames(const std::string& trace);

    bool SimplifyStackTrace() const { return simplifyStackTrace_; }

private:
    std::string Block(std::string_view head, const std::exception& exception) const;

    bool simplifyStackTrace_ = true;
};

// The identifier that prefixes framework messages: the title setting
// ApplicationSettings.applicationIdentifier, "com.example.rovlet" by default.
std::string ApplicationIdentifier();

}  // namespace Orvenna::Base
