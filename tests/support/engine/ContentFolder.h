#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"

namespace Testing {

// A fresh content root in the system's temporary folder, removed with the fixture.
class ContentFolder {
public:
    ContentFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("content-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Writes `content` at `name` (with its extension), making folders as needed.
    void Write(std::string_view name, std::string_view content) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

// The message of the LoadException that `call` throws; fails the test when it throws none.
template <class F>
std::string LoadError(F&& call) {
    try {
        call();
    } catch (const Engine::LoadException& error) {
        return error.Message();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "expected a LoadException, got: " << error.what();
        return {};
    }
    ADD_FAILURE() << "expected a LoadException, nothing was thrown";
    return {};
}

}  // namespace Testing
