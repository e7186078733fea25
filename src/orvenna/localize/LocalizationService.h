#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/ReplaySubject.h"
#include "orvenna/base/Service.h"
#include "orvenna/localize/LanguageType.h"

namespace Orvenna::Localize {

// The program's display texts by key, in the language last loaded. Texts come from the language
// files in the folder "lang" of the read-only data (release builds) or from the translation
// server's export (debug builds). Language-file format, one entry a line, UTF-8:
//   line 1                 ignored
//   empty, or "//..."      skipped (an indented "//" is no comment)
//   KEY=VALUE              exactly one "="; the key as written, the value without the double
//                          quotes at its two ends; a later key wins; "\n" in a value is a line
//                          feed; for Japanese, Chinese and Korean every space becomes U+00A0
// A file that is missing, empty or not UTF-8 text counts as absent and the English file stands
// in; without that, there are no texts. Main thread only.
class LocalizationService : public Base::Service::Service<LocalizationService> {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    static constexpr std::string_view MissingTextString = "Localized text not found";
    // The translation server's project of the framework's common texts.
    static constexpr int PackageCommonLmsId = 28;

    LocalizationService();
    ~LocalizationService() override;

    // Loads the current language (asked at the call).
    Engine::Task<> InitializeAsync();
    Engine::Task<> Initialize(LanguageType lang);
    // Debug builds download the export and add the debug pages; release builds read the file.
    Engine::Task<> InitializeAsync(LanguageType lang);
    // Each replaces every text when done, then announces `lang`.
    Engine::Task<> LoadLocalizedTextAsync(LanguageType lang);
    Engine::Task<> LoadLocalizedTextFromLMSAsync(LanguageType lang);

    // The text of `key`, else MissingTextString.
    std::string GetLocalizedValue(const std::string& key) const;
    static bool IsValidText(std::string_view text);
    // Every language loaded so far, oldest first, then each new one.
    Engine::Observable<LanguageType> OnLanguageChanged() const;

    static std::string GetLangFileName(LanguageType lang);
    static std::string GetDefaultLangFileName();
    // The read-only data folder joined with "lang". The folder is the run's
    // (SetReadOnlyDataPath), else the first content root that has a "lang" folder.
    static std::string GetLangFileDirectoryPath();
    // A folder, or an address with "://" whose files are fetched over HTTP.
    static void SetReadOnlyDataPath(std::string path);

    static Engine::Task<Dictionary> LoadLangFileAsync(LanguageType lang);
    // The common project, then this title's project over it.
    static Engine::Task<Dictionary> LoadLangFromLMSAsync(LanguageType lang);
    static Engine::Task<Dictionary> LoadLangFromLMSAsync(LanguageType lang, int lmsID);
    // The export's address: "https://HOST/export/CODE?project_id=ID".
    static std::string GetLmsUrl(LanguageType lang, int lmsID);

    static Dictionary ParseLines(const std::vector<std::string>& lines);
    static void TreatSpecialChars(Dictionary& texts);
    static bool ShouldReplaceSpaceToNBSP();

    // Lines of a text split at LF, CR LF or CR; the line ends are dropped.
    static std::vector<std::string> SplitLines(std::string_view text);
    // Usable as a language file: not empty, valid UTF-8, without NUL.
    static bool IsTextFile(std::string_view content);

private:
    std::shared_ptr<const Dictionary> localizedText_;
    std::unique_ptr<Engine::ReplaySubject<LanguageType>> onLanguageChanged_;
};

}  // namespace Orvenna::Localize
