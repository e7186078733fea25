/*
 * Stands in for two attribution SDKs by turning each call into one line of the run's service log,
 * with no answer to the caller. Keys, tokens, receipts and signatures go through
 * ServiceLog::Secret on the way. Nothing is remembered from call to call except a reused text
 * buffer, so no order of calls is enforced.
 */
#include "platform/AttributionSdks.h"

#include "platform/RunPlatform.h"

namespace Platform {

namespace {
constexpr std::string_view kTenjin = "tenjin";
constexpr std::string_view kAdjust = "adjust";

std::string_view EnvironmentName(AdjustConfig::Environment environment) {
    return environment == AdjustConfig::Environment::Production ? "production" : "sandbox";
}
std::string_view LogLevelName(AdjustConfig::LogLevel level) {
    // The enum's value is the index, so the names must keep the order of LogLevel: Info is 2 and
    // gives "info". A level added to the enum needs its name at the same position, or the index
    // would miss or run past the array.
    static constexpr std::string_view kNames[] = {"verbose", "debug",  "info",    "warn",
                                                  "error",   "assert", "suppress"};
    return kNames[static_cast<int>(level)];
}
}  // namespace

DesktopTenjinSdk::DesktopTenjinSdk(const std::string& apiKey) {
    // Creating the object stands for fetching the SDK's instance, hence the logged name.
    RunServiceLog().Write(kTenjin, "GetInstance", {ServiceLog::Secret(apiKey)});
}
void DesktopTenjinSdk::OptIn() {
    RunServiceLog().Write(kTenjin, "OptIn");
}
void DesktopTenjinSdk::OptOut() {
    RunServiceLog().Write(kTenjin, "OptOut");
}
void DesktopTenjinSdk::Connect() {
    RunServiceLog().Write(kTenjin, "Connect");
}
void DesktopTenjinSdk::SendEvent(const std::string& name) {
    RunServiceLog().Write(kTenjin, "SendEvent", {name});
}
void DesktopTenjinSdk::SendEvent(const std::string& name, const std::string& value) {
    RunServiceLog().Write(kTenjin, "SendEvent", {name, value});
}
void DesktopTenjinSdk::Transaction(const std::string& productId, const std::string& currencyCode,
                                   int quantity, double unitPrice, const std::string& transactionId,
                                   const std::string& receipt, const std::string& signature) {
    RunServiceLog().Write(kTenjin, "Transaction",
                          {productId, currencyCode, quantity, unitPrice, transactionId,
                           ServiceLog::Secret(receipt), ServiceLog::Secret(signature)});
}

void DesktopAdjustSdk::TrackMeasurementConsent(bool consent) {
    RunServiceLog().Write(kAdjust, "trackMeasurementConsent", {consent});
}
void DesktopAdjustSdk::Start(const AdjustConfig& config) {
    RunServiceLog().Write(kAdjust, "start",
                          {ServiceLog::Secret(config.appToken), EnvironmentName(config.environment),
                           config.allowSuppressLogLevel, LogLevelName(config.logLevel)});
}
void DesktopAdjustSdk::TrackEvent(const std::string& eventToken) {
    RunServiceLog().Write(kAdjust, "trackEvent", {ServiceLog::Secret(eventToken)});
}
void DesktopAdjustSdk::TrackAdRevenue(const AdjustAdRevenue& revenue) {
    std::string& parameters = parameters_;
    // Clearing the member rather than building a new string lets later impressions reuse its
    // storage.
    parameters.clear();
    for (const auto& [key, value] : revenue.callbackParameters) {
        // The separator goes before each pair but the first, so (a, 1) and (b, 2) give "a=1&b=2",
        // and an empty list gives empty text. Nothing is escaped, so the text cannot always be
        // split back into its pairs.
        if (!parameters.empty()) parameters += "&";
        parameters.append(key).append("=").append(value);
    }
    RunServiceLog().Write(kAdjust, "trackAdRevenue",
                          {revenue.source, revenue.revenue, revenue.currency, revenue.network,
                           revenue.adUnit, revenue.placement, parameters});
}

}  // namespace Platform
