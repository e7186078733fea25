#include "engine/core/TitleSettings.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"

namespace Engine {

struct TitleSettings::Content {
    std::string name;
    nlohmann::json document = nlohmann::json::object();

    // The value, or nullptr when the class or the field is missing or null.
    const nlohmann::json* Find(std::string_view settingsClass, std::string_view field) const {
        auto group = document.find(settingsClass);
        if (group == document.end()) return nullptr;
        auto value = group->find(field);
        return value == group->end() || value->is_null() ? nullptr : &*value;
    }

    [[noreturn]] void WrongType(std::string_view settingsClass, std::string_view field,
                                std::string_view expected, const nlohmann::json& value) const {
        throw LoadException(fmt::format("{}: {}.{} should be {}, not {}", name, settingsClass,
                                        field, expected, value.dump()));
    }
};

TitleSettings::TitleSettings() : content_(std::make_unique<Content>()) {}
TitleSettings::TitleSettings(std::unique_ptr<Content> content) : content_(std::move(content)) {}
TitleSettings::~TitleSettings() = default;
TitleSettings::TitleSettings(TitleSettings&&) noexcept = default;
TitleSettings& TitleSettings::operator=(TitleSettings&&) noexcept = default;

TitleSettings TitleSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw LoadException(fmt::format("{}: the settings file cannot be read", file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

TitleSettings TitleSettings::FromText(std::string_view text, std::string name) {
    auto content = std::make_unique<Content>();
    content->name = std::move(name);
    try {
        content->document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw LoadException(fmt::format("{}: not valid JSON ({})", content->name, error.what()));
    }
    if (!content->document.is_object()) {
        throw LoadException(fmt::format("{}: the settings must be one JSON object", content->name));
    }
    for (const auto& [settingsClass, fields] : content->document.items()) {
        if (!fields.is_object()) {
            throw LoadException(
                fmt::format("{}: {} should be an object of fields", content->name, settingsClass));
        }
    }
    return TitleSettings(std::move(content));
}

bool TitleSettings::Has(std::string_view settingsClass, std::string_view field) const {
    return content_->Find(settingsClass, field) != nullptr;
}

std::string TitleSettings::GetString(std::string_view settingsClass, std::string_view field,
                                     std::string_view defaultValue) const {
    const auto* value = content_->Find(settingsClass, field);
    if (!value) return std::string(defaultValue);
    if (!value->is_string()) content_->WrongType(settingsClass, field, "a string", *value);
    return value->get<std::string>();
}

int TitleSettings::GetInt(std::string_view settingsClass, std::string_view field,
                          int defaultValue) const {
    const auto* value = content_->Find(settingsClass, field);
    if (!value) return defaultValue;
    const bool fits = (value->is_number_integer() || value->is_number_unsigned()) &&
                      *value >= std::numeric_limits<int>::min() &&
                      *value <= std::numeric_limits<int>::max();
    if (!fits) content_->WrongType(settingsClass, field, "a 32-bit integer", *value);
    return value->get<int>();
}

float TitleSettings::GetFloat(std::string_view settingsClass, std::string_view field,
                              float defaultValue) const {
    const auto* value = content_->Find(settingsClass, field);
    if (!value) return defaultValue;
    if (!value->is_number()) content_->WrongType(settingsClass, field, "a number", *value);
    return value->get<float>();
}

bool TitleSettings::GetBool(std::string_view settingsClass, std::string_view field,
                            bool defaultValue) const {
    const auto* value = content_->Find(settingsClass, field);
    if (!value) return defaultValue;
    if (!value->is_boolean()) content_->WrongType(settingsClass, field, "true or false", *value);
    return value->get<bool>();
}

std::vector<std::string> TitleSettings::GetStringList(std::string_view settingsClass,
                                                      std::string_view field,
                                                      std::vector<std::string> defaultValue) const {
    const auto* value = content_->Find(settingsClass, field);
    if (!value) return defaultValue;
    std::vector<std::string> result;
    if (value->is_array()) {
        for (const auto& item : *value) {
            if (!item.is_string()) break;
            result.push_back(item.get<std::string>());
        }
        if (result.size() == value->size()) return result;
    }
    content_->WrongType(settingsClass, field, "a list of strings", *value);
}

}  // namespace Engine
