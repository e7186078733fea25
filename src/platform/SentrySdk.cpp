/*
 * Records Sentry calls in the run's service log and turns errors from the engine's log into such
 * records. The log listener only queues text under a mutex; a scheduler step empties the queue and
 * passes each entry to CaptureMessage. Listener, step and SDK share one Captured block, which lets
 * the step outlast the SDK. Init needs a current runtime and an installed service log.
 */
#include "platform/SentrySdk.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "platform/RunPlatform.h"

namespace Platform {

// The errors the log listener saw, waiting for the frame's end; `owner` is cleared when the SDK
// goes, which ends the frame step.
struct DesktopSentrySdk::Captured {
    std::mutex mutex;
    std::vector<std::string> pending;   // guarded by mutex
    DesktopSentrySdk* owner = nullptr;  // main thread only
};

DesktopSentrySdk::~DesktopSentrySdk() {
    if (listener_ != 0) Engine::Log::RemoveListener(listener_);
    // The step still holds the block and ends itself at its next run on seeing null.
    if (captured_) captured_->owner = nullptr;
}

void DesktopSentrySdk::Listen() {
    // A second Init replaces the options but adds no second listener or step.
    if (captured_) return;
    captured_ = std::make_shared<Captured>();
    captured_->owner = this;
    // Weak, so the listener does not keep the block alive once the SDK and the step have let go.
    listener_ = Engine::Log::AddListener([captured = std::weak_ptr<Captured>(captured_)](
                                             Engine::LogType type, std::string_view text) {
        if (type != Engine::LogType::Exception && type != Engine::LogType::Error) return;
        const auto events = captured.lock();
        if (!events) return;
        std::lock_guard lock(events->mutex);
        // The 17th error of a frame is dropped, which bounds the work when something fails in a
        // loop.
        if (events->pending.size() >= kMaxEventsPerFrame) return;
        events->pending.emplace_back(text.substr(0, text.find('\n')));
    });
    Engine::Runtime::Current().Scheduler().AddStep(Engine::Phase::PostLateUpdate,
                                                   [captured = captured_]() {
                                                       if (!captured->owner) return false;
                                                       std::vector<std::string> events;
                                                       {
                                                           // Swapped out under the lock and reported after it,
                                                           // so that an error logged by the before-send
                                                           // callback can lock the mutex again.
                                                           std::lock_guard lock(captured->mutex);
                                                           events.swap(captured->pending);
                                                       }
                                                       for (const std::string& event : events)
                                                           captured->owner->CaptureMessage(event);
                                                       return true;
                                                   });
}

void DesktopSentrySdk::Init(const SentryOptions& options) {
    options_ = options;
    enabled_ = true;
    Listen();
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
    // The map is ordered by key: b=2 set before a=1 is written as "a=1,b=2".
    for (const auto& [key, value] : event.tags) {
        if (!tags.empty()) tags += ',';
        tags.append(key).append("=").append(value);
    }
    RunServiceLog().Write("sentry", "CaptureMessage", {event.message, tags});
}

}  // namespace Platform
