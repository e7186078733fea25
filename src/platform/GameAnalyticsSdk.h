#pragma once

#include <string>
#include <vector>

namespace Platform {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

// The GameAnalytics SDK: events, and remote configurations with the A/B-test ids.
class GameAnalyticsSdk {
public:
    virtual ~GameAnalyticsSdk() = default;
    virtual void SetEnabledEventSubmission(bool enabled) = 0;
    virtual void Initialize() = 0;
    virtual void StartSession() = 0;
    virtual void NewDesignEvent(const std::string& name) = 0;
    virtual void NewDesignEvent(const std::string& name, float value) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status,
                                     const std::string& progression) = 0;
    virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                            const std::string& placement) = 0;
    virtual bool IsRemoteConfigsReady() = 0;
    // The remote text for `key`, or `defaultValue` when the configuration lacks it.
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) = 0;
    virtual std::string GetABTestingId() = 0;
    virtual std::string GetABTestingVariantId() = 0;
};

// The desktop's: each event is a "gameAnalytics" line. The remote configurations become ready on
// the frame after Initialize, from the "gameAnalytics" object of remote.json; the A/B-test ids
// are its "ABTestingId" and "ABTestingVariantId" entries.
class DesktopGameAnalyticsSdk final : public GameAnalyticsSdk {
public:
    void SetEnabledEventSubmission(bool enabled) override;
    void Initialize() override;
    void StartSession() override;
    void NewDesignEvent(const std::string& name) override;
    void NewDesignEvent(const std::string& name, float value) override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression) override;
    void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                    const std::string& placement) override;
    bool IsRemoteConfigsReady() override { return ready_; }
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) override;
    std::string GetABTestingId() override;
    std::string GetABTestingVariantId() override;

private:
    std::string Find(const std::string& key, const std::string& fallback) const;

    bool initialized_ = false;
    bool ready_ = false;
    std::vector<std::pair<std::string, std::string>> values_;
};

// The single SDK of the run (a per-run singleton), which the analytics adapter and the remote
// configuration back-end share, as they share the one SDK on a phone.
GameAnalyticsSdk& RunGameAnalyticsSdk();

}  // namespace Platform
