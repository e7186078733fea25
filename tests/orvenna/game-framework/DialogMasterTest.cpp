/*
 * Loads each dialog named in the dialog master directly through the loader, in five languages, and
 * shows it for a second. Clipped texts are collected per dialog, while failures in tasks that
 * nobody awaits are gathered over the whole run and checked at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/async/Tasks.h"
#include "orvenna/view/ui/Dialog.h"
#include "orvenna/view/ui/DialogService.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using ::testing::IsEmpty;

namespace {

class DialogMasterTest : public Testing::LocalizedDialogFixture {
protected:
    static std::vector<std::string> MasterDialogNames() {
        const auto master = nlohmann::json::parse(Testing::TemporaryFolder::ReadFile(
            Testing::LocalizeRun::BuildFolder() / "assets/Dialog/DialogMaster.json"));
        std::vector<std::string> names;
        for (const auto& entry : master.at("dialogs")) names.push_back(entry.at("dialogName"));
        return names;
    }
};

// Each dialog of the master, in each language: it loads, shows without an error, and no text
// of it is clipped.
TEST_F(DialogMasterTest, EveryDialogLoadsAndShowsInEveryLanguage) {
    const auto names = MasterDialogNames();
    // Guards against an empty or cut-down master, with which the loops would pass without testing
    // much.
    ASSERT_GE(names.size(), 3u);
    std::vector<std::string> failures;
    const int unobserved = Engine::Tasks::UnobservedException().Subscribe(
        [&](std::exception_ptr) { failures.push_back("an unobserved failure"); });
    for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant", "ko"}) {
        UseLanguage(language);
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(language) + " " + name);
            auto load = Testing::Dialogs().DialogLoader().LoadDialogAsync(name, nullptr, {});
            Await(load);
            ASSERT_TRUE(load.IsCompletedSuccessfully());
            Engine::Handle<Orvenna::View::UI::DialogBase> dialog = load.Result();
            ASSERT_TRUE(dialog);
            dialog->Show();
            RunFor(1);
            // Checked again because the handle could have become empty if the dialog was destroyed
            // while it was showing.
            ASSERT_TRUE(dialog);
            // The cast gives null for a dialog of another kind, and the text check is then
            // skipped.
            if (auto* shown = dialog.As<Orvenna::View::UI::Dialog>().Get()) {
                auto clipped = ClippedTexts(shown->Owner(), *shown->Body());
                // Rows of a scrolled list lie outside the body by design.
                std::erase_if(clipped, [](const std::string& line) {
                    // Both conditions are needed: a text in a scrolled list that is clipped in any
                    // other way still fails.
                    return line.find("/Viewport/") != std::string::npos &&
                           line.ends_with("outside the body");
                });
                EXPECT_THAT(clipped, IsEmpty());
            }
            Testing::Dialogs().DialogLoader().DestroyDialog(*dialog);
            // Lets the removal take effect before the next dialog is loaded.
            RunFor(0.5);
        }
    }
    Engine::Tasks::UnobservedException().Unsubscribe(unobserved);
    EXPECT_THAT(failures, IsEmpty());
}

}  // namespace
