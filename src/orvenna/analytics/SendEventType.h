#pragma once

namespace Orvenna::Analytics {

// The two steps of a tutorial and of a play, for callers that report either by kind.
struct SendEventType {
    enum class Tutorial { Start, Complete };
    enum class Play { Start, Complete };
};

}  // namespace Orvenna::Analytics
