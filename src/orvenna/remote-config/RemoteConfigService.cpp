/*
 * Brings the configuration up in order (back-ends, repository, debug pages) and renders the
 * repository's contents as rich text for the debug menu. The service owns both the repository and
 * the menu object, and the menu's items keep a reference to that same repository. Choosing an item
 * therefore reads or writes the live values, not a snapshot taken at start-up. The text helpers
 * are static and hold no state, so each summary is rebuilt from the repository's tables whenever
 * it is shown.
 */
#include "orvenna/remote-config/RemoteConfigService.h"

#include "engine/scene/RunPreferences.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/base/debug-menu/DebugMenuService.h"
#include "orvenna/firebase/FirebaseRemoteConfigService.h"
#include "orvenna/game-analytics/GameAnalyticsService.h"

namespace Orvenna::RemoteConfig {

using Base::Service::ServiceLocator;
using Menus = Base::DebugMenu::DebugMenuService;

// The repository exists from construction on, so the accessors in the header can dereference it
// without a null check, even before Initialize has run.
RemoteConfigService::RemoteConfigService() : repository_(std::make_unique<ConfigRepository>()) {}
RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::Initialize() {
    // Awake calls this too, so an explicit call before or after it must do no second round of
    // work.
    if (isInitialized_) return;
    // A back-end that is not registered is skipped, and the repository is still initialized
    // without it.
    if (auto* firebase =
            ServiceLocator::Get<Firebase::RemoteConfig::FirebaseRemoteConfigService>()) {
        firebase->Initialize();
    }
    if (auto* ga = ServiceLocator::Get<GameAnalytics::GameAnalyticsRemoteConfigService>()) {
        ga->Initialize();
    }
    repository_->Initialize();
    // Has to follow the repository's own initialization, because the menu makes one item for each
    // key the repository lists at that moment.
    debugMenu_.Initialize(*repository_);
    isInitialized_ = true;
}

// Walks the default table in its order, so a key without a default gets no summary here. The
// trailing line breaks leave two blank lines between keys.
std::string RemoteConfigDebugMenu::CreateConfigs(ConfigRepository& repo) {
    std::string text;
    for (const auto& [key, defaultValue] : repo.DefaultParams()) {
        text += GetKeyRichText(key);
        text += "\n" + GetRemoteTypeAndFlagRichText(repo, key);
        text += "\n" + GetValueChangingRichText(repo, key, defaultValue);
        text += "\n\n\n";
    }
    return text;
}

std::string RemoteConfigDebugMenu::GetKeyRichText(const std::string& key) {
    return "<b>" + key + "</b>";
}

std::string RemoteConfigDebugMenu::GetRemoteTypeAndFlagRichText(const ConfigRepository& repo,
                                                                const std::string& key) {
    return "<color=gray>(" + GetRemoteTypeString(repo, key) + ", " +
           GetRemoteFlagsString(repo, key) + ")</color>";
}

std::string RemoteConfigDebugMenu::GetRemoteTypeString(const ConfigRepository& repo,
                                                       const std::string& key) {
    // Local is the answer for a key that is missing from the table. The loop does not stop at a
    // match, so the last of several equal keys would decide.
    RemoteType type = RemoteType::Local;
    for (const auto& [name, value] : repo.RemoteTypes()) {
        if (name == key) type = value;
    }
    return std::string(RemoteTypeName(type));
}

std::string RemoteConfigDebugMenu::GetRemoteFlagsString(const ConfigRepository& repo,
                                                        const std::string& key) {
    // A key without a flag reads as "useLocal".
    bool useRemote = false;
    for (const auto& [name, flag] : repo.UseRemoteFlags()) {
        if (name == key) useRemote = flag;
    }
    return useRemote ? "useRemote" : "useLocal";
}

std::string RemoteConfigDebugMenu::GetValueChangingRichText(ConfigRepository& repo,
                                                            const std::string& key,
                                                            const std::any& defaultValue) {
    // Both sides are compared as text. With default "30", current value "45" and no local entry,
    // the result is "30 -> <color=red>45</color>".
    const std::string defaultText = Firebase::RemoteConfig::ToText(defaultValue);
    const std::string current = repo.GetString(key);
    // Tested before the comparison, so an override that happens to equal the default still shows
    // in green.
    if (IsOverwrittenValue(repo, key)) {
        return defaultText + " -> <color=green>" + current + "</color>";
    }
    if (current != defaultText) return defaultText + " -> <color=red>" + current + "</color>";
    return defaultText + " -> " + current;
}

bool RemoteConfigDebugMenu::IsOverwrittenValue(const ConfigRepository& repo,
                                               const std::string& key) {
    const auto local = repo.LocalEntryKeys();
    return std::find(local.begin(), local.end(), key) != local.end();
}

std::string RemoteConfigDebugMenu::OnShowLocalEntries(ConfigRepository& repo) {
    std::string list;
    for (const std::string& key : repo.LocalEntryKeys()) {
        // The separator goes before every entry but the first, so the list stays empty exactly
        // when there are no entries, which the check below relies on.
        if (!list.empty()) list += "\n";
        list += "key: " + key + " value: " + repo.GetString(key);
    }
    if (list.empty()) list = "No Local Entries";
    const std::string store = Engine::RunPreferences().FilePath().filename().string();
    return "<b><<Local Entries (" + store + ")>></b>\n\n" + list;
}

void RemoteConfigDebugMenu::OnWriteLocalEntries(ConfigRepository& repo, const std::string& key) {
    auto* menus = ServiceLocator::Get<Menus>();
    if (!menus) return;
    // The callback keeps its own copy of the key but only a reference to the repository, which
    // must outlive the input field. The typed text is stored as a string whatever kind of value
    // the key has.
    menus->ShowInputField<std::string>(
        [&repo, key](std::string text) { repo.SetString(key, text); });
}

void RemoteConfigDebugMenu::Initialize(ConfigRepository& repo) {
    if (!Orvenna::Debug::isDebugBuild() || isInitialized_) return;
    isInitialized_ = true;
    auto* menus = ServiceLocator::Get<Menus>();
    if (!menus) return;
    using Item = Base::DebugMenu::DebugMenu::Item;
    using Items = std::vector<std::shared_ptr<Base::DebugMenu::DebugMenu::IItem>>;
    // Copied into each item that displays something, since this local is gone by the time an item
    // is chosen.
    auto show = [menus](std::string message) { menus->ShowDebugMessage(message); };

    Items remote{
        std::make_shared<Item>("Show Configs", [&repo, show] { show(CreateConfigs(repo)); })};
    // The key is captured by copy, as the loop variable does not outlive its iteration.
    for (const std::string& key : repo.Keys()) {
        remote.push_back(std::make_shared<Item>("Show " + key,
                                                [&repo, show, key] { show(repo.GetString(key)); }));
    }
    menus->AddDebugMenu(Base::DebugMenu::DebugMenu("[Package] Remote Config", std::move(remote)));

    Items local{
        std::make_shared<Item>("Show Local Configs",
                               [&repo, show] { show(OnShowLocalEntries(repo)); }),
        std::make_shared<Item>("Clear Local Configs", [&repo] { repo.RemoveLocalEntries(); })};
    // Writing goes by the same key list as the first page, so each key shown there has a matching
    // "Write" item here.
    for (const std::string& key : repo.Keys()) {
        local.push_back(std::make_shared<Item>("Write " + key,
                                               [&repo, key] { OnWriteLocalEntries(repo, key); }));
    }
    menus->AddDebugMenu(Base::DebugMenu::DebugMenu("[Package] Local Config", std::move(local)));
}

}  // namespace Orvenna::RemoteConfig
