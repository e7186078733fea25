/*
 * Reads typed settings out of a JSON document held behind a private Content. Load reads a file
 * into text and hands it to FromText, which checks the two-level shape once, so that later
 * look-ups can rely on it. Each typed getter passes its default and a type check to Content::Get,
 * which finds the value, checks it and only then converts it.
 */
#include "engine/core/TitleSettings.h"

#include <algorithm>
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
        // FromText lets only objects in as classes, so looking up a field by name is valid here.
        auto value = group->find(field);
        return value == group->end() || value->is_null() ? nullptr : &*value;
    }

    // The value as T, the default when it is missing, a LoadException when `fits` refuses it.
    template <class T, class Fits>
    T Get(std::string_view settingsClass, std::string_view field, T defaultValue,
          std::string_view expected, Fits fits) const {
        const nlohmann::json* value = Find(settingsClass, field);
        if (!value) return defaultValue;
        // The check comes before the conversion because nlohmann's get converts between number
        // types without complaint: 2.5 read as an int would quietly become 2.
        if (!fits(*value)) {
            throw LoadException(fmt::format("{}: {}.{} should be {}, not {}", name, settingsClass,
                                            field, expected, value->dump()));
        }
        return value->get<T>();
    }
};

// Starts with an empty object, so look-ups find nothing. A moved-from TitleSettings has no Content
// and may only be destroyed or assigned to.
TitleSettings::TitleSettings() : content_(std::make_unique<Content>()) {}
TitleSettings::TitleSettings(std::unique_ptr<Content> content) : content_(std::move(content)) {}
// Defined here, as are the moves, because unique_ptr needs the complete Content to delete it and
// the header only declares it.
TitleSettings::~TitleSettings() = default;
TitleSettings::TitleSettings(TitleSettings&&) noexcept = default;
TitleSettings& TitleSettings::operator=(TitleSettings&&) noexcept = default;

TitleSettings TitleSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw LoadException(fmt::format("{}: the settings file cannot be read", file.string()));
    // An empty file gives empty text, which the parser in FromText refuses.
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

TitleSettings TitleSettings::FromText(std::string_view text, std::string name) {
    auto content = std::make_unique<Content>();
    // Stored before parsing, since the messages below read the name from content.
    content->name = std::move(name);
    try {
        content->document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {  // 1e999 is out_of_range
        throw LoadException(fmt::format("{}: not valid JSON ({})", content->name, error.what()));
    }
    if (!content->document.is_object()) {
        throw LoadException(fmt::format("{}: the settings must be one JSON object", content->name));
    }
    // An object such as {"Other": 5} is refused here, at load time, and not at the first look-up.
    for (const auto& [settingsClass, fields] : content->document.items()) {
        if (!fields.is_object()) {
            throw LoadException(
                fmt::format("{}: {} should be an object of fields", content->name, settingsClass));
        }
    }
    return TitleSettings(std::move(content));
}

// Tells only that a non-null value exists, not its type: a getter may still throw after Has
// returns true.
bool TitleSettings::Has(std::string_view settingsClass, std::string_view field) const {
    return content_->Find(settingsClass, field) != nullptr;
}

std::string TitleSettings::GetString(std::string_view settingsClass, std::string_view field,
                                     std::string_view defaultValue) const {
    // The default is turned into a std::string so that T is an owning string and the result does
    // not depend on the caller's view.
    return content_->Get(settingsClass, field, std::string(defaultValue), "a string",
                         [](const nlohmann::json& v) { return v.is_string(); });
}

int TitleSettings::GetInt(std::string_view settingsClass, std::string_view field,
                          int defaultValue) const {
    return content_->Get(
        settingsClass, field, defaultValue, "a 32-bit integer", [](const nlohmann::json& v) {
            // A number written with a fraction, even 30.0, is parsed as a float and refused. The
            // range is checked on the JSON value, before narrowing: 3000000000 is above 2147483647
            // and is refused.
            return (v.is_number_integer() || v.is_number_unsigned()) &&
                   v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        });
}

float TitleSettings::GetFloat(std::string_view settingsClass, std::string_view field,
                              float defaultValue) const {
    return content_->Get(settingsClass, field, defaultValue, "a number",
                         [](const nlohmann::json& v) { return v.is_number(); });
}

bool TitleSettings::GetBool(std::string_view settingsClass, std::string_view field,
                            bool defaultValue) const {
    return content_->Get(settingsClass, field, defaultValue, "true or false",
                         [](const nlohmann::json& v) { return v.is_boolean(); });
}

std::vector<std::string> TitleSettings::GetStringList(std::string_view settingsClass,
                                                      std::string_view field,
                                                      std::vector<std::string> defaultValue) const {
    return content_->Get(settingsClass, field, std::move(defaultValue), "a list of strings",
                         [](const nlohmann::json& v) {
                             // The array test must come first, as iterating a lone JSON string
                             // yields that string itself and would pass. An empty array passes too
                             // and gives an empty list, not the default.
                             return v.is_array() && std::all_of(v.begin(), v.end(), [](auto& item) {
                                        return item.is_string();
                                    });
                         });
}

}  // namespace Engine
