#include "app/data/Constants.h"

#include "orvenna/game-framework/AddressTableRegistry.h"

namespace App::Data {
namespace {

// The framework's debug pages find the dialogs' addresses in this table.
const bool registered = Orvenna::GameFramework::AddressTableRegistry::Register(
    Orvenna::GameFramework::AddressTableRegistry::kAppAddressTable,
    []() -> const std::map<std::string, std::string>& { return Constants::AAS::AddressToName(); });

}  // namespace
}  // namespace App::Data
