#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvenna::RemoteConfig {

// Where a key's value may come from. Stored in the tables as its integer.
enum class RemoteType { Local = 0, Firebase = 1, GameAnalytics = 2 };
std::string_view RemoteTypeName(RemoteType type);

// The configuration's key tables, by group: "Common" (UseRemoteData), "OVCore" (the framework's
// keys) and "App" (the game's). A group's three tables keep their order.
class RemoteConfigSettings {
public:
    template <class V>
    using Table = std::vector<std::pair<std::string, V>>;
    struct Group {
        std::optional<bool> UseRemoteData;
        std::optional<Table<std::any>> DefaultParameters;
        std::optional<Table<int>> RemoteTypes;
        std::optional<Table<bool>> UseRemoteFlags;
    };

    RemoteConfigSettings() = delete;

    // The group of that name, or none.
    static const Group* FindGroup(std::string_view name);

    struct OVCore {
        struct Keys {
            static constexpr const char* MinVersionIOS = "MinVersionIOS";
            static constexpr const char* MinVersionAnd = "MinVersionAnd";
            static constexpr const char* FBAbTestId = "FBAbTestId";
            static constexpr const char* GARemoteFlag = "GARemoteFlag";
            static constexpr const char* AdInterval = "AdInterval";
            static constexpr const char* AdIntervalRV = "AdIntervalRV";
            static constexpr const char* BlockOffline = "BlockOffline";
        };
    };
    struct App {
        struct Keys {
            static constexpr const char* TestBool = "TestBool";
            static constexpr const char* TestInt = "TestInt";
            static constexpr const char* TestString = "TestString";
            static constexpr const char* StageOrder = "StageOrder";
        };
    };
};

}  // namespace Orvenna::RemoteConfig
