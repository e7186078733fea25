/*
 * Registers the local-notification settings and then starts push messaging, both as plain calls,
 * so an exception from the first leaves the second unstarted.
 */
#include "orvenna/game-framework/GFNotificationService.h"

#include "orvenna/firebase/FirebaseMessagingService.h"
#include "orvenna/game-framework/RequireService.h"
#include "orvenna/notification/LocalNotificationService.h"

namespace Orvenna::GameFramework {

void GFNotificationService::Initialize() {
    RequireService<Notification::LocalNotificationService>().RegisterSettings();
    RequireService<Firebase::Messaging::FirebaseMessagingService>().Initialize();
}

}  // namespace Orvenna::GameFramework
