#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/assets/Template.h"
#include "engine/core/Color.h"
#include "engine/scene/Fields.h"

namespace Orvenna::View::UI {

// The dialogs a title has: the template of each dialog class by its short class name, and the
// settings of the dialog handler. Read from JSON:
//   {"settings": {"sortingOrder": 9999, "backgroundColor": "#00000064"},
//    "dialogs": [{"dialogName": "MessageDialog", "Asset": "Dialog/MessageDialog"}]}
// A name listed twice is an error naming the file and the entry.
class DefaultDialogMaster : public Engine::FieldList {
public:
    class DialogSettings : public Engine::FieldList {
    public:
        int SortingLayerID() const { return sortingLayerID; }
        // The order just below the lowest band of dialogs.
        int SortingOrder() const { return sortingOrder; }
        int BackKeyPriority() const { return backKeyPriority; }
        Engine::Color BackgroundColor() const { return backgroundColor; }
        // Seconds, for the fade in and the fade out.
        float BackgroundFadeDuration() const { return backgroundFadeDuration; }
        void DescribeFields(Engine::FieldVisitor& fields) override;

        int sortingLayerID = 0;
        int sortingOrder = 9999;
        int backKeyPriority = 0;
        Engine::Color backgroundColor{0, 0, 0, 100.0f / 255.0f};
        float backgroundFadeDuration = 0.4f;
    };

    class DialogReference : public Engine::FieldList {
    public:
        const std::string& DialogName() const { return dialogName; }
        const Engine::AssetReference<Engine::Template>& AssetRef() const { return Asset; }
        void DescribeFields(Engine::FieldVisitor& fields) override;

        std::string dialogName;
        Engine::AssetReference<Engine::Template> Asset;
    };

    const DialogSettings& Settings() const { return settings; }
    const std::map<std::string, const DialogReference*, std::less<>>& Dialogs() const {
        return dialogsByName_;
    }
    void DescribeFields(Engine::FieldVisitor& fields) override;
    // Builds Dialogs() from the list; throws LoadException (naming `fileName`) for a repeated name.
    void OnAfterDeserialize(std::string_view fileName);

    DialogSettings settings;
    std::vector<DialogReference> dialogs;

private:
    std::map<std::string, const DialogReference*, std::less<>> dialogsByName_;
};

}  // namespace Orvenna::View::UI
