#pragma once

#include <memory>
#include <string>

#include "orvenna/base/Service.h"
#include "orvenna/remote-config/ConfigRepository.h"

namespace Orvenna::RemoteConfig {

// The two debug pages over the repository: where each value comes from and the overrides.
class RemoteConfigDebugMenu {
public:
    // Debug builds only, once.
    void Initialize(ConfigRepository& repo);
    bool IsInitialized() const { return isInitialized_; }

    static std::string CreateConfigs(ConfigRepository& repo);
    static std::string OnShowLocalEntries(ConfigRepository& repo);
    static void OnWriteLocalEntries(ConfigRepository& repo, const std::string& key);
    static void OnClearLocalEntries(ConfigRepository& repo) { repo.RemoveLocalEntries(); }

    // The pieces of one key's summary: its name in bold; its source and use-remote flag in grey,
    // "(GameAnalytics, useRemote)"; "default -> current", green for a local override, red for a
    // current value that differs from the default.
    static std::string GetKeyRichText(const std::string& key);
    static std::string GetRemoteTypeAndFlagRichText(const ConfigRepository& repo,
                                                    const std::string& key);
    static std::string GetRemoteTypeString(const ConfigRepository& repo, const std::string& key);
    static std::string GetRemoteFlagsString(const ConfigRepository& repo, const std::string& key);
    static std::string GetValueChangingRichText(ConfigRepository& repo, const std::string& key,
                                                const std::any& defaultValue);
    static bool IsOverwrittenValue(const ConfigRepository& repo, const std::string& key);

private:
    bool isInitialized_ = false;
};

// The one facade through which every configuration value is read, by key.
class RemoteConfigService : public Base::Service::SceneObjectService<RemoteConfigService> {
public:
    RemoteConfigService();
    ~RemoteConfigService() override;

    // Once: both back-ends, the tables, the debug pages.
    void Initialize();
    bool GetBool(const std::string& key) { return repository_->GetBool(key); }
    int GetInt(const std::string& key) { return repository_->GetInt(key); }
    std::string GetString(const std::string& key) { return repository_->GetString(key); }
    void SetBool(const std::string& key, bool value) { repository_->SetBool(key, value); }
    void SetInt(const std::string& key, int value) { repository_->SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) {
        repository_->SetString(key, value);
    }
    void RemoveLocalEntry(const std::string& key) { repository_->RemoveLocalEntry(key); }
    void RemoveLocalEntries() { repository_->RemoveLocalEntries(); }
    bool UseRemoteData() const { return repository_->UseRemoteData; }
    void SetUseRemoteData(bool value) { repository_->UseRemoteData = value; }
    ConfigRepository& Repository() { return *repository_; }

protected:
    void Awake() override { Initialize(); }

private:
    std::unique_ptr<ConfigRepository> repository_;
    RemoteConfigDebugMenu debugMenu_;
    bool isInitialized_ = false;
};

}  // namespace Orvenna::RemoteConfig
