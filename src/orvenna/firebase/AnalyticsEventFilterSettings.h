#pragma once

#include "orvenna/analytics/AnalyticsEventFilter.h"

namespace Orvenna::Firebase {

// The event keys Firebase receives.
class AnalyticsEventFilterSettings {
public:
    static const ::Orvenna::Analytics::AnalyticsEventFilter& Filter();
    static const std::vector<::Orvenna::Analytics::AnalyticsSettings::AnalyticsEventKey>&
    EnabledAnalyticsEventKeys() {
        return Filter().EnabledAnalyticsEventKeys();
    }
    template <class T>
    static bool FilterEvents(const ::Orvenna::Analytics::EventRecord<T>& info) {
        return Filter().FilterEvents(info);
    }
};

}  // namespace Orvenna::Firebase
