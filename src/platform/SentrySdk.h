#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// One crash-report event: its text and tags.
struct SentryEvent {
    std::string message;
    std::map<std::string, std::string> tags;
    void SetTag(const std::string& key, const std::string& value) { tags[key] = value; }
};

struct SentryOptions {
    std::string dsn;
    bool sendDefaultPii = false;
    std::vector<std::string> inAppExclude;
    // Called with each event before it leaves; returns the event to send.
    std::function<SentryEvent(SentryEvent)> beforeSend;
    std::string environment;
    double sampleRate = 1.0;
};

// The crash-reporting SDK.
class SentrySdk {
public:
    virtual ~SentrySdk() = default;
    virtual void Init(const SentryOptions& options) = 0;
    virtual bool IsEnabled() const = 0;
    // Reports an error; nothing before Init.
    virtual void CaptureMessage(const std::string& message) = 0;
};

// The desktop's: "sentry" lines; the DSN is written redacted, and an event is recorded with its
// tags after the before-send callback, never sent. Once started it reports, as the SDK does by
// itself, every exception and error written to the engine's log: the first line of each, at the
// end of the frame it was written in (from any thread), at most kMaxEventsPerFrame a frame.
class DesktopSentrySdk final : public SentrySdk {
public:
    static constexpr std::size_t kMaxEventsPerFrame = 16;

    DesktopSentrySdk() = default;
    DesktopSentrySdk(const DesktopSentrySdk&) = delete;
    DesktopSentrySdk& operator=(const DesktopSentrySdk&) = delete;
    ~DesktopSentrySdk() override;

    void Init(const SentryOptions& options) override;
    bool IsEnabled() const override { return enabled_; }
    void CaptureMessage(const std::string& message) override;

private:
    struct Captured;
    void Listen();

    SentryOptions options_;
    bool enabled_ = false;
    std::shared_ptr<Captured> captured_;
    int listener_ = 0;
};

}  // namespace Platform
