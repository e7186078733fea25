#pragma once

#include <string>
#include <utility>

#include "orvenna/base/OVException.h"

namespace Orvenna::GameFramework {

// The game framework's own exception type, for titles that raise failures in its name.
class GFException : public Base::OVCoreException {
public:
    GFException() = default;
    explicit GFException(std::string message) : OVCoreException(std::move(message)) {}
};

}  // namespace Orvenna::GameFramework
