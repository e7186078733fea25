#pragma once

#include <functional>
#include <map>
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
// tags after the before-send callback, never sent.
class DesktopSentrySdk final : public SentrySdk {
public:
    void Init(const SentryOptions& options) override;
    bool IsEnabled() const override { return enabled_; }
    void CaptureMessage(const std::string& message) override;

private:
    SentryOptions options_;
    bool enabled_ = false;
};

}  // namespace Platform
