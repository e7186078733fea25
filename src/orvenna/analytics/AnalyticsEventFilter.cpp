/*
 * Builds a provider's key list and, once at construction, the set of key names that later checks
 * look up.
 */
#include "orvenna/analytics/AnalyticsEventFilter.h"

#include <algorithm>

namespace Orvenna::Analytics {

AnalyticsEventFilter::AnalyticsEventFilter(std::vector<EventKey> enabled)
    : enabled_(std::move(enabled)) {
    for (EventKey key : enabled_) names_.insert(AnalyticsSettings::KeyName(key));
}

AnalyticsEventFilter AnalyticsEventFilter::AllExcept(std::initializer_list<EventKey> excluded) {
    std::vector<EventKey> keys;
    // Walks the values 0 to 30, so the result is ascending and free of duplicates whatever the
    // order of `excluded`.
    for (int i = 0; i < AnalyticsSettings::kKeyCount; ++i) {
        const EventKey key{i};
        if (std::find(excluded.begin(), excluded.end(), key) == excluded.end()) keys.push_back(key);
    }
    return AnalyticsEventFilter(std::move(keys));
}

}  // namespace Orvenna::Analytics
