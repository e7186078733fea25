/*
 * Maps a name to a function that supplies an address table, and looks assets up in such a table.
 */
#include "orvenna/game-framework/AddressTableRegistry.h"

namespace Orvenna::GameFramework {
namespace {

// Built on first use, so a registration from another file's static initialiser finds the map ready
// whatever the initialisation order.
std::map<std::string, std::function<const AddressTableRegistry::Table&()>>& Tables() {
    static std::map<std::string, std::function<const AddressTableRegistry::Table&()>> tables;
    return tables;
}

}  // namespace

bool AddressTableRegistry::Register(const std::string& name, std::function<const Table&()> table) {
    Tables()[name] = std::move(table);
    return true;
}

const AddressTableRegistry::Table* AddressTableRegistry::Find(const std::string& name) {
    auto found = Tables().find(name);
    // Calling an empty std::function would throw, so one counts as not registered.
    if (found == Tables().end() || !found->second) return nullptr;
    // The pointer is valid as long as the table that the function refers to.
    return &found->second();
}

// The map is keyed by address, so a search by name walks the entries.
std::string AddressTableRegistry::FindAddressByName(const Table& table, const std::string& name) {
    for (const auto& [address, assetName] : table) {
        if (assetName == name) return address;
    }
    return {};
}

}  // namespace Orvenna::GameFramework
