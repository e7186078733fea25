#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The title's settings: one JSON object per settings class, its fields by name.
//   {"MaxSettings": {"sdkKey": "...", "bannerRefreshSeconds": 30}, "Other": {...}}
// A class or field that is missing, or null, reads as the caller's default. A value of the wrong
// type (a string where an int is asked for, a fraction for an int, an int beyond 32 bits) is a
// LoadException naming the file and "Class.field".
class TitleSettings {
public:
    // No settings at all: every lookup gives its default.
    TitleSettings();
    ~TitleSettings();
    TitleSettings(TitleSettings&&) noexcept;
    TitleSettings& operator=(TitleSettings&&) noexcept;

    // Throws LoadException, naming the file, when it is missing, is not JSON, is not an object,
    // or holds a class that is not an object.
    static TitleSettings Load(const std::filesystem::path& file);
    // The same from text; `name` stands for the file in messages.
    static TitleSettings FromText(std::string_view text, std::string name);

    bool Has(std::string_view settingsClass, std::string_view field) const;
    std::string GetString(std::string_view settingsClass, std::string_view field,
                          std::string_view defaultValue = {}) const;
    int GetInt(std::string_view settingsClass, std::string_view field, int defaultValue = 0) const;
    // Integers in the file read as floats too.
    float GetFloat(std::string_view settingsClass, std::string_view field,
                   float defaultValue = 0) const;
    bool GetBool(std::string_view settingsClass, std::string_view field,
                 bool defaultValue = false) const;
    // An array of strings.
    std::vector<std::string> GetStringList(std::string_view settingsClass, std::string_view field,
                                           std::vector<std::string> defaultValue = {}) const;

private:
    struct Content;
    explicit TitleSettings(std::unique_ptr<Content> content);
    std::unique_ptr<Content> content_;
};

}  // namespace Engine
