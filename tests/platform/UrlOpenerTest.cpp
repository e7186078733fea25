/*
 * Drives UrlOpener with a recording launcher and with the real process launcher, and compares what
 * was launched with what was logged. An address first has to pass the scheme check; a refused one
 * is logged but not launched, and an accepted one is logged as opened or failed, following the
 * launcher's result. The tests with real processes check that the address arrives as one unchanged
 * argument and that a program that does not exist gives false.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/ServiceLog.h"
#include "platform/UrlOpener.h"
#include "support/engine/TemporaryFolder.h"

using namespace Platform;
using nlohmann::json;
using ::testing::ElementsAre;
using Testing::TemporaryFolder;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    std::vector<json> Logged() {
        std::vector<json> lines;
        std::istringstream in(TemporaryFolder::ReadFile(log.Path()));
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    // Takes the place of the real launcher: it notes the argument list in launched and reports the
    // given result, so no program starts. It captures the fixture and must not outlive it.
    UrlOpener::Launcher Recorder(bool starts = true) {
        return [this, starts](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return starts;
        };
    }

    TemporaryFolder temp;
    // The log's file lies inside temp, so temp has to be declared first; it is then also destroyed
    // last.
    ServiceLog log{temp / "services.jsonl"};
    std::vector<std::vector<std::string>> launched;
};

TEST_F(UrlOpenerTest, OnlyTheWebMailStoreAndSocialSchemesPass) {
    // The scheme's case does not matter. An allowed scheme with nothing after it is refused
    // ("https:"), and so is an address with a control character such as a newline or \x7f.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://rovlet.example/privacy", true},
        {"HTTP://rovlet.example/", true},
        {"mailto:support@rovlet.example?subject=Hi", true},
        {"market://details?id=com.rovlet.game", true},
        {"itms-apps://itunes.apple.com/app/id0", true},
        {"fb://profile/1", true},
        {"twitter://user?screen_name=rovlet", true},
        {"instagram://user?username=rovlet", true},
        {"file:///etc/passwd", false},
        {"ftp://files.example/a", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"ssh://host", false},
        {"xdg-open:--help", false},
        {"https:", false},
        {"-https://x", false},
        {"no scheme at all", false},
        {"", false},
        {"https://x.example/\nsecond line", false},
        {"https://x.example/\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
    for (std::string_view scheme : UrlOpener::AllowedSchemes())
        EXPECT_TRUE(UrlOpener::IsAllowed(std::string(scheme) + ":x")) << scheme;
}

TEST_F(UrlOpenerTest, EveryCallIsLoggedAndRefusedOnesNeverLaunch) {
    UrlOpener opener(log, Recorder());
    EXPECT_TRUE(opener.Open("https://rovlet.example/terms"));
    EXPECT_FALSE(opener.Open("file:///etc/shadow"));
    UrlOpener failing(log, Recorder(false));
    EXPECT_FALSE(failing.Open("market://details?id=x"));

    // Three calls but two launches: the file address stopped at the scheme check, while the market
    // address reached the launcher and failed there.
    EXPECT_THAT(launched, ElementsAre(ElementsAre("xdg-open", "https://rovlet.example/terms"),
                                      ElementsAre("xdg-open", "market://details?id=x")));
    const auto lines = Logged();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], json::parse(R"({"sdk":"url","call":"OpenURL",
                                        "args":["https://rovlet.example/terms","opened"]})"));
    EXPECT_EQ(lines[1]["args"], json::array({"file:///etc/shadow", "refused"}));
    EXPECT_EQ(lines[2]["args"], json::array({"market://details?id=x", "failed"}));
}

TEST_F(UrlOpenerTest, TheAddressReachesTheOpenerWhole) {
    // A stand-in opener that writes its arguments, one a line, then moves the file in place.
    const auto out = temp / "argv.txt";
    const auto script = temp / "opener";
    // The arguments go to a .part file that is then renamed, so the wait below cannot see argv.txt
    // half written.
    TemporaryFolder::WriteFile(
        script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() +
                    ".part' && mv '" + out.string() + ".part' '" + out.string() + "'\n");
    ::chmod(script.c_str(), 0700);

    // Full of characters a shell would act on. Had one read the address, commands in it would
    // create files named pwned or x.
    const std::string url =
        R"(https://rovlet.example/a?q="quoted"&s='single';touch${IFS}pwned;$(id)`id`|cat>x)";
    UrlOpener opener(log, UrlOpener::SpawnLauncher(), script.string());
    ASSERT_TRUE(opener.Open(url));
    // The script runs in a process of its own and may finish after Open returns, so its output is
    // awaited for up to ten seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(TemporaryFolder::ReadFile(out), url + "\n") << "one argument, byte for byte";
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(UrlOpenerTest, AMissingOpenerIsAFailureNotACrash) {
    // The path lies in the temporary folder and was never created, so the launch itself fails, and
    // that failure has to come back to Open.
    UrlOpener opener(log, UrlOpener::SpawnLauncher(), (temp / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://rovlet.example/"));
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0]["args"][1], "failed");
}

}  // namespace
