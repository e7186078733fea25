/*
 * Turns a JSON asset into the table of dialogs: the registered loader reads the fields under the
 * names given in DescribeFields, then OnAfterDeserialize indexes the list by dialog name. The
 * index holds pointers into that list, so it comes last, once the list is full.
 */
#include "orvenna/view/ui/DefaultDialogMaster.h"

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/core/Exception.h"

namespace Orvenna::View::UI {

void DefaultDialogMaster::DialogSettings::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("sortingLayerID", sortingLayerID);
    fields.Field("sortingOrder", sortingOrder);
    fields.Field("backKeyPriority", backKeyPriority);
    fields.Field("backgroundColor", backgroundColor);
    fields.Field("backgroundFadeDuration", backgroundFadeDuration);
}

void DefaultDialogMaster::DialogReference::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("dialogName", dialogName);
    fields.Field("Asset", Asset);
}

void DefaultDialogMaster::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("settings", settings);
    fields.Field("dialogs", dialogs);
}

void DefaultDialogMaster::OnAfterDeserialize(std::string_view fileName) {
    dialogsByName_.clear();
    // The list must not grow or be reassigned after this without a new call, as the pointers taken
    // here would dangle.
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        const DialogReference& entry = dialogs[i];
        // A repeat leaves the first entry in the map: for the names A, B, A the throw comes at i =
        // 2.
        if (!dialogsByName_.emplace(entry.dialogName, &entry).second) {
            throw Engine::LoadException(fmt::format(
                "{}: dialogs/{}/dialogName: '{}' is listed twice", fileName, i, entry.dialogName));
        }
    }
}

namespace {
std::shared_ptr<DefaultDialogMaster> LoadMaster(const Engine::AssetFile& file) {
    auto master = std::make_shared<DefaultDialogMaster>();
    Engine::ReadJsonFields(file.ReadAll(), *master, file.name);
    master->OnAfterDeserialize(file.name);
    return master;
}
}  // namespace

}  // namespace Orvenna::View::UI

ENGINE_REGISTER_ASSET_LOADER(Orvenna::View::UI::DefaultDialogMaster, Orvenna::View::UI::LoadMaster,
                             ".json");
