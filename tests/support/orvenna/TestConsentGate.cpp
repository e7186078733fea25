#include "support/orvenna/TestConsentGate.h"

#include <nlohmann/json.hpp>

namespace Testing {

std::vector<std::string> Calls(const std::vector<std::string>& lines, const std::string& sdk) {
    std::vector<std::string> calls;
    for (const std::string& line : lines) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (!json.is_object() || json.value("sdk", "") != sdk) continue;
        calls.push_back(json.value("call", "") + " " + json.value("args", nlohmann::json::array()).dump());
    }
    return calls;
}

}  // namespace Testing
