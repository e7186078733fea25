/*
 * Writes calls through ServiceLog and reads the file back, both as raw text and as parsed JSON,
 * one object a line. The raw comparisons pin down key order, spacing and escaping, which parsing
 * would hide; the parsed ones check the values. Further tests cover a new file for each run, the
 * size limit with its closing line, writes from several threads, and a path that cannot be opened,
 * which either throws or yields a log that discards its lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "platform/ServiceLog.h"
#include "support/engine/TemporaryFolder.h"

using namespace Platform;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using Testing::TemporaryFolder;

namespace {

// Parsing throws on a malformed line, so reading the file this way also proves that each line is
// complete JSON.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::istringstream in(TemporaryFolder::ReadFile(file));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

class ServiceLogTest : public ::testing::Test {
protected:
    TemporaryFolder temp;
    // Members are initialised in the order they are declared, so temp has to stay above this one.
    std::filesystem::path file = temp / std::string(ServiceLog::kFileName);
};

TEST_F(ServiceLogTest, WritesOneObjectALineWithTypedArgumentsAndRedactsSecrets) {
    {
        ServiceLog log(file);
        log.Write("tenjin", "OptOut");
        log.Write("gameAnalytics", "AddDesignEvent",
                  {"race:finish", 3, 2.5, true, nullptr, std::string("quote \" and \\ and \n")});
        log.Write("adjust", "InitSdk", {ServiceLog::Secret("app-token-8c1f"), "sandbox"});
        log.Write("max", "Show", {std::string_view("ad\xff\xfeunit")});
    }
    const std::string text = TemporaryFolder::ReadFile(file);
    // Searching for just the tail of the token also catches one that was masked only in part.
    EXPECT_THAT(text, Not(HasSubstr("8c1f")));
    // Compared as text because equality of parsed objects ignores the order of their keys.
    EXPECT_TRUE(text.starts_with("{\"sdk\":\"tenjin\",\"call\":\"OptOut\",\"args\":[]}\n")) << text;
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], json::parse(R"({"sdk":"tenjin","call":"OptOut","args":[]})"));
    EXPECT_EQ(lines[1]["args"],
              json::parse(R"(["race:finish",3,2.5,true,null,"quote \" and \\ and \n"])"));
    EXPECT_EQ(lines[2]["args"], json::array({ServiceLog::kRedacted, "sandbox"}));
    EXPECT_EQ(lines[3]["call"], "Show") << "text that is not UTF-8 is written, not thrown";
}

// Every line is byte for byte what a JSON library writes for the same object (keys in order,
// no spaces, text that is not UTF-8 with replacement characters), whatever the texts and numbers.
TEST_F(ServiceLogTest, LinesAreTheCompactJsonOfTheirObject) {
    using Ordered = nlohmann::ordered_json;
    // The text with a NUL inside is given an explicit length, since a view made from a plain
    // literal would stop at that NUL.
    const std::string_view texts[] = {
        "plain",
        "quote \" back \\ slash / and \b\f\n\r\t",
        std::string_view("nul \0 and \x01\x1a\x1f\x7f", 15),
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97",  // two, three and four bytes
        "lone \xff\xfe and \x80 continuation",
        "cut \xc3( \xe2\x82( \xf0\x9f\x9a( short",
        "overlong \xc0\xaf \xe0\x80\xaf surrogate \xed\xa0\x80 past \xf4\x90\x80\x80",
        "ends mid-sequence \xf0\x9f\x9a",
        "",
    };
    // JSON has no infinity or NaN, and the library writes both as null, so the log has to do the
    // same. 0.012f is widened to double first and so prints with the float's rounding error.
    const double numbers[] = {
        0.0,         -0.0, 1.0,   -3.0,    0.4,     0.012f, 2.5e-7,
        1e15,        1e16, 1e300, 123.456, 1.0 / 3, -1e-5,  std::numeric_limits<double>::infinity(),
        std::nan("")};
    std::string expected;
    {
        ServiceLog log(file);
        // Sends one call to the log and adds the library's line for the same values to the
        // expected text, so the two stay in step.
        const auto write = [&](std::string_view sdk, std::string_view call,
                               std::initializer_list<ServiceLog::Arg> args, Ordered values) {
            log.Write(sdk, call, args);
            // The ordered type keeps sdk, call, args as given, where plain json would sort them to
            // args, call, sdk. An indent of -1 means compact output, and the replace handler stops
            // dump from throwing on invalid UTF-8.
            expected += Ordered({{"sdk", sdk}, {"call", call}, {"args", std::move(values)}})
                            .dump(-1, ' ', false, Ordered::error_handler_t::replace) +
                        "\n";
        };
        // The text also stands in as the sdk name, so escaping is checked there as well as among
        // the arguments.
        for (std::string_view text : texts) {
            write(text, "Text", {text, ServiceLog::Secret(text)},
                  Ordered::array({text, ServiceLog::kRedacted}));
        }
        for (double number : numbers) write("n", "Number", {number}, Ordered::array({number}));
        // 9007199254740993 is 2^53 + 1, which a double would round to an even neighbour, and
        // 4000000000 does not fit a signed 32-bit integer. Both must pass through unchanged.
        write("i", "Integers", {0, -7, std::int64_t{9007199254740993}, 4000000000u},
              Ordered::array({0, -7, std::int64_t{9007199254740993}, 4000000000u}));
        write("b", "Others", {true, false, nullptr}, Ordered::array({true, false, nullptr}));
    }
    EXPECT_EQ(TemporaryFolder::ReadFile(file), expected);
}

TEST_F(ServiceLogTest, StartsAnewEachRun) {
    { ServiceLog(file).Write("review", "RequestReview"); }
    { ServiceLog(file).Write("share", "Share", {"hi"}); }
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["sdk"], "share");
}

TEST_F(ServiceLogTest, StopsAtTheLimitWithOneLastLine) {
    constexpr std::size_t kLimit = 1000;
    ServiceLog log(file, kLimit);
    int written = 0;
    // The log turns full during the Write whose line does not fit, so written also counts that
    // refused call.
    while (!log.IsFull()) {
        log.Write("firebase", "LogEvent", {"level_start", written++});
        ASSERT_LT(written, 1000) << "the log never filled";
    }
    // The log is still open here, so its lines must reach the file without waiting for the
    // destructor.
    const auto sizeWhenFull = std::filesystem::file_size(file);
    for (int i = 0; i < 10; ++i) log.Write("firebase", "LogEvent", {"after", i});
    EXPECT_EQ(std::filesystem::file_size(file), sizeWhenFull) << "nothing is written after it";
    EXPECT_LE(sizeWhenFull, kLimit);
    EXPECT_EQ(log.BytesWritten(), sizeWhenFull);

    const auto lines = Lines(file);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(),
              json::parse(R"({"sdk":"serviceLog","call":"LimitReached","args":[1000]})"));
    // The refused call and the closing line cancel out in the count: 15 event lines and the
    // closing line make 16, and written is 16.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(written)) << "every line but the one that "
                                                                  "did not fit, and the last";
    // Stops short of the closing line, whose args hold just one value.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i]["args"][1], i);
    // The line that did not fit, put where the last line is, with the last line after it, would
    // have passed the limit.
    const std::size_t refused =
        fmt::format(R"({{"sdk":"firebase","call":"LogEvent","args":["level_start",{}]}})",
                    written - 1)
            .size() +
        1;
    // Ten lines of 62 bytes, five of 63 and the closing line of 57 make 992, within the limit of
    // 1000. With one more line of 63 the file would reach 1055.
    EXPECT_GT(sizeWhenFull + refused, kLimit);

    // The closing line alone is longer than 10 bytes, so such a limit is refused at construction.
    EXPECT_THROW(ServiceLog(file, 10), Engine::ArgumentOutOfRangeException);
}

TEST_F(ServiceLogTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 400;
    {
        ServiceLog log(file);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The index is captured by value because the loop goes on changing it while the thread
            // runs. Each thread writes its own letter at its own length, so mixed lines would
            // show.
            threads.emplace_back([&log, t] {
                for (int i = 0; i < kLines; ++i)
                    log.Write("sentry", "AddBreadcrumb", {std::string(50 + t, 'a' + t), t, i});
            });
        }
        // All threads must be done before the block ends and destroys the log they write to.
        for (auto& thread : threads) thread.join();
    }
    const auto lines = Lines(file);  // throws on a torn line
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        const int t = line["args"][1];
        EXPECT_EQ(line["args"][0], std::string(50 + t, 'a' + t));
        // Lines of different threads may mix in any way, but each thread's counter must run 0, 1,
        // 2 and so on without a gap.
        EXPECT_EQ(line["args"][2], next[t]++) << "one thread's lines keep their order";
    }
}

TEST_F(ServiceLogTest, AFileThatCannotBeMadeNamesItself) {
    try {
        ServiceLog log(temp / "missing" / "services.jsonl");
        FAIL();
    } catch (const Engine::IOException& error) {
        EXPECT_THAT(error.Message(), HasSubstr("missing/services.jsonl"));
    }
}

// A data folder that cannot be written still lets the game start: the log records nothing, and
// says so once.
TEST_F(ServiceLogTest, AFileThatCannotBeMadeCanBeDiscardedWithOneWarning) {
    std::vector<std::string> warnings;
    Engine::Log::SetEchoToStandardError(false);
    const int listener = Engine::Log::AddListener([&](Engine::LogType type, std::string_view text) {
        if (type == Engine::LogType::Warning) warnings.emplace_back(text);
    });
    const auto missing = temp / "missing" / "services.jsonl";
    auto log = ServiceLog::OpenOrDiscard(missing);
    for (int i = 0; i < 50; ++i) log->Write("tenjin", "OptOut");
    // The listener refers to the local vector and the echo setting is global, so both are put back
    // before the assertions, which can leave the test early.
    Engine::Log::RemoveListener(listener);
    Engine::Log::SetEchoToStandardError(true);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("missing/services.jsonl"));
    // The log still reports the path it was asked for, though it creates nothing there.
    EXPECT_EQ(log->Path(), missing);
    EXPECT_EQ(log->BytesWritten(), 0u);
    EXPECT_FALSE(std::filesystem::exists(temp / "missing"));

    ServiceLog::OpenOrDiscard(file)->Write("tenjin", "OptOut");
    EXPECT_EQ(Lines(file).size(), 1u) << "a file that can be written is written";
}

}  // namespace
