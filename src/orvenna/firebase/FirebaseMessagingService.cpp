/*
 * Registers token and message handlers with the Firebase Messaging SDK and logs what arrives,
 * without acting on it.
 */
#include "orvenna/firebase/FirebaseMessagingService.h"

#include "engine/core/Log.h"

namespace Orvenna::Firebase::Messaging {

FirebaseMessagingService::FirebaseMessagingService()
    : sdk_(std::make_unique<Platform::DesktopFirebaseMessaging>()) {}
FirebaseMessagingService::~FirebaseMessagingService() = default;

void FirebaseMessagingService::Initialize() {
    if (isInitailized_) return;
    Engine::Log::Info("Initialize");
    try {
        sdk_->Subscribe([this](const std::string& token) { OnTokenReceived(token); },
                        [this] { OnMessageReceived(); });
    } catch (const Platform::TypeInitializationException& error) {
        // A failed SDK start is only logged, and the service still counts as initialized, so later
        // calls do not try again.
        Engine::Log::Warning("{}", Engine::MessageOf(error));
    }
    isInitailized_ = true;
}

void FirebaseMessagingService::OnTokenReceived(const std::string& token) {
    // Logs the token's length only, keeping its text out of the log.
    Engine::Log::Info("OnTokenReceived: a registration token of {} characters", token.size());
}

void FirebaseMessagingService::OnMessageReceived() {
    Engine::Log::Info("OnMessageReceived");
}

}  // namespace Orvenna::Firebase::Messaging
