/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction. Write
 * and Read work on paths joined to that folder, while the static ReadFile and WriteFile take the
 * path as given. Files are opened in binary mode, so bytes pass unchanged.
 */
#include "support/engine/TemporaryFolder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rovlet-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds
    // the real folder name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::Write(const std::filesystem::path& relative,
                            const std::string& content) const {
    const auto path = path_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("could not write " + path.string());
}

std::string TemporaryFolder::Read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    if (!in) throw std::runtime_error("could not read " + (path_ / relative).string());
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string TemporaryFolder::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    // Unlike Read, a file that cannot be opened gives an empty string, not an exception.
    if (in) content << in.rdbuf();
    return content.str();
}

void TemporaryFolder::WriteFile(const std::filesystem::path& file, const std::string& content) {
    // A bare file name has an empty parent path, so there is no folder to make.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("could not write " + file.string());
}

bool TemporaryFolder::Exists(const std::filesystem::path& relative) const {
    return std::filesystem::exists(path_ / relative);
}

}  // namespace Testing
