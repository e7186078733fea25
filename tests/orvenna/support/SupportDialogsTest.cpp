/*
 * Drives the support dialogs from an opened `SupportDialog` to the mail address handed to the
 * platform, once per language. A tap opens the category list, choosing a row closes it and enables
 * sending, and the send button leads through a confirm dialog to an entry in `run.opened`. The
 * dialogs are looked up again after time has run, since they open and close over frames. The
 * fixture's `run` lives through the whole test, so the opened addresses are cleared between
 * languages.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "orvenna/support/view/SupportDialogs.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using namespace Orvenna::Support;
using namespace Orvenna::Support::View;

namespace {

class SupportDialogsTest : public Testing::LocalizedDialogFixture {
protected:
    // Reads the rows in child order and skips inactive ones. A child without a `SelectListCell`
    // contributes its object name, which is how "Header" and "Footer" get into the expected lists
    // beside the cell texts.
    std::vector<std::string> RowNames(SelectListDialog& list) {
        std::vector<std::string> names;
        for (const auto& child : Testing::Find(list.Owner(), "Body")->Children()) {
            if (!child->ActiveSelf()) continue;
            auto* cell = child->GetComponent<SelectListCell>();
            names.push_back(cell ? cell->Text()->GetText() : child->Name());
        }
        return names;
    }
    void Check(Orvenna::View::UI::Dialog& dialog, const std::string& name,
               const std::string& language) {
        std::printf("shot %s\n", Shot(name + "-" + language).c_str());
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // texts that were cut.
        EXPECT_EQ(ClippedTexts(dialog.Owner(), *dialog.Body()), std::vector<std::string>{});
    }
};

}  // namespace

TEST_F(SupportDialogsTest, AChosenCategoryEnablesSendAndConfirmingHandsOverTheMail) {
    // Korean expects the English names: the categories have no Korean ones and fall back.
    for (const auto& [language, names] :
         {std::pair{"en", std::vector<std::string>{"Header", "Purchase", "Request", "Bug Report",
                                                   "Other", "Footer"}},
          {"ko", {"Header", "Purchase", "Request", "Bug Report", "Other", "Footer"}},
          {"ja",
           {"Header", "課金について", "意見・要望について", "不具合について", "その他",
            "Footer"}}}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        Engine::Handle<SupportDialog> support = Load<SupportDialog>();
        ASSERT_TRUE(support);
        support->Show();
        RunFor(1);
        auto* send =
            Testing::Find(support->Owner(), "Body/SendButton")->GetComponent<Engine::Button>();
        EXPECT_FALSE(send->IsInteractable());
        Check(*support, "SupportDialog", language);

        Tap(*support, "Body/ListButton");
        RunFor(1);
        SelectListDialog* list = Open<SelectListDialog>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(RowNames(*list), names);
        Check(*list, "SelectListDialog", language);
        // Cells are counted without the header, so cell 2 is `names[3]`, the text the button's
        // label must show afterwards.
        TapAt(Testing::CenterOf(list->Cells()[2]->Owner()));  // the bug report
        RunFor(1);
        EXPECT_EQ(Open<SelectListDialog>(), nullptr);
        EXPECT_TRUE(send->IsInteractable());
        EXPECT_EQ(Testing::Find(support->Owner(), "Body/ListButton/Label")
                      ->GetComponent<Engine::Text>()
                      ->GetText(),
                  names[3]);

        for (int mail = 1; mail <= 2; ++mail) {
            // The same key is added before both mails, so the second value has to replace the
            // first in the footer.
            support->Footer.Add("Try", std::to_string(mail));
            Tap(*support, "Body/SendButton");
            RunFor(1);
            MailConfirmDialog* confirm = Open<MailConfirmDialog>();
            ASSERT_NE(confirm, nullptr);
            if (mail == 1) Check(*confirm, "MailConfirmDialog", language);
            Tap(*confirm, "Body/Buttons/ConfirmButton");
            RunFor(1);
            EXPECT_EQ(Open<MailConfirmDialog>(), nullptr);
            ASSERT_EQ(run.opened.size(), static_cast<std::size_t>(mail));
            // The escaped form of "Try: 1" and its line break. The closing `%0A` keeps 1 from
            // matching a longer number such as 10.
            EXPECT_NE(run.opened.back().find("Try%3A%20" + std::to_string(mail) + "%0A"),
                      std::string::npos);
            // For the second mail this looks for "Try: 1", which would remain if the footer had
            // kept the old pair.
            EXPECT_EQ(run.opened.back().find("Try%3A%20" + std::to_string(mail - 1) + "%0A"),
                      std::string::npos);
        }
        EXPECT_NE(Open<SupportDialog>(), nullptr);  // still open
        support->Close();
        RunFor(1);
        // The size check above counts from one again in the next language.
        run.opened.clear();
    }
    EXPECT_EQ(run.Rig().Errors(), std::vector<std::string>{});
}
