#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Launcher {

// What the three programs accept. Every program takes the common options; the driver also
// takes --debug.
struct Options {
    std::filesystem::path dataDir;              // empty: the default data folder
    std::vector<std::filesystem::path> assets;  // content roots; empty: beside the program
    std::string language;                       // empty: from the environment
    std::string country;
    int windowWidth = 540;
    int windowHeight = 960;
    std::uint32_t seed = 0;  // 0: from the clock, except in the driver, where it is 1
    bool seedGiven = false;
    bool debugBuild = false;
    // The game plays through the speakers; the driver and tests into nothing.
    bool sound = false;
};

enum class Program { Game, DevelopmentGame, Driver };

// The result of reading the command line: options to run with, or an exit with a text to print.
struct ParseResult {
    std::optional<Options> options;
    int exitStatus = 0;
    std::string output;  // --help or --version text (standard output)
    std::string error;   // one line for a bad option (standard error)
};

ParseResult ParseOptions(Program program, int argc, const char* const* argv);

// Where the renderer's compiled shader programs are kept: "programs" in the user's
// cache folder, whatever the data folder; empty without a home folder.
std::filesystem::path ProgramCacheFolder();

}  // namespace Launcher
