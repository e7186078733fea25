/*
 * Pins down how the current language and country are chosen and what the tables behind them
 * contain. A stored code is taken before the device's, and the result must be in the title's
 * supported list; otherwise the answer is English or US. The fixture holds its run by pointer, so
 * a test can end it and start another, either on the same data folder to act as a restart or on a
 * new one to begin with nothing stored. The last tests need no run, as they read static tables and
 * functions.
 */
#include <gtest/gtest.h>

#include <set>

#include "orvenna/localize/Languages.h"
#include "orvenna/localize/Locales.h"
#include "orvenna/settings/SettingsService.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::Localize;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Settings::SettingsKey;
using Orvenna::Settings::SettingsService;

namespace {

class SelectionTest : public ::testing::Test {
protected:
    // Looked up on each call instead of being kept, since tests replace the run halfway through.
    LanguageService& Languages() { return *ServiceLocator::Get<LanguageService>(); }
    LocaleService& Countries() { return *ServiceLocator::Get<LocaleService>(); }

    // Must stay above run: Data() reads folder while run is being initialized, and the folder has
    // to outlast the run that writes into it.
    Testing::TemporaryFolder folder;
    std::unique_ptr<Testing::LocalizeRun> run = std::make_unique<Testing::LocalizeRun>(Data());
    std::filesystem::path Data() const { return folder.Path() / "data"; }
};

}  // namespace

// A stored code that is not enabled does not give way to the device: with ko on the device and fr
// stored the answer is English, not Korean.
TEST_F(SelectionTest, LanguageIsTheStoredOrDeviceCodeWhenEnabledElseEnglish) {
    int runs = 0;
    struct Case {
        const char* device;
        const char* stored;  // null: nothing stored
        LanguageType expected;
    };
    for (const Case c : {
             Case{"ja", nullptr, LanguageType::JAPANESE},
             Case{"fr", nullptr, LanguageType::ENGLISH},       // known, not enabled
             Case{"zh-hans", nullptr, LanguageType::ENGLISH},  // case counts
             Case{"pt", nullptr, LanguageType::ENGLISH},       // no region, no match
             Case{"zh-Hant", nullptr, LanguageType::ZH_HANT},
             Case{"ja", "ko", LanguageType::KOREAN},  // the stored code wins
             Case{"ja", "", LanguageType::JAPANESE},  // empty stored text: the device's
             Case{"ko", "fr", LanguageType::ENGLISH},
         }) {
        run->device.language = c.device;
        // Null skips the write altogether, which keeps "nothing stored" apart from "stored but
        // empty".
        if (c.stored)
            ServiceLocator::Get<SettingsService>()->SetString(SettingsKey::Language, c.stored);
        EXPECT_EQ(Languages().GetLanguage(), c.expected)
            << c.device << " / " << (c.stored ? c.stored : "-");
        // The old run is ended before the next is built; a plain reassignment would construct the
        // new one while the old still lived. The numbered folder keeps a code stored by one case
        // from reaching the next.
        run = nullptr;
        run = std::make_unique<Testing::LocalizeRun>(folder.Path() / std::to_string(++runs));
    }
}

TEST_F(SelectionTest, SetLanguageStoresTheCodeAndDeviceIsAskedOnEveryCall) {
    run->device.language = "ja";
    EXPECT_EQ(Languages().GetLanguage(), LanguageType::JAPANESE);
    // Storing does not check whether the language is enabled: fr is written and can be read back,
    // yet GetLanguage answers English.
    Languages().SetLanguage(LanguageType::FRENCH);
    EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Language, ""), "fr");
    EXPECT_EQ(Languages().GetLanguageType("fr"), LanguageType::FRENCH);
    // The count is taken just before the call, so one further query is expected even though a code
    // is already stored.
    const int calls = run->device.languageCalls;
    EXPECT_EQ(Languages().GetLanguage(), LanguageType::ENGLISH);
    EXPECT_EQ(run->device.languageCalls, calls + 1);

    // A stored choice outlives the run, as across a restart.
    Languages().SetLanguage(LanguageType::ZH_HANS);
    // Same data folder as before, so the choice has to come from what the first run saved. The
    // device says ja to make a lost setting visible.
    run = nullptr;
    run = std::make_unique<Testing::LocalizeRun>(Data());
    run->device.language = "ja";
    EXPECT_EQ(Languages().GetLanguage(), LanguageType::ZH_HANS);
}

TEST_F(SelectionTest, LocaleIsTheStoredOrDeviceCodeWhenSupportedElseUS) {
    // Country codes are matched by case, so jp is not supported and gives US, while
    // GetDeviceLocaleCode still reports the device's text unchanged.
    run->device.country = "jp";
    EXPECT_EQ(Countries().GetLocale(), "US");
    EXPECT_EQ(Countries().GetDeviceLocaleCode(), "jp");
    run->device.country = "JP";
    EXPECT_EQ(Countries().GetLocale(), "JP");
    Countries().SetLocale("DE");
    EXPECT_EQ(Countries().GetLocale(), "DE");
    // SetLocale stores an unknown code without complaint. Reading it gives US and not the device's
    // JP, so a bad stored code hides the device's country.
    Countries().SetLocale("XX");
    EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetString(SettingsKey::Locale, ""), "XX");
    EXPECT_EQ(Countries().GetLocale(), "US");
}

TEST_F(SelectionTest, NamesAndCodesFallBackToTheDefaults) {
    EXPECT_EQ(Languages().GetLanguageName(LanguageType::JAPANESE), "日本語");
    // Values outside the enumeration, above or below it, get the English entry instead of failing.
    EXPECT_EQ(Languages().GetLanguageName(static_cast<LanguageType>(99)), "English");
    EXPECT_EQ(Languages().GetLanguageCode(static_cast<LanguageType>(-1)), "en");
    EXPECT_EQ(Languages().GetLanguageCode(LanguageType::SPANISH), "es-MX");
    EXPECT_EQ(Languages().GetLanguageType("zh-hant"), LanguageType::ENGLISH);
    EXPECT_EQ(Countries().GetLocaleName("KR"), "Korea");
    EXPECT_EQ(Countries().GetLocaleName("ZZ"), "United States");
    EXPECT_EQ(Countries().GetLocaleName("CI"), "Côte d'Ivoire");
}

TEST_F(SelectionTest, WithoutTheTitlesListsEveryLanguageIsEnglishAndEveryCountryUS) {
    run = nullptr;
    // This run is started with kSettings, which leaves the supported lists empty. Nothing can
    // match then, so even ja and JP end in the defaults.
    run = std::make_unique<Testing::LocalizeRun>(Data(), Testing::FrameworkRun::kSettings);
    run->device.language = "ja";
    run->device.country = "JP";
    EXPECT_TRUE(Languages().GetSupportedLanguages().empty());
    EXPECT_EQ(Languages().GetLanguage(), LanguageType::ENGLISH);
    EXPECT_EQ(Countries().GetLocale(), "US");
}

TEST(LocaleTablesTest, EveryCountryHasANameAndAnAlpha3CodeInDisplayOrder) {
    const auto& codes = Locales::AllCodes();
    ASSERT_EQ(codes.size(), 249u);
    EXPECT_EQ(codes.front(), "AF");
    // The order follows the display names, not the codes: ZW comes before AX, whose name starts
    // with Å and is placed after Z.
    EXPECT_EQ(codes[codes.size() - 2], "ZW");
    EXPECT_EQ(codes.back(), "AX");
    // A set drops duplicates, so an equal size proves that no code occurs twice.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 249u);
    // Both tables must run parallel to the code list, index by index. The size is asserted first
    // because the loop indexes them by the length of codes.
    for (const auto* table : {&Locales::LocaleNames(), &Locales::LocaleCodeAlpha3()}) {
        ASSERT_EQ(table->size(), 249u);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ((*table)[i].first, codes[i]);
            EXPECT_FALSE((*table)[i].second.empty()) << codes[i];
        }
    }
    EXPECT_EQ(*Locales::Find(Locales::LocaleCodeAlpha3(), "AX"), "ALA");
    EXPECT_EQ(*Locales::Find(Locales::LocaleNames(), "TR"), "Turkey");
}

TEST(LanguageTablesTest, TheRussianNameBeginsWithALatinP) {
    const std::string& name = Languages::Lookup(Languages::LanguageNames(), LanguageType::RUSSIAN);
    // A Cyrillic letter of the same shape takes two bytes in UTF-8, so its first byte would not
    // equal 'P'. The escapes below spell out the remaining letters, which are Cyrillic.
    EXPECT_EQ(name.front(), 'P');
    EXPECT_EQ(name, "P\u0443\u0441\u0441\u043a\u0438\u0439");
    EXPECT_EQ(Languages::LanguageCodes().size(), 21u);
    // This parses the name of the enumerator, case included, and reports a miss as nullopt;
    // GetLanguageType takes a language code and falls back to English.
    EXPECT_EQ(ParseLanguageType("ZH_HANT"), LanguageType::ZH_HANT);
    EXPECT_EQ(ParseLanguageType("zh_hant"), std::nullopt);
}

TEST(DesktopLanguageTest, ChineseIsWrittenByScriptAndRegionalCodesGetTheirRegion) {
    EXPECT_EQ(LanguageServiceImplDesktop::CodeFor("zh", "TW"), "zh-Hant");
    EXPECT_EQ(LanguageServiceImplDesktop::CodeFor("zh", "HK"), "zh-Hant");
    EXPECT_EQ(LanguageServiceImplDesktop::CodeFor("zh", "CN"), "zh-Hans");
    // The system's region is replaced, not appended: Portuguese from Portugal still becomes pt-BR.
    // A language without regional variants, such as Korean, drops the region.
    EXPECT_EQ(LanguageServiceImplDesktop::CodeFor("pt", "PT"), "pt-BR");
    EXPECT_EQ(LanguageServiceImplDesktop::CodeFor("ko", "KR"), "ko");
}
