#pragma once

#include <functional>
#include <map>
#include <string>

namespace Orvenna::GameFramework {

// Tables from asset address to short asset name that the title makes known to the framework by a
// fixed name, so that the framework finds them without depending on the title. The title
// registers its table at static initialisation under kAppAddressTable.
class AddressTableRegistry {
public:
    using Table = std::map<std::string, std::string>;
    // The title's table of every registered asset.
    static constexpr const char* kAppAddressTable = "App.Data.Constants.AAS.AddressToName";

    AddressTableRegistry() = delete;

    // `table` is called at each Find, not at registration. A second registration of a name
    // replaces the first. Returns true, for static initialisers.
    static bool Register(const std::string& name, std::function<const Table&()> table);
    // Null when nothing is registered under the name.
    static const Table* Find(const std::string& name);
    // The address whose name is `name`, the first in the table's order; empty when none.
    static std::string FindAddressByName(const Table& table, const std::string& name);
};

}  // namespace Orvenna::GameFramework
