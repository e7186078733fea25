#pragma once

#include "orvenna/base/Service.h"

namespace Orvenna::GameFramework {

// Prepares both kinds of notification at the title set-up: the local-notification channel, then
// push messaging. Neither waits for the user's consent; a failure of either passes to the caller.
class GFNotificationService : public Base::Service::Service<GFNotificationService> {
public:
    // Once, from the title set-up.
    void Initialize();
};

}  // namespace Orvenna::GameFramework
