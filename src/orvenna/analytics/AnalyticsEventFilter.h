#pragma once

#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include "orvenna/analytics/AnalyticsEventInfo.h"
#include "orvenna/analytics/AnalyticsSettings.h"

namespace Orvenna::Analytics {

// The test that each provider's filter applies: a record passes when its Key is exactly the
// enumerator name of one of the enabled keys. Name and value play no part.
class AnalyticsEventFilter {
public:
    using EventKey = AnalyticsSettings::AnalyticsEventKey;

    explicit AnalyticsEventFilter(std::vector<EventKey> enabled);
    // Every key in value order, except `excluded`.
    static AnalyticsEventFilter AllExcept(std::initializer_list<EventKey> excluded);

    const std::vector<EventKey>& EnabledAnalyticsEventKeys() const { return enabled_; }
    bool Passes(const std::string& key) const { return !key.empty() && names_.contains(key); }
    template <class T>
    bool FilterEvents(const EventRecord<T>& info) const {
        return info && Passes(info->Key());
    }

private:
    std::vector<EventKey> enabled_;
    std::unordered_set<std::string> names_;
};

// The static face of one provider's filter: `Derived::Filter()` gives its key list.
template <class Derived>
class ProviderFilterSettings {
public:
    static const std::vector<AnalyticsSettings::AnalyticsEventKey>& EnabledAnalyticsEventKeys() {
        return Derived::Filter().EnabledAnalyticsEventKeys();
    }
    template <class T>
    static bool FilterEvents(const EventRecord<T>& info) {
        return Derived::Filter().FilterEvents(info);
    }
};

}  // namespace Orvenna::Analytics
