#pragma once

namespace Orvenna::GameFramework::Review {

// The title's "GFReviewSettings": {"Enabled": true, "IntervalSec": 3600}; a value the title
// leaves out keeps the default below.
class GFReviewSettings {
public:
    GFReviewSettings() = delete;

    static constexpr bool EnabledDefault = true;
    static constexpr int IntervalSecDefault = 3600;

    static bool Enabled();
    // The least number of seconds between two requests.
    static int IntervalSec();
};

}  // namespace Orvenna::GameFramework::Review
