/*
 * Loads a language's texts into a dictionary and tells subscribers when it has been replaced. A
 * load gets raw bytes from disk or over HTTP, checks them with IsTextFile, cuts them with
 * SplitLines and turns them into entries with ParseLines. The finished dictionary is swapped in
 * first and the language announced second, because subscribers read texts from inside the
 * announcement. File names and the parser's space rule come from LanguageService, so that service
 * has to be available before a load.
 */
#include "orvenna/localize/LocalizationService.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/Runtime.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/DebugService.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocalizeSettings.h"
#include "platform/RunPlatform.h"
#include "platform/ServiceLog.h"

namespace Orvenna::Localize {

using Base::Service::ServiceLocator;

namespace {

// Held through the current Runtime's statics; an empty path means none was set, and the content
// roots are searched instead.
struct ReadOnlyData {
    std::string path;
};

bool IsRemote(const std::string& path) {
    return path.find("://") != std::string::npos;
}

// Addresses are joined by hand because std::filesystem uses the platform's own separator, a
// backslash on Windows.
std::string Join(const std::string& folder, const std::string& name) {
    if (IsRemote(folder)) return folder.ends_with('/') ? folder + name : folder + "/" + name;
    return (std::filesystem::path(folder) / name).string();
}

// The body of a GET, or nothing on an HTTP or network error.
Engine::Task<std::optional<std::string>> Fetch(std::string url, double timeoutSeconds) {
    // Carries the callback's outcome to the awaiting coroutine. A failure completes it too, with
    // nullopt, since the await would otherwise never end.
    Engine::TaskCompletionSource<std::optional<std::string>> source;
    Engine::WebRequest request = Engine::WebRequest::Get(std::move(url));
    request.timeoutSeconds = timeoutSeconds;
    request.Send([source](Engine::WebResponse response) mutable {
        if (response.IsSuccess()) {
            source.TrySetResult(std::string(response.Text()));
        } else {
            source.TrySetResult(std::nullopt);
        }
    });
    co_return co_await source.GetTask();
}

// A file that is absent or cannot be opened gives nullopt, which lets the caller try another one.
// Binary mode keeps the line ends as stored; SplitLines deals with them.
std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Engine::IOException("Cannot read the language file " + path + ".");
    return content;
}

// Turns every kind of absence into nullopt, so callers need a single test. A valid file without
// entries still counts as found and yields an empty dictionary.
std::optional<LocalizationService::Dictionary> Parse(const std::optional<std::string>& content) {
    if (!content || !LocalizationService::IsTextFile(*content)) return std::nullopt;
    return LocalizationService::ParseLines(LocalizationService::SplitLines(*content));
}

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Starting with an empty dictionary rather than a null pointer lets GetLocalizedValue work before
// the first load.
LocalizationService::LocalizationService()
    : localizedText_(std::make_shared<const Dictionary>()),
      onLanguageChanged_(std::make_unique<Engine::ReplaySubject<LanguageType>>()) {}

LocalizationService::~LocalizationService() = default;

Engine::Task<> LocalizationService::InitializeAsync() {
    co_await InitializeAsync(ServiceLocator::Get<LanguageService>()->GetLanguage());
}

Engine::Task<> LocalizationService::Initialize(LanguageType lang) {
    co_await InitializeAsync(lang);
}

Engine::Task<> LocalizationService::InitializeAsync(LanguageType lang) {
    if (Debug::isDebugBuild()) {
        co_await LoadLocalizedTextFromLMSAsync(lang);
        // Runs only after the texts are in place and announced.
        ServiceLocator::Get<DebugService>()->Initialize();
    } else {
        co_await LoadLocalizedTextAsync(lang);
    }
}

Engine::Task<> LocalizationService::LoadLocalizedTextAsync(LanguageType lang) {
    Dictionary texts = co_await LoadLangFileAsync(lang);
    // Until this swap lookups still see the old texts, and a load that throws leaves them in place
    // with nothing announced.
    localizedText_ = std::make_shared<const Dictionary>(std::move(texts));
    // Has to follow the swap: a LocalizedText redraws on this announcement and would otherwise
    // pick up the previous texts.
    onLanguageChanged_->OnNext(lang);
}

Engine::Task<> LocalizationService::LoadLocalizedTextFromLMSAsync(LanguageType lang) {
    Dictionary texts = co_await LoadLangFromLMSAsync(lang);
    localizedText_ = std::make_shared<const Dictionary>(std::move(texts));
    onLanguageChanged_->OnNext(lang);
}

std::string LocalizationService::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText_->find(key);
    return it != localizedText_->end() ? it->second : std::string(MissingTextString);
}

bool LocalizationService::IsValidText(std::string_view text) {
    return !text.empty() && text != MissingTextString;
}

Engine::Observable<LanguageType> LocalizationService::OnLanguageChanged() const {
    return onLanguageChanged_->AsObservable();
}

std::string LocalizationService::GetLangFileName(LanguageType lang) {
    return ServiceLocator::Get<LanguageService>()->GetLanguageCode(lang);
}

std::string LocalizationService::GetDefaultLangFileName() {
    return GetLangFileName(LanguageType::ENGLISH);
}

void LocalizationService::SetReadOnlyDataPath(std::string path) {
    Engine::Runtime::Current().Static<ReadOnlyData>().path = std::move(path);
}

// Without a set path the roots are tried in order and the first one holding "lang" wins. If none
// does, the first root is used anyway, so the result may name a folder that does not exist; with
// no roots at all it is the relative path "lang".
std::string LocalizationService::GetLangFileDirectoryPath() {
    std::string folder = Engine::Runtime::Current().Static<ReadOnlyData>().path;
    if (folder.empty()) {
        const auto& roots = Engine::AssetStore::Current().Roots();
        for (const auto& root : roots) {
            std::error_code error;
            if (std::filesystem::is_directory(root / "lang", error)) {
                folder = root.string();
                break;
            }
        }
        if (folder.empty() && !roots.empty()) folder = roots.front().string();
    }
    return Join(folder, "lang");
}

// Tries the wanted language, then English, then settles for no texts, so a missing file is not an
// error. Over HTTP each try has its own timeout: at 10 seconds, two unanswered requests take about
// 20.
Engine::Task<LocalizationService::Dictionary> LocalizationService::LoadLangFileAsync(
    LanguageType lang) {
    const std::string folder = GetLangFileDirectoryPath();
    const std::string filePath = Join(folder, GetLangFileName(lang));
    const std::string defaultFilePath = Join(folder, GetDefaultLangFileName());
    if (IsRemote(filePath)) {
        const double timeout = LocalizeSettings::GetLmsTimeoutSeconds();
        if (auto texts = Parse(co_await Fetch(filePath, timeout))) co_return std::move(*texts);
        if (auto texts = Parse(co_await Fetch(defaultFilePath, timeout)))
            co_return std::move(*texts);
        co_return Dictionary{};
    }
    if (auto texts = Parse(ReadFile(filePath))) co_return std::move(*texts);
    if (auto texts = Parse(ReadFile(defaultFilePath))) co_return std::move(*texts);
    co_return Dictionary{};
}

Engine::Task<LocalizationService::Dictionary> LocalizationService::LoadLangFromLMSAsync(
    LanguageType lang) {
    const int lmsID = LocalizeSettings::GetLmsId();
    Dictionary langText = co_await LoadLangFromLMSAsync(lang, PackageCommonLmsId);
    Dictionary appText = co_await LoadLangFromLMSAsync(lang, lmsID);
    // The title's entries are written over the common ones: if both projects define a key, the
    // title's text stays, and keys found in just one of them are kept.
    for (auto& [key, value] : appText) langText[key] = std::move(value);
    co_return langText;
}

std::string LocalizationService::GetLmsUrl(LanguageType lang, int lmsID) {
    const std::string host = LocalizeSettings::GetLmsHost();
    const std::string base = IsRemote(host) ? host : "https://" + host;
    return fmt::format("{}/export/{}?project_id={}", base, GetLangFileName(lang), lmsID);
}

Engine::Task<LocalizationService::Dictionary> LocalizationService::LoadLangFromLMSAsync(
    LanguageType lang, int lmsID) {
    std::optional<std::string> body;
    if (LocalizeSettings::IsReservedHost(LocalizeSettings::GetLmsHost())) {
        // The stand-in translation server: its export of every project is the shipped file.
        if (Platform::HasRunServiceLog())
            Platform::RunServiceLog().Write("lms", "Export", {GetLangFileName(lang), lmsID});
        // The project ID plays no part in this path, so the common and the title's export hold the
        // same entries here.
        const std::string folder = GetLangFileDirectoryPath();
        const std::string file = Join(folder, GetLangFileName(lang));
        body = IsRemote(file) ? co_await Fetch(file, LocalizeSettings::GetLmsTimeoutSeconds())
                              : ReadFile(file);
    } else {
        body = co_await Fetch(GetLmsUrl(lang, lmsID), LocalizeSettings::GetLmsTimeoutSeconds());
    }
    // A failed export becomes an empty dictionary, so the other project's texts still get through
    // the merge.
    if (auto texts = Parse(body)) co_return std::move(*texts);
    co_return Dictionary{};
}

LocalizationService::Dictionary LocalizationService::ParseLines(
    const std::vector<std::string>& lines) {
    Dictionary texts;
    // Starts at 1 because the first line carries no entry. A UTF-8 byte order mark would sit on
    // that line too and so never ends up in a key.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.starts_with("//")) continue;
        const std::size_t equals = line.find('=');
        // A second equals sign drops the whole line: A=B=C gives no entry.
        if (equals == std::string::npos || line.find('=', equals + 1) != std::string::npos)
            continue;
        // Strips however many quotes stand at the ends and leaves inner ones alone: "a "b" c"
        // becomes a "b" c, and a value made of quotes only becomes empty.
        std::string_view value = std::string_view(line).substr(equals + 1);
        while (value.starts_with('"')) value.remove_prefix(1);
        while (value.ends_with('"')) value.remove_suffix(1);
        texts[line.substr(0, equals)] = std::string(value);
    }
    TreatSpecialChars(texts);
    return texts;
}

// Works on finished entries, because a real line feed put in before the split would cut an entry
// in two.
void LocalizationService::TreatSpecialChars(Dictionary& texts) {
    const bool noBreak = ShouldReplaceSpaceToNBSP();
    for (auto& [key, value] : texts) {
        ReplaceAll(value, "\\n", "\n");
        if (noBreak) ReplaceAll(value, " ", "\u00a0");
    }
}

// Follows the language LanguageService reports at parse time, so a changed setting has to be in
// place before the load that should use it.
bool LocalizationService::ShouldReplaceSpaceToNBSP() {
    const LanguageType language = ServiceLocator::Get<LanguageService>()->GetLanguage();
    return language == LanguageType::JAPANESE || language == LanguageType::ZH_HANS ||
           language == LanguageType::ZH_HANT || language == LanguageType::KOREAN;
}

std::vector<std::string> LocalizationService::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF is one line end; without this skip "a\r\nb" would give an empty line between a and
        // b.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last line end still counts, but a final line end adds no empty line: "a\nb\n"
    // gives two lines.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Walks the content one UTF-8 sequence at a time: the lead byte fixes the length and the first
// bits, and each following byte adds six more. For C3 A9 that is 0x03, then (0x03 << 6) | 0x29 =
// 0xE9.
bool LocalizationService::IsTextFile(std::string_view content) {
    if (content.empty()) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    const std::size_t size = content.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead == 0) return false;
        int extra = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the content before its bytes are read.
        if (i + extra >= size) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        // Refuses a point written in more bytes than it needs, above the Unicode limit or among
        // the surrogates: E0 80 80 decodes to 0, below 0x800, and ED A0 80 to 0xD800.
        const std::uint32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace Orvenna::Localize
