#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The Tenjin attribution SDK: one instance per API key.
class TenjinSdk {
public:
    virtual ~TenjinSdk() = default;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    virtual void Connect() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void SendEvent(const std::string& name, const std::string& value) = 0;
    virtual void Transaction(const std::string& productId, const std::string& currencyCode,
                             int quantity, double unitPrice, const std::string& transactionId,
                             const std::string& receipt, const std::string& signature) = 0;
};

// What the Adjust SDK starts with.
struct AdjustConfig {
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
    std::string appToken;
    Environment environment = Environment::Sandbox;
    bool allowSuppressLogLevel = false;
    LogLevel logLevel = LogLevel::Info;
};

// One paid ad impression for Adjust.
struct AdjustAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

// The Adjust attribution SDK.
class AdjustSdk {
public:
    virtual ~AdjustSdk() = default;
    virtual void TrackMeasurementConsent(bool consent) = 0;
    virtual void Start(const AdjustConfig& config) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
};

// The desktop's: each call is a "tenjin" or "adjust" line; the API key, app token and event
// tokens are written redacted.
class DesktopTenjinSdk final : public TenjinSdk {
public:
    explicit DesktopTenjinSdk(const std::string& apiKey);
    void OptIn() override;
    void OptOut() override;
    void Connect() override;
    void SendEvent(const std::string& name) override;
    void SendEvent(const std::string& name, const std::string& value) override;
    void Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                     double unitPrice, const std::string& transactionId, const std::string& receipt,
                     const std::string& signature) override;
};

class DesktopAdjustSdk final : public AdjustSdk {
public:
    void TrackMeasurementConsent(bool consent) override;
    void Start(const AdjustConfig& config) override;
    void TrackEvent(const std::string& eventToken) override;
    void TrackAdRevenue(const AdjustAdRevenue& revenue) override;

private:
    std::string parameters_;  // the callback parameters' text, rewritten for each revenue
};

}  // namespace Platform
