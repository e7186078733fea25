#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/reactive/Unit.h"

namespace Orvenna::Analytics {

// One event as the hub publishes it; never changes once made. `Key` is the event key's
// enumerator name, `Name` the name the providers report.
template <class T>
class AnalyticsEventInfo {
public:
    AnalyticsEventInfo(std::string key, std::string name, T value)
        : key_(std::move(key)), name_(std::move(name)), value_(std::move(value)) {}
    const std::string& Key() const { return key_; }
    const std::string& Name() const { return name_; }
    const T& Value() const { return value_; }

private:
    std::string key_;
    std::string name_;
    T value_;
};

// A purchase as analytics would report it. Nothing sets its fields: every one keeps its zero.
class AnalyticsPurchaseInfo {
public:
    bool IsValid() const { return isValid_; }
    const std::string& ProductId() const { return productId_; }
    const std::string& CurrencyCode() const { return currencyCode_; }
    std::int32_t Quantity() const { return quantity_; }
    double LocalizedPrice() const { return localizedPrice_; }
    const std::string& TransactionId() const { return transactionId_; }
    const std::string& Receipt() const { return receipt_; }
    const std::string& Signature() const { return signature_; }
    std::string ToString() const;

private:
    bool isValid_ = false;
    std::string productId_;
    std::string currencyCode_;
    std::int32_t quantity_ = 0;
    double localizedPrice_ = 0;
    std::string transactionId_;
    std::string receipt_;
    std::string signature_;
};

// The records of the hub's five streams; one shared record goes to every subscriber.
template <class T>
using EventRecord = std::shared_ptr<const AnalyticsEventInfo<T>>;
using PlainEvent = EventRecord<Engine::Unit>;
using IntEvent = EventRecord<std::int32_t>;
using FloatEvent = EventRecord<float>;
using StringEvent = EventRecord<std::string>;
using PurchaseEvent = EventRecord<AnalyticsPurchaseInfo>;

}  // namespace Orvenna::Analytics
