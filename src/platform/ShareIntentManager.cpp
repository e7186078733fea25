/*
 * Passes each share request on as one service log line and opens nothing itself.
 */
#include "platform/ShareIntentManager.h"

#include "platform/ServiceLog.h"

namespace Platform {

namespace {
ServiceLog::Arg OrNull(const std::optional<std::string>& value) {
    if (!value) return nullptr;
    // The argument is a view of the caller's string, which ShowShareIntent's references keep in
    // reach until Write returns.
    return *value;
}
}  // namespace

ShareIntentManager::ShareIntentManager(ServiceLog& log) : log_(log) {}

void ShareIntentManager::ShowShareIntent(const std::optional<std::string>& text,
                                         const std::optional<std::string>& url,
                                         const std::optional<std::string>& imagePath) {
    log_.Write("share", "ShowShareIntent", {OrNull(text), OrNull(url), OrNull(imagePath)});
}

}  // namespace Platform
