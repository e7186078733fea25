/*
 * Builds a run over one data folder and offers helpers for shell commands, whole files and hex
 * text. The constructor prepares the folder, then hands the service log, device, preferences and
 * title settings to their install functions. The service log and ServiceLines share one path, so
 * lines are read back from disk on each call.
 */
#include "support/orvenna/FrameworkRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunPreferences.h"
#include "engine/scene/RunTitleSettings.h"
#include "platform/RunPlatform.h"

namespace Testing {

// Must end with the top object's closing brace: LocalizeRun::Settings drops the last character and
// appends further members there.
const std::string FrameworkRun::kSettings = std::string(R"({"SecuritySettings": {
  "DeviceCipherKeyMask": ")") + kKeyMask + R"(",
  "HybridCipherIV": ")" + kHybridIv + R"(",
  "DefaultRSAKeyName": "key_0"},
 "ApplicationSettings": {"applicationIdentifier": "com.example.test", "internalVersion": "42"}})";

FrameworkRun::FrameworkRun(const std::filesystem::path& dataDir, const std::string& settingsJson)
    : dataDir_(dataDir), rig_(std::make_unique<TestRuntime>()) {
    // Comes first because an output stream creates a missing file but not a missing folder.
    std::filesystem::create_directories(dataDir_);
    const auto idFile = dataDir_ / "device-id";
    if (!std::filesystem::exists(idFile)) {
        std::ofstream out(idFile);
        out << kDeviceId << "\n";
    }
    Platform::DeviceOptions options;
    options.dataDir = dataDir_;
    auto device = std::make_unique<Platform::Device>(options);
    Platform::InstallRunServiceLog(
        std::make_unique<Platform::ServiceLog>(dataDir_ / Platform::ServiceLog::kFileName));
    Platform::InstallRunDevice(std::move(device));
    Engine::InstallRunPreferences(std::make_unique<Engine::Preferences>(dataDir_));
    Engine::InstallRunTitleSettings(std::make_unique<Engine::TitleSettings>(
        Engine::TitleSettings::FromText(settingsJson, "settings.json")));
}

FrameworkRun::~FrameworkRun() {
    rig_.reset();
}

std::vector<std::string> FrameworkRun::ServiceLines() const {
    std::ifstream in(dataDir_ / Platform::ServiceLog::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Shell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("Cannot run: " + command);
    std::string output;
    char buffer[4096];
    // Drains the pipe before closing it, so a command with much output is not cut off; appending
    // by count keeps zero bytes.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // The status is also nonzero when a signal ended the shell; the collected output is then
    // dropped.
    if (::pclose(pipe) != 0) throw std::runtime_error("Failed: " + command);
    return output;
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteText(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        // High half first: 0xAF gives 10 and 15, so "af".
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    // Takes whole pairs, so "0aff3" gives 10 and 255 and the last digit is ignored. A pair that
    // does not start as a number makes std::stoi throw.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

}  // namespace Testing
