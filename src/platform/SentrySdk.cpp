#include "platform/SentrySdk.h"

#include "platform/RunPlatform.h"

namespace Platform {

void DesktopSentrySdk::Init(const SentryOptions& options) {
    options_ = options;
    enabled_ = true;
    std::string excluded;
    for (const std::string& prefix : options.inAppExclude) {
        excluded += (excluded.empty() ? "" : ",") + prefix;
    }
    RunServiceLog().Write("sentry", "Init",
                          {ServiceLog::Secret(options.dsn), options.sendDefaultPii, excluded,
                           options.environment, options.sampleRate});
}

void DesktopSentrySdk::CaptureMessage(const std::string& message) {
    if (!enabled_) return;
    SentryEvent event{message, {}};
    if (options_.beforeSend) event = options_.beforeSend(std::move(event));
    std::string tags;
    for (const auto& [key, value] : event.tags) {
        if (!tags.empty()) tags += ',';
        tags.append(key).append("=").append(value);
    }
    RunServiceLog().Write("sentry", "CaptureMessage", {event.message, tags});
}

}  // namespace Platform
