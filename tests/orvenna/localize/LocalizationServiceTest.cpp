/*
 * Tests how language files are found, split, parsed and looked up, first from a local folder and
 * then over HTTP. The base fixture points the service's read-only path at a temporary folder, and
 * DownloadTest moves it to a loopback server. Load goes through the service instance and changes
 * the current texts, while LoadFile calls the static loader and returns what was read. Tests put
 * their files in place before loading, and set the device language first where spaces matter.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/localize/DebugService.h"
#include "orvenna/localize/LocaleService.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/settings/SettingsService.h"
#include "support/engine/LoopbackServer.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::Localize;
using Orvenna::Base::Service::ServiceLocator;
using Dictionary = LocalizationService::Dictionary;

namespace {

std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
    return {lines.begin(), lines.end()};
}

class LocalizationServiceTest : public ::testing::Test {
protected:
    // Members are initialised before this body, so the run already exists when the path changes.
    // DownloadTest's constructor body runs later still and replaces the path with its server's.
    LocalizationServiceTest() { LocalizationService::SetReadOnlyDataPath(content.Path().string()); }

    LocalizationService& Texts() { return *ServiceLocator::Get<LocalizationService>(); }
    void WriteLang(const std::string& code, const std::string& text) {
        content.Write("lang/" + code, text);
    }
    // Loads through the file path and waits.
    void Load(LanguageType lang) {
        auto task = Texts().LoadLocalizedTextAsync(lang);
        ASSERT_TRUE(run->Wait(task));
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    Dictionary LoadFile(LanguageType lang) {
        auto task = LocalizationService::LoadLangFileAsync(lang);
        EXPECT_TRUE(run->Wait(task, 30, 10));
        // A failed load gives a dictionary with one odd entry, so it can't pass for the empty one
        // that some tests expect.
        return task.IsCompletedSuccessfully() ? task.Result() : Dictionary{{"failed", ""}};
    }

    Testing::TemporaryFolder folder;
    Testing::TemporaryFolder content;
    std::unique_ptr<Testing::LocalizeRun> run =
        std::make_unique<Testing::LocalizeRun>(folder.Path() / "data");
};

}  // namespace

TEST_F(LocalizationServiceTest, ParserSkipsTheFirstLineCommentsAndLinesWithoutOneEquals) {
    const Dictionary texts = LocalizationService::ParseLines(Lines({
        "HEAD=\"first line is never read\"",
        "",
        "// comment=\"x\"",
        "  // indented=\"kept\"",
        "NO_EQUALS",
        "TWO=EQUALS=\"x\"",
        "EMPTY=",
        "=\"empty key\"",
        "QUOTED=\"\"twice\"\"",
        " SPACED= \"quoted\"",
        "DUP=\"one\"",
        "DUP=\"two\"",
        "LINES=\"a\\nb\"",
    }));
    // Keys and values are not trimmed of spaces: in SPACED the space shields the opening quote,
    // and only the closing one goes. Quotes at the ends are stripped even when doubled, so
    // ""twice"" gives twice. A comment counts only at the very start of a line, TWO has two equals
    // signs and is dropped, the later DUP wins, and a backslash followed by n becomes a line
    // break.
    const Dictionary expected{
        {"  // indented", "kept"}, {"EMPTY", ""},  {"", "empty key"}, {"QUOTED", "twice"},
        {" SPACED", " \"quoted"},  {"DUP", "two"}, {"LINES", "a\nb"},
    };
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(LocalizationService::ParseLines(Lines({"ONLY=\"entry\""})).empty());
}

TEST_F(LocalizationServiceTest, SpacesBecomeNoBreakSpacesByTheCurrentLanguageNotTheFiles) {
    for (const auto& [device, nbsp] : {std::pair{"en", false},
                                       {"ja", true},
                                       {"ko", true},
                                       {"zh-Hans", true},
                                       {"zh-Hant", true},
                                       {"fr", false}}) {
        run->device.language = device;
        // The empty first string uses up the line the parser skips.
        const Dictionary texts = LocalizationService::ParseLines(Lines({"", "K=\"a b\""}));
        EXPECT_EQ(texts.at("K"), nbsp ? "a\u00a0b" : "a b") << device;
    }
    // A Korean user without a Korean file reads the English one with no-break spaces.
    WriteLang("en", "\nK=\"a b\"\n");
    run->device.language = "ko";
    Load(LanguageType::KOREAN);
    EXPECT_EQ(Texts().GetLocalizedValue("K"), "a\u00a0b");
}

TEST_F(LocalizationServiceTest, LookupsMissValidityAndTheLastLoadWins) {
    // Nothing is loaded yet, so the lookup gives the fixed miss text, which IsValidText must then
    // reject; a single space still counts as a text.
    EXPECT_EQ(Texts().GetLocalizedValue("K"), "Localized text not found");
    for (const auto& [text, valid] :
         {std::pair{"", false}, {"Localized text not found", false}, {" ", true}, {"x", true}}) {
        EXPECT_EQ(LocalizationService::IsValidText(text), valid) << text;
    }
    WriteLang("en", "\nK=\"English\"\n");
    WriteLang("ja", "\nK=\"日本語\"\n");
    Load(LanguageType::ENGLISH);
    EXPECT_EQ(Texts().GetLocalizedValue("K"), "English");
    Load(LanguageType::JAPANESE);
    EXPECT_EQ(Texts().GetLocalizedValue("K"), "日本語");
    EXPECT_EQ(Texts().GetLocalizedValue("k"), "Localized text not found");
}

TEST_F(LocalizationServiceTest, LateSubscribersHearEveryLoadedLanguageInOrder) {
    WriteLang("en", "\nK=\"x\"\n");
    for (LanguageType lang : {LanguageType::ENGLISH, LanguageType::KOREAN, LanguageType::JAPANESE})
        Load(lang);
    // Subscribing after the loads replays all three, not just the latest.
    std::vector<LanguageType> heard;
    auto subscription =
        Texts().OnLanguageChanged().Subscribe([&](LanguageType l) { heard.push_back(l); });
    EXPECT_EQ(heard,
              (std::vector{LanguageType::ENGLISH, LanguageType::KOREAN, LanguageType::JAPANESE}));
    Load(LanguageType::ZH_HANS);
    EXPECT_EQ(heard.back(), LanguageType::ZH_HANS);
}

TEST_F(LocalizationServiceTest, UnusableFilesFallBackToEnglishThenToNoTexts) {
    WriteLang("en", "\r\nK=\"English\"\r\nL=\"line\"\r\n");
    using namespace std::string_literals;
    struct Case {
        const char* name;
        bool present;
        std::string content;
    };
    // The s suffix keeps the zero bytes, at which a plain literal would end. IHDR=x would parse as
    // an entry, so a binary file let through would show up in the result.
    for (const Case& c : {Case{"missing", false, ""}, Case{"empty", true, ""},
                          Case{"binary", true, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR=x\n"s},
                          Case{"not UTF-8", true, "\nK=\"\xff\xfe\"\n"}}) {
        // Starts each case without a file; remove does not fail when there is none.
        std::filesystem::remove(content / "lang/ja");
        if (c.present) WriteLang("ja", c.content);
        const Dictionary texts = LoadFile(LanguageType::JAPANESE);
        EXPECT_EQ(texts, (Dictionary{{"K", "English"}, {"L", "line"}})) << c.name;
    }
    // The Japanese file is still the invalid one, so with English gone too there is nothing left
    // to fall back on. The result is an empty dictionary, not a failed task.
    std::filesystem::remove(content / "lang/en");
    EXPECT_TRUE(LoadFile(LanguageType::JAPANESE).empty());
    EXPECT_TRUE(LoadFile(LanguageType::ENGLISH).empty());
}

TEST_F(LocalizationServiceTest, LinesEndAtLfCrOrCrLf) {
    EXPECT_EQ(LocalizationService::SplitLines("a\r\nb\rc\nd"),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    // An empty line in the middle is kept, but a line end at the very end adds none.
    EXPECT_EQ(LocalizationService::SplitLines("a\n\nb\n"),
              (std::vector<std::string>{"a", "", "b"}));
}

namespace {

// A language folder served over HTTP, as the read-only data of a packaged application is.
class DownloadTest : public LocalizationServiceTest {
protected:
    DownloadTest() {
        server.Routes().Get(R"(/data/lang/([\w-]+))",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                const std::string code = request.matches[1];
                                // Only Korean goes silent, so the English file requested as its
                                // fallback is still answered.
                                if (code == "ko" && silent) {
                                    server.Linger(5);
                                    return;
                                }
                                auto it = files.find(code);
                                if (it == files.end()) {
                                    response.status = 404;
                                    return;
                                }
                                response.set_content(it->second, "text/plain");
                            });
        server.Routes().Get(
            "/export/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
                exports.push_back(request.matches[1].str() + "?" +
                                  request.get_param_value("project_id"));
                const std::string project = request.get_param_value("project_id");
                // BOTH is in both exports with different values, which shows the one that wins the
                // merge.
                response.set_content(project == "28" ? "\nCOMMON=\"common\"\nBOTH=\"common\"\n"
                                                     : "\nAPP=\"app\"\nBOTH=\"app\"\n",
                                     "text/plain");
            });
        server.Start();
        LocalizationService::SetReadOnlyDataPath(server.Url("/data"));
    }
    // The run's connections close before the server stops, which would wait for them.
    ~DownloadTest() override { run.reset(); }

    // Belongs to the derived class, so it would be destroyed before the base's run if the
    // destructor did not reset the run first.
    Testing::LoopbackServer server;
    std::map<std::string, std::string> files{
        {"en", "// English\r\nK=\"English\"\r\nQ=\"\"\"\r\n"},
        {"ja", "// Japanese\r\nK=\"日本語\"\r\n"},
    };
    std::vector<std::string> exports;
    // Set by the test while a server thread may read it, hence atomic.
    std::atomic<bool> silent = false;
};

}  // namespace

TEST_F(DownloadTest, CrLfFilesLoseTheirLineEndsAndClosingQuotes) {
    EXPECT_EQ(LoadFile(LanguageType::JAPANESE), (Dictionary{{"K", "日本語"}}));
    EXPECT_EQ(LoadFile(LanguageType::ENGLISH), (Dictionary{{"K", "English"}, {"Q", ""}}));
}

TEST_F(DownloadTest, AnHttpErrorOrASilentServerFallsBackWithoutAHang) {
    Engine::InstallRunTitleSettings(
        std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
            Testing::LocalizeRun::Settings(R"(, "LocalizeSettings": {"LmsTimeoutSeconds": 0.5})"),
            "settings.json")));
    // There is no zh-Hans entry in files, so this is the 404 case.
    EXPECT_EQ(LoadFile(LanguageType::ZH_HANS), (Dictionary{{"K", "English"}, {"Q", ""}}));
    silent = true;
    // Here Linger(5) has to outlast the timeout of 0.5 s set above.
    EXPECT_EQ(LoadFile(LanguageType::KOREAN), (Dictionary{{"K", "English"}, {"Q", ""}}));
    // From here English answers 404 as well.
    files.clear();
    EXPECT_TRUE(LoadFile(LanguageType::JAPANESE).empty());
}

TEST_F(DownloadTest, DebugBuildsMergeTheCommonAndTheTitlesExportAndAddTheDebugPages) {
    // The title's id 39 and the server's address have to be in place before InitializeAsync, which
    // requests the exports.
    Engine::InstallRunTitleSettings(
        std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
            Testing::LocalizeRun::Settings(R"(, "LocalizeSettings": {"LmsID": 39, "LmsHost": ")" +
                                           server.Url("") + "\"}"),
            "settings.json")));
    run->Rig().runtime().SetDevelopmentBuild(true);
    run->device.language = "ja";
    auto task = Texts().InitializeAsync();
    ASSERT_TRUE(run->Wait(task, 30, 10));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The common export 28 comes first and the title's 39 second, so the title's text replaces the
    // common one under BOTH.
    EXPECT_EQ(exports, (std::vector<std::string>{"ja?28", "ja?39"}));
    EXPECT_EQ(Texts().GetLocalizedValue("COMMON"), "common");
    EXPECT_EQ(Texts().GetLocalizedValue("APP"), "app");
    EXPECT_EQ(Texts().GetLocalizedValue("BOTH"), "app");

    auto* debug = ServiceLocator::Get<DebugService>();
    EXPECT_TRUE(debug->IsInitialized());
    auto* menus = ServiceLocator::Get<Orvenna::Base::DebugMenu::DebugMenuService>();
    const auto names = menus->GetDebugMenuNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Change Languages"), 1);
    // A second Initialize must not add the pages again.
    debug->Initialize();
    EXPECT_EQ(menus->GetDebugMenuNames(), names);
}

TEST_F(LocalizationServiceTest, TheReservedHostIsAnsweredFromTheShippedFiles) {
    WriteLang("en", "// English\r\nK=\"English\"\r\n");
    run->Rig().runtime().SetDevelopmentBuild(true);
    auto task = Texts().InitializeAsync();
    ASSERT_TRUE(run->Wait(task));
    EXPECT_EQ(Texts().GetLocalizedValue("K"), "English");
    // Each logged service line that mentions lms counts once; two are expected, one for each
    // export.
    int exports = 0;
    for (const std::string& line : run->ServiceLines())
        exports += line.find("\"lms\"") != std::string::npos;
    EXPECT_EQ(exports, 2);

    // The language page stores a pick and reloads at once; the country page only stores.
    WriteLang("ja", "// Japanese\nK=\"日本語\"\n");
    auto* menus = ServiceLocator::Get<Orvenna::Base::DebugMenu::DebugMenuService>();
    auto page = [&](const std::string& name) {
        const auto names = menus->GetDebugMenuNames();
        const auto at = std::find(names.begin(), names.end(), name);
        EXPECT_NE(at, names.end()) << name;
        return menus->GetDebugMenuItems(static_cast<int>(at - names.begin()));
    };
    auto* languages = page("Change Languages");
    ASSERT_EQ(languages->size(), 5u);
    EXPECT_EQ((*languages)[1]->Name(), "日本語");
    std::vector<LanguageType> heard;
    auto listening =
        Texts().OnLanguageChanged().Subscribe([&](LanguageType l) { heard.push_back(l); });
    // Subscribing has replayed the languages loaded so far; they are dropped so that just the pick
    // is counted.
    heard.clear();
    (*languages)[1]->Activate(false);
    // The reload is asynchronous and needs frames to finish.
    run->Rig().Frames(3);
    EXPECT_EQ(heard, std::vector<LanguageType>{LanguageType::JAPANESE});
    EXPECT_EQ(Texts().GetLocalizedValue("K"), "日本語");
    auto* countries = page("Change Locale");
    ASSERT_EQ(countries->size(), 249u);
    // In byte order Å comes after the ASCII letters, which puts this country behind those starting
    // with Z.
    EXPECT_EQ(countries->back()->Name(), "Åland Islands");
    countries->back()->Activate(false);
    EXPECT_EQ(ServiceLocator::Get<LocaleService>()->GetLocale(), "AX");
}
