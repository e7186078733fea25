/*
 * Loads the share dialog from its template and checks which buttons it offers, what a click hands
 * to the system share sheet, and how a picture is fitted. The fixture replaces the native
 * service's implementation with SheetRecorder, which appends every request to the vector called
 * shared. Tests set the message and the buttons, show the dialog, emit clicks and let time pass
 * before they read that vector.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutRect.h"
#include "orvenna/base/NativeService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/presets/ShareDialog.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/view/ui/MessageDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::ShareButtonGroup;
using Orvenna::GameFramework::ShareDialog;
using Orvenna::GameFramework::ShareMessage;
using ShareType = Orvenna::GameFramework::ShareDialogConstants::ShareType;
using ::testing::IsEmpty;

namespace {

// Records what reaches the system share sheet.
struct SheetRecorder final : Orvenna::Native::NativeServiceImpl {
    struct Shared {
        std::optional<std::string> text, url, imagePath;
    };
    // Stores the address of the caller's vector, because the recorder itself is moved into the
    // NativeService and the test needs the records afterwards.
    explicit SheetRecorder(std::vector<Shared>& s) : shared(&s) {}
    // The values are kept as optionals, so an absent text and an empty text remain different in
    // the record.
    void ShowShareIntent(const std::optional<std::string>& text,
                         const std::optional<std::string>& url,
                         const std::optional<std::string>& imagePath) override {
        shared->push_back({text, url, imagePath});
    }
    std::vector<Shared>* shared;
};

class ShareDialogTest : public Testing::LocalizedDialogFixture {
protected:
    // Members are constructed before this body runs, so the vector declared at the end of the
    // class already exists when its address is taken.
    ShareDialogTest() {
        ServiceLocator::Get<Orvenna::Native::NativeService>()->SetImpl(
            std::make_unique<SheetRecorder>(shared));
        UseLanguage("en");
    }
    // Writes an opaque grey picture: every fourth value, the alpha, is 255 and the others are 90.
    // The name comes from the size, as in "200x100.png", so asking for the same size again
    // rewrites the same file and returns the same path.
    std::string Picture(int width, int height) {
        Engine::Image image(width, height);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = (i % 4 == 3) ? 255 : 90;
        const auto path =
            folder.Path() / (std::to_string(width) + "x" + std::to_string(height) + ".png");
        image.SavePng(path.string());
        return path.string();
    }
    // Gives an empty size when there is no view or no picture in it. The cast is to a reference,
    // so it throws if the transform is not a LayoutRect.
    glm::vec2 ThumbnailSize(ShareDialog& dialog) {
        auto* view = dialog.GetThumbnailView();
        if (!view || !view->Thumbnail()) return {};
        return dynamic_cast<Engine::LayoutRect&>(view->Thumbnail()->GetTransform()).SizeDelta();
    }

    std::vector<SheetRecorder::Shared> shared;
};

TEST_F(ShareDialogTest, OnlyTheSystemSheetShares) {
    auto dialog = Load<ShareDialog>();
    ASSERT_TRUE(dialog);
    dialog->SetTitle("Share your lap");
    dialog->SetShareMessage(
        ShareMessage("Best lap 0:41.2", Picture(200, 100), "rovlet", "https://rovlet.example/lap"));
    // Twitter is listed twice on purpose: the group keeps the first of equal types and their
    // order, which leaves two buttons. Other appears as the Android button.
    dialog->SetShareButtons({ShareType::Twitter, ShareType::Other, ShareType::Twitter});
    dialog->Show();
    RunFor(1);

    const auto& buttons = dialog->GetShareButtonGroup()->ShareButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].buttonType, ShareButtonGroup::ButtonType::Twitter);
    EXPECT_EQ(buttons[1].buttonType, ShareButtonGroup::ButtonType::Android);
    EXPECT_THAT(ClippedTexts(dialog->Owner(), *dialog->Body()), IsEmpty());
    std::printf("shot %s\n", Shot("ShareDialog").c_str());

    buttons[0].button->OnClick().Emit();
    RunFor(1);
    EXPECT_THAT(shared, IsEmpty()) << "a social network's button shares nothing";

    buttons[1].button->OnClick().Emit();
    RunFor(1);
    ASSERT_EQ(shared.size(), 1u);
    // The hash tag is added to the text after a space and a # sign: "Best lap 0:41.2" and "rovlet"
    // give "Best lap 0:41.2 #rovlet".
    EXPECT_EQ(shared[0].text, "Best lap 0:41.2 #rovlet");
    EXPECT_EQ(shared[0].url, "https://rovlet.example/lap");
    EXPECT_EQ(shared[0].imagePath, Picture(200, 100));
    EXPECT_EQ(Open<ShareDialog>(), dialog.Get()) << "the dialog stays open";

    // Only the message changes; the buttons fetched above stay in use, so this call must not
    // rebuild them.
    dialog->SetShareMessage(ShareMessage("", "", "", ""));
    buttons[1].button->OnClick().Emit();
    RunFor(1);
    ASSERT_EQ(shared.size(), 2u);
    // An empty optional does not compare equal to "", so this also requires that a text was
    // passed.
    EXPECT_EQ(shared[1].text, "") << "no tag for an empty hash tag";
}

// A share that does not go through the system sheet reports no share type, so the title's table
// answers it under None, in the current language.
TEST_F(ShareDialogTest, ATitlesResultMessageFollowsAShareThatDidNotGoThrough) {
    using Orvenna::GameFramework::ShareDialogConstants;
    using Orvenna::Localize::LanguageType;
    // A reference to the table that the dialog itself reads, not a copy. What is written here
    // lasts beyond this test unless it is cleared.
    auto& table = ShareDialogConstants::ShareResultMessages();
    const LanguageType language =
        ServiceLocator::Get<Orvenna::Localize::LanguageService>()->GetLanguage();
    // Keeps the two entries below apart. If the current language were Japanese, both would match.
    ASSERT_NE(language, LanguageType::JAPANESE);
    // The Japanese entry stands first, so a lookup that ignored the language would find the wrong
    // title.
    table = {{{ShareType::None}, LanguageType::JAPANESE, "未共有", "共有できませんでした。"},
             {{ShareType::None}, language, "Not shared", "Use the share sheet instead."}};
    auto dialog = Load<ShareDialog>();
    ASSERT_TRUE(dialog);
    dialog->SetShareMessage(ShareMessage("Best lap", "", "", ""));
    dialog->SetShareButtons({ShareType::Twitter});
    dialog->Show();
    RunFor(1);
    dialog->GetShareButtonGroup()->ShareButtons().at(0).button->OnClick().Emit();
    RunFor(1);
    auto* message = Open<Orvenna::View::UI::MessageDialog>();
    // Cleared before the assertion, because a failing ASSERT leaves the test at once and the
    // entries would reach later tests.
    table.clear();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->RawTitle(), "Not shared");
    EXPECT_EQ(message->RawMessage(), "Use the share sheet instead.");
    EXPECT_THAT(shared, IsEmpty());
}

TEST_F(ShareDialogTest, EachPictureFitsTheTemplatesFrame) {
    auto dialog = Load<ShareDialog>();
    ASSERT_TRUE(dialog);
    struct Case {
        int width, height;
        glm::vec2 size;
    };
    // The longer side becomes 400 and the other keeps its proportion, even if the picture has to
    // grow: 200x100 doubles to 400x200, and 64x64 is scaled by 6.25 to 400x400. At 400x100 the
    // picture already fits and keeps its size.
    const Case cases[] = {{200, 100, {400, 200}},
                          {100, 200, {200, 400}},
                          {64, 64, {400, 400}},
                          {400, 100, {400, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto task = dialog->SetThumbnail(Picture(c.width, c.height), {});
        Await(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(ThumbnailSize(*dialog), c.size);
        // Only the rectangle is scaled; the texture keeps the width of the file, for example 64
        // under a thumbnail 400 wide.
        EXPECT_EQ(dialog->GetThumbnailView()->Thumbnail()->texture->Width(), c.width);
    }

    // A file that does not exist fails the task. The size compared below is that of the last case,
    // 400x100, so the order of the cases matters here.
    auto missing = dialog->SetThumbnail((folder.Path() / "none.png").string(), {});
    Await(missing);
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_EQ(ThumbnailSize(*dialog), glm::vec2(400, 100)) << "the picture stays";

    // A message without a picture also removes the thumbnail left by the calls above.
    dialog->SetShareMessage(ShareMessage("", "", "", ""));
    Frame();
    EXPECT_EQ(dialog->GetThumbnailView(), nullptr);
    // The object that is switched off is the parent of the text, so the flag is read there and not
    // on the text itself.
    EXPECT_FALSE(dialog->DescriptionText()->GetTransform().Parent()->Owner().ActiveSelf())
        << "no text hides the description";
}

TEST_F(ShareDialogTest, TypesMapByName) {
    using B = ShareButtonGroup::ButtonType;
    // The mapping is not one to one. Other becomes the Android button, and None, which has no
    // button of its own, comes out as Facebook. In the other direction, both iOS and Android lead
    // back to Other.
    const std::pair<ShareType, B> toButton[] = {
        {ShareType::Facebook, B::Facebook},   {ShareType::Twitter, B::Twitter},
        {ShareType::Instagram, B::Instagram}, {ShareType::Weibo, B::Weibo},
        {ShareType::Other, B::Android},       {ShareType::None, B::Facebook}};
    for (const auto& [share, button] : toButton)
        EXPECT_EQ(ShareButtonGroup::ShareTypeToButtonType(share), button);
    EXPECT_EQ(ShareButtonGroup::ButtonTypeToShareType(B::iOS), ShareType::Other);
    EXPECT_EQ(ShareButtonGroup::ButtonTypeToShareType(B::Android), ShareType::Other);
    EXPECT_EQ(ShareButtonGroup::ButtonTypeToShareType(B::Weibo), ShareType::Weibo);
}

}  // namespace
