/*
 * Builds a ParseResult from the command line in stages: defaults that depend on the program,
 * parsing by CLI11, then checks on the window size that the parser does not make. The options are
 * filled in only after the last check, so a result without them means that the caller should print
 * the output or error text and exit with the given status. That status is 0 for help and version
 * and 2 for a bad option.
 */
#include "launcher/Options.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <regex>

#include "platform/Device.h"

namespace Launcher {
namespace {

const char* NameOf(Program program) {
    switch (program) {
        case Program::Game: return "rovlet";
        case Program::DevelopmentGame: return "rovlet-dev";
        case Program::Driver: return "rovlet-drive";
    }
    return "rovlet";
}

const char* DescriptionOf(Program program) {
    switch (program) {
        case Program::Game: return "Rovlet, a portrait lane-racing game.";
        case Program::DevelopmentGame: return "Rovlet with the debug-build features switched on.";
        case Program::Driver:
            return "Rovlet's test rig: the whole game on a simulated clock, without a display or "
                   "sound card,\n"
                   "driven by one command a line on standard input and answering each with one "
                   "JSON line.";
    }
    return "";
}

}  // namespace

ParseResult ParseOptions(Program program, int argc, const char* const* argv) {
    Options options;
    // These defaults are set before parsing, so that in the driver --debug can still switch the
    // debug flag on.
    options.debugBuild = program == Program::DevelopmentGame;
    options.sound = program != Program::Driver;
    CLI::App app(DescriptionOf(program), NameOf(program));
    app.set_version_flag("--version", std::string(NameOf(program)) + " " + ROVLET_VERSION);
    std::string window = "540x960";
    std::string dataDir;
    std::vector<std::string> assets;
    app.add_option("--data-dir", dataDir,
                   "Folder for preferences and logs (default $XDG_DATA_HOME/rovlet)");
    app.add_option("--assets", assets,
                   "Content folder; may be given more than once, the first wins");
    app.add_option("--language", options.language,
                   "Language code, such as en, ja, zh-Hans, zh-Hant or ko");
    app.add_option("--country", options.country, "Country code, such as DE or JP");
    app.add_option("--window", window, "Window size in pixels, WIDTHxHEIGHT (default 540x960)");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    if (program == Program::Driver)
        app.add_flag("--debug", options.debugBuild, "Set the debug-build flag");

    ParseResult result;
    try {
        // CLI11 reports help and version by exceptions that derive from ParseError, so their
        // handlers must stand before the general one.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = std::string(NameOf(program)) + " " + ROVLET_VERSION + "\n";
        return result;
    } catch (const CLI::ParseError& error) {
        std::string text = error.what();
        // Line breaks are removed to keep the error on one line.
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        result.error = fmt::format("{}: {} (try --help)", NameOf(program), text);
        result.exitStatus = 2;
        return result;
    }

    // The whole text must match, so "540x960px" fails. At most five digits a side keeps std::stoi
    // from overflowing; "50x960" has the right shape but fails the range check below.
    static const std::regex shape(R"((\d{2,5})x(\d{2,5}))");
    std::smatch match;
    if (!std::regex_match(window, match, shape)) {
        result.error = fmt::format("{}: --window wants WIDTHxHEIGHT, such as 540x960, not '{}'",
                                   NameOf(program), window);
        result.exitStatus = 2;
        return result;
    }
    options.windowWidth = std::stoi(match[1]);
    options.windowHeight = std::stoi(match[2]);
    if (options.windowWidth < 100 || options.windowHeight < 100 || options.windowWidth > 8192 ||
        options.windowHeight > 8192) {
        result.error = fmt::format("{}: --window {} is out of range (100 to 8192 on each side)",
                                   NameOf(program), window);
        result.exitStatus = 2;
        return result;
    }
    options.dataDir = dataDir;
    for (const auto& folder : assets) options.assets.emplace_back(folder);
    // Tells an explicit "--seed 0" from no seed at all, since both leave the value at 0.
    options.seedGiven = app.count("--seed") > 0;
    result.options = options;
    return result;
}

std::filesystem::path ProgramCacheFolder() {
    const std::filesystem::path cache = Platform::Device::DefaultCacheDir();
    // Joining "programs" to an empty path would give a relative folder under the working
    // directory, so empty is passed on as it is.
    return cache.empty() ? cache : cache / "programs";
}

}  // namespace Launcher
