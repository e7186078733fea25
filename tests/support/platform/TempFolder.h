#pragma once

#include <filesystem>
#include <string>

namespace Testing {

// A fresh, empty folder in the system's temporary folder, removed with everything in it at the
// end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The whole content of a file, empty when it cannot be read.
    static std::string Read(const std::filesystem::path& file);
    static void Write(const std::filesystem::path& file, const std::string& content);

private:
    std::filesystem::path path_;
};

}  // namespace Testing
