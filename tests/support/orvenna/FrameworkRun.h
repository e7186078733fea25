#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/engine/TestRuntime.h"

namespace Testing {

// A run as the launcher starts one: a runtime on a simulated clock with the run's preference
// store, title settings, device and service log installed over one data folder. Two runs over the
// same folder see the same stored data and device identifier, like two launches.
class FrameworkRun {
public:
    // The identifier written to the data folder when it has none yet.
    static constexpr const char* kDeviceId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // 16-byte key mask and IV, as hex, of kSettings.
    static constexpr const char* kKeyMask = "8a1f0e2c4b6d7e9f00112233445566ff";
    static constexpr const char* kHybridIv = "000102030405060708090a0b0c0d0e0f";
    static const std::string kSettings;

    explicit FrameworkRun(const std::filesystem::path& dataDir,
                          const std::string& settingsJson = kSettings);
    ~FrameworkRun();

    TestRuntime& Rig() { return *rig_; }
    // The service log's lines so far.
    std::vector<std::string> ServiceLines() const;

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<TestRuntime> rig_;
};

// Runs a command through the shell and returns what it wrote to standard output; throws
// std::runtime_error when it exits with another status than 0.
std::string Shell(const std::string& command);
// A whole file by its path; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& content);
// Bytes as lower-case hex, and back.
std::string Hex(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> FromHex(const std::string& hex);

}  // namespace Testing
