#pragma once

#include <memory>
#include <string>

#include "orvenna/base/Service.h"
#include "platform/FirebaseSdk.h"

namespace Orvenna::Firebase::Messaging {

// Listens to the push-messaging SDK's token and message events and only logs them; the token
// itself never reaches the log.
class FirebaseMessagingService : public Base::Service::Service<FirebaseMessagingService> {
public:
    FirebaseMessagingService();
    ~FirebaseMessagingService() override;

    // Once. An SDK that cannot start is logged as a warning and the program goes on without it.
    void Initialize();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived();
    bool IsInitialized() const { return isInitailized_; }

private:
    std::unique_ptr<Platform::FirebaseMessaging> sdk_;
    bool isInitailized_ = false;
};

}  // namespace Orvenna::Firebase::Messaging
