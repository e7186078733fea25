/*
 * Holds the built-in key tables of the configuration and finds them by group name. They are built
 * together at the first lookup and never change afterwards. Each group is written as rows, one per
 * key, which are then split into the three parallel tables that readers use.
 */
#include "orvenna/remote-config/RemoteConfigSettings.h"

#include <map>

namespace Orvenna::RemoteConfig {

std::string_view RemoteTypeName(RemoteType type) {
    switch (type) {
        case RemoteType::Firebase: return "Firebase";
        case RemoteType::GameAnalytics: return "GameAnalytics";
        case RemoteType::Local: return "Local";
    }
    // Reached only by a value outside the three enumerators, as can come from casting a stored
    // integer back to the enum.
    return "Local";
}

namespace {
using Group = RemoteConfigSettings::Group;

// One line of the source table. Keeping a key's three settings together ensures that the split
// tables hold the same keys in the same order.
struct Row {
    const char* key;
    const char* defaultValue;
    RemoteType type;
    bool useRemote;
};

Group MakeGroup(std::initializer_list<Row> rows) {
    Group group;
    // The tables are created before the loop, so even a group without rows has empty tables rather
    // than absent ones. UseRemoteData stays unset.
    group.DefaultParameters.emplace();
    group.RemoteTypes.emplace();
    group.UseRemoteFlags.emplace();
    for (const Row& row : rows) {
        // The text is wrapped as a std::string, so a reader must any_cast to that type and not to
        // const char*. The AdInterval row yields "30" here, 2 in the types and true in the flags.
        group.DefaultParameters->emplace_back(row.key, std::any(std::string(row.defaultValue)));
        group.RemoteTypes->emplace_back(row.key, static_cast<int>(row.type));
        group.UseRemoteFlags->emplace_back(row.key, row.useRemote);
    }
    return group;
}

const std::map<std::string, Group, std::less<>>& Groups() {
    using K = RemoteConfigSettings;
    // Initialized once, on first use, and constant from then on, so pointers to its groups stay
    // valid for the rest of the run.
    static const std::map<std::string, Group, std::less<>> groups = [] {
        std::map<std::string, Group, std::less<>> all;
        Group common;
        common.UseRemoteData = true;
        all.emplace("Common", std::move(common));
        all.emplace("OVCore",
                    MakeGroup({
                        {K::OVCore::Keys::MinVersionIOS, "0", RemoteType::Firebase, true},
                        {K::OVCore::Keys::MinVersionAnd, "0", RemoteType::Firebase, true},
                        {K::OVCore::Keys::FBAbTestId, "0", RemoteType::Firebase, true},
                        {K::OVCore::Keys::GARemoteFlag, "false", RemoteType::GameAnalytics, true},
                        {K::OVCore::Keys::AdInterval, "30", RemoteType::GameAnalytics, true},
                        {K::OVCore::Keys::AdIntervalRV, "30", RemoteType::GameAnalytics, false},
                        {K::OVCore::Keys::BlockOffline, "true", RemoteType::GameAnalytics, false},
                    }));
        all.emplace("App",
                    MakeGroup({
                        {K::App::Keys::TestBool, "false", RemoteType::Local, false},
                        {K::App::Keys::TestInt, "0", RemoteType::Local, false},
                        {K::App::Keys::TestString, "Local Value", RemoteType::Local, false},
                        {K::App::Keys::StageOrder, "[1,2,3,4,5,6,7,8]", RemoteType::Local, false},
                    }));
        return all;
    }();
    return groups;
}
}  // namespace

// The map's transparent comparison accepts the string_view directly, without building a string.
// Names must match exactly, including case.
const Group* RemoteConfigSettings::FindGroup(std::string_view name) {
    const auto& groups = Groups();
    const auto it = groups.find(name);
    return it == groups.end() ? nullptr : &it->second;
}

}  // namespace Orvenna::RemoteConfig
