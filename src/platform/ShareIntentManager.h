#pragma once

#include <optional>
#include <string>

namespace Platform {

class ServiceLog;

// The system's share sheet. The desktop has none: each request is one "share" "ShowShareIntent"
// line of the service log with the text, link and image path (null where none was given).
class ShareIntentManager {
public:
    explicit ShareIntentManager(ServiceLog& log);
    void ShowShareIntent(const std::optional<std::string>& text,
                         const std::optional<std::string>& url,
                         const std::optional<std::string>& imagePath);

private:
    ServiceLog& log_;
};

}  // namespace Platform
