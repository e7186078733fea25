#pragma once

#include <filesystem>
#include <string>

namespace Testing {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the fixture goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }
    // Writes or reads a whole file below the folder.
    void Write(const std::filesystem::path& relative, const std::string& content) const;
    std::string Read(const std::filesystem::path& relative) const;
    bool Exists(const std::filesystem::path& relative) const;
    // Any file: its whole content, empty when it cannot be read; written whole, folders made.
    static std::string ReadFile(const std::filesystem::path& file);
    static void WriteFile(const std::filesystem::path& file, const std::string& content);

private:
    std::filesystem::path path_;
};

}  // namespace Testing
