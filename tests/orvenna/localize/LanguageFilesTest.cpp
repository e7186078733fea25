/*
 * Checks the shipped language files against the texts and fonts the application uses. Keys are
 * gathered from the JSON templates under assets and from quoted literals under src; each language
 * file has to hold a non-empty text for each of them, and the same keys as the English file. A
 * second test asks the font library for glyphs missing from the texts, language names and country
 * names. Both find the files through the build folder's assets path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ui/text/FontLibrary.h"
#include "orvenna/localize/Languages.h"
#include "orvenna/localize/Locales.h"
#include "orvenna/localize/LocalizationService.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::Localize;
using Dictionary = LocalizationService::Dictionary;

namespace {

const std::vector<std::string> kLanguages{"en", "ja", "zh-Hans", "zh-Hant", "ko"};

std::filesystem::path Checkout() {
    // canonical resolves symbolic links, so when the build folder's assets is a link, this is the
    // parent of the real folder, where src is expected too. It throws if the path does not exist.
    return std::filesystem::canonical(Testing::LocalizeRun::BuildFolder() / "assets").parent_path();
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every key a LocalizedText of a template asks for, with the file that asks.
void TemplateKeys(const nlohmann::json& node, const std::string& file,
                  std::map<std::string, std::string>& keys) {
    if (node.is_object()) {
        // emplace keeps the first file found for a key, which is enough to name a place in a
        // failure.
        if (node.value("type", "") == "Orvenna::Localize::LocalizedText" && node.contains("key"))
            keys.emplace(node["key"].get<std::string>(), file);
        for (const auto& [name, child] : node.items()) TemplateKeys(child, file, keys);
    } else if (node.is_array()) {
        for (const auto& child : node) TemplateKeys(child, file, keys);
    }
}

// Every key the code and the templates use, each with a place that uses it.
std::map<std::string, std::string> UsedKeys() {
    std::map<std::string, std::string> keys;
    const std::filesystem::path root = Checkout();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "assets")) {
        if (entry.path().extension() != ".json") continue;
        // With exceptions off, a file that does not parse gives a discarded value, which is
        // neither object nor array, so TemplateKeys passes over it.
        const auto json = nlohmann::json::parse(Read(entry.path()), nullptr, false);
        TemplateKeys(json, entry.path().lexically_relative(root).string(), keys);
    }
    // Matches a key only between double quotes, as in "APP-OK"; a key put together at run time is
    // not found.
    const std::regex literal(R"re("(APP-[A-Z0-9_-]+)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        const std::string text = Read(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            keys.emplace((*it)[1].str(), entry.path().lexically_relative(root).string());
    }
    return keys;
}

class LanguageFilesTest : public ::testing::Test {
protected:
    Dictionary Load(const std::string& code) {
        // ParseLines picks plain or no-break spaces by the current language, so it is set before
        // parsing; the glyph test then sees the characters a reader would get.
        run.device.language = code;
        const std::string content = Read(Checkout() / "assets" / "lang" / code);
        EXPECT_TRUE(LocalizationService::IsTextFile(content)) << code;
        return LocalizationService::ParseLines(LocalizationService::SplitLines(content));
    }

    Testing::TemporaryFolder folder;
    Testing::LocalizeRun run{folder.Path() / "data"};
};

}  // namespace

TEST_F(LanguageFilesTest, EveryUsedKeyHasATextInEveryLanguage) {
    const auto used = UsedKeys();
    // Without this floor, a scan that looked in the wrong place would find no keys and the loops
    // below would pass with nothing checked.
    ASSERT_GT(used.size(), 30u);  // the scan found the dialogs' keys
    const Dictionary english = Load("en");
    for (const std::string& code : kLanguages) {
        const Dictionary texts = Load(code);
        for (const auto& [key, where] : used) {
            auto it = texts.find(key);
            EXPECT_TRUE(it != texts.end() && !it->second.empty())
                << code << " lacks " << key << " (used in " << where << ")";
        }
        // Checked in both directions, so the key sets have to be equal and a leftover translation
        // fails as well as a missing one.
        for (const auto& [key, text] : english)
            EXPECT_TRUE(texts.contains(key)) << code << " lacks " << key << ", which en has";
        for (const auto& [key, text] : texts)
            EXPECT_TRUE(english.contains(key)) << code << " has " << key << ", which en lacks";
    }
}

TEST_F(LanguageFilesTest, EveryCharacterShownHasAGlyph) {
    auto& fonts = Engine::FontLibrary::Shared();
    auto expectGlyphs = [&](const std::string& text, const std::string& language,
                            const std::string& what) {
        // Regular and bold are looked up separately, as a glyph can be in one and not in the
        // other.
        for (bool bold : {false, true}) {
            const std::u32string missing = fonts.MissingGlyphs(text, language, bold);
            std::string codes;
            for (char32_t c : missing) codes += fmt::format(" U+{:04X}", static_cast<unsigned>(c));
            EXPECT_TRUE(missing.empty()) << what << " in " << language << ":" << codes;
        }
    };
    for (const std::string& code : kLanguages) {
        for (const auto& [key, text] : Load(code)) expectGlyphs(text, code, key);
        // The language picker shows every own name in the reader's language.
        for (const auto& [type, name] : Languages::LanguageNames())
            if (static_cast<int>(type) < 5) expectGlyphs(name, code, name);
        for (const auto& [country, name] : Locales::LocaleNames()) expectGlyphs(name, code, name);
    }
}
