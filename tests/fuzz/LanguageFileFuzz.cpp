// The language files. The first byte picks the device's language (English, or Japanese with its
// no-break spaces) and which file the rest becomes: the Japanese file, read with the English file
// standing in, or the English file itself with nothing to stand in. A file that is not text gives
// the stand-in's texts (or none); text gives an entry for the last KEY=VALUE line of each key and
// nothing else, with no ordinary space in Japanese.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/support/FuzzCheck.h"
#include "orvenna/localize/LocalizationService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/LocalizeRun.h"

using Orvenna::Localize::LanguageType;
using Orvenna::Localize::LocalizationService;

namespace {

const std::string kEnglish = "English\nhello=Hello there\n// a note\nbye=\"Bye\"\n";
const LocalizationService::Dictionary kEnglishTexts = {{"hello", "Hello there"}, {"bye", "Bye"}};

struct Run {
    Testing::TemporaryFolder data;
    Testing::TemporaryFolder content;
    Testing::LocalizeRun run{data.Path()};
};
Run* run = nullptr;

LocalizationService::Dictionary Load(LanguageType language) {
    auto task = LocalizationService::LoadLangFileAsync(language);
    FUZZ_CHECK(run->run.Wait(task, 2), "reading a language file takes no frames");
    FUZZ_CHECK(task.IsCompletedSuccessfully(), "reading a language file fails");
    return task.Result();
}

bool HasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// The last line of each key, by a plain reading of the format: lines after the first, split at
// LF, CR LF or CR, neither empty nor a comment, with exactly one '='.
std::map<std::string, std::string> Entries(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i < text.size() || !line.empty()) lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    std::map<std::string, std::string> entries;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty() || l.rfind("//", 0) == 0) continue;
        const auto equals = l.find('=');
        if (equals == std::string::npos || l.find('=', equals + 1) != std::string::npos) continue;
        entries[l.substr(0, equals)] = l.substr(equals + 1);
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    run = new Run;
    LocalizationService::SetReadOnlyDataPath(run->content.Path().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool japanese = data[0] & 1;
    const bool englishItself = data[0] & 2;
    const std::string file(Fuzz::Text(data + 1, size - 1));
    run->run.device.language = japanese ? "ja" : "en";
    run->content.Write("lang/en", englishItself ? file : kEnglish);
    run->content.Write("lang/ja", file);

    const auto texts = Load(englishItself ? LanguageType::ENGLISH : LanguageType::JAPANESE);
    const bool text = LocalizationService::IsTextFile(file);
    if (file.empty() || HasNul(file)) FUZZ_CHECK(!text, "empty files and NUL are not text");
    if (!text) {
        if (englishItself) {
            FUZZ_CHECK(texts.empty(), "without a stand-in there are no texts");
        } else if (!japanese) {
            FUZZ_CHECK(texts == kEnglishTexts, "the English file stands in");
        } else {
            FUZZ_CHECK(texts.size() == kEnglishTexts.size(), "the English file stands in");
        }
        return 0;
    }

    const auto entries = Entries(file);
    FUZZ_CHECK(texts.size() == entries.size(), "{} texts from {} entries", texts.size(),
               entries.size());
    for (const auto& [key, raw] : entries) {
        auto it = texts.find(key);
        FUZZ_CHECK(it != texts.end(), "the entry \"{}\" is missing", key);
        const std::string& value = it->second;
        if (japanese) FUZZ_CHECK(value.find(' ') == std::string::npos, "a space in Japanese");
        // A plain value (no quote, escape or space) is the text as written.
        if (raw.find_first_of("\"\\ ") == std::string::npos)
            FUZZ_CHECK(value == raw, "\"{}\" reads as \"{}\"", raw, value);
        FUZZ_CHECK(value.find('\r') == std::string::npos, "a line end inside a text");
    }
    return 0;
}
