#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"

namespace Platform {

class ServiceLog;

// The data-privacy service, which hands out the address of the page where a player reviews
// what is collected about them. The stand-in answers with a page on the reserved
// .example domain, or fails while the device is offline.
class DataPrivacy {
public:
    static constexpr std::string_view kPrivacyUrl = "https://privacy.example/rovlet";

    explicit DataPrivacy(ServiceLog& log);

    // Answers in a later Update phase of the current run, never inside the call; not at all
    // when the token is cancelled first or the run ends. Logged as "dataPrivacy"
    // "FetchPrivacyUrl".
    void FetchPrivacyUrl(std::function<void(std::string url)> onSuccess,
                         std::function<void(std::string error)> onFailure,
                         Engine::CancellationToken token = {});

private:
    ServiceLog& log_;
};

}  // namespace Platform
