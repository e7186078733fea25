#pragma once

#include <string>

// The social network's credentials, kept with the game; all empty, as nothing posts there.
namespace Orvenna::Twitter {

struct TwitterSettings {
    static inline std::string TwitterAPIKey;
    static inline std::string TwitterAPISecret;
    static inline std::string CallbackUrl;
};

}  // namespace Orvenna::Twitter
