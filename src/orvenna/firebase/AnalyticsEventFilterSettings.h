#pragma once

#include "orvenna/analytics/AnalyticsEventFilter.h"

namespace Orvenna::Firebase {

// The event keys Firebase receives.
class AnalyticsEventFilterSettings
    : public ::Orvenna::Analytics::ProviderFilterSettings<AnalyticsEventFilterSettings> {
public:
    static const ::Orvenna::Analytics::AnalyticsEventFilter& Filter();
};

}  // namespace Orvenna::Firebase
