#pragma once

#include <exception>
#include <memory>
#include <string>

#include "orvenna/base/DefaultOVExceptionHandler.h"

namespace Orvenna::GameFramework {

// The global handler of debug builds: everything the default handler does, and each exception
// it accepts also opens an "Error" message dialog with the message stripped of its bracketed
// tags. A second report of one exception shows nothing, as the base declines it; while an error
// dialog is open, further ones are not shown (only one message dialog opens at a time). When the
// error dialog itself fails, that failure is reported but opens no further dialog.
class GFOVExceptionHandler : public Base::DefaultOVExceptionHandler {
public:
    bool InternalHandleException(const std::exception_ptr& exception,
                                 bool isUnobservedTaskException) override;

    // Every "[...]" tag of a line, greedy up to the line's last ']', with the white space after
    // it (line breaks included): "Load [a] failed [b] twice" gives "Load twice".
    static std::string StripTags(const std::string& message);

private:
    // The last failure of an error dialog, until it is reported; shared with the dialog's flow,
    // which may outlive this handler.
    std::shared_ptr<std::exception_ptr> dialogFailure_ = std::make_shared<std::exception_ptr>();
};

}  // namespace Orvenna::GameFramework
