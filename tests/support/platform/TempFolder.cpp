/*
 * Creates a uniquely named folder, deletes it on destruction, and reads or writes whole files byte
 * for byte.
 */
#include "support/platform/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Testing {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
    // afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "rovlet-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("No temporary folder: " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // Taking an error code keeps remove_all from throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TempFolder::Write(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("Cannot write " + file.string());
}

}  // namespace Testing
