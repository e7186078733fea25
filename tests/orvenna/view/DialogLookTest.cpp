/*
 * Draws the stock dialogs with real fonts and layouts and checks both the measured layout and the
 * pixels. `Look` takes one dialog class through the entries of `kCases`: set the language, load,
 * set the texts, show, let time run, draw, save, check, destroy. The language has to be set before
 * the load, and a case has to clear its dialog away before the next begins, because they share one
 * canvas. The run language is global and is put back when the fixture ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogFixture.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/view/ui/MessageDialog.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"
#include "support/engine/RenderRig.h"

using namespace Orvenna::View::UI;

namespace {

struct Texts {
    const char* language;
    const char* title;
    const char* message;
};

// Joins the copies with single spaces and none at the ends: "a" three times gives "a a a".
std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += (i ? " " : "") + text;
    return all;
}

const std::string kLongEnglish = Repeat(
    "Your progress is saved on this device. If you delete the game or change phones, "
    "records that were not backed up cannot be restored.",
    5);
const std::string kLongJapanese = Repeat(
    "進行状況はこの端末に保存されます。ゲームを削除したり機種を変更したりすると、"
    "バックアップしていない記録は復元できません。",
    5);

// Holds pointers into the two long strings, so they must be defined above it; within a file such
// objects are initialized in order of definition.
const Texts kCases[] = {
    {"en", "Notice", "The update is ready."},
    {"en", "A very long title that has to wrap onto a second line", kLongEnglish.c_str()},
    {"ja", "お知らせ", "アップデートの準備ができました。"},
    {"ja", "とても長いタイトルは二行目に折り返して表示されます", kLongJapanese.c_str()},
};

constexpr Engine::Color kBackdrop{0.12f, 0.44f, 0.85f, 1};

// Every stock dialog with short and very long texts in English and Japanese, drawn over a plain
// backdrop: the body stays on the screen, no text is cut, the body is drawn and the rest dimmed.
// The pictures are written for a person to look at as well (see RenderRig::Save).
class DialogLookTest : public ::testing::Test {
protected:
    DialogLookTest() {
        rig.graphics().SetCanvasHook(Engine::DrawCanvases);
        Testing::UseDialogContent(content.Path());
        rootCanvas = &Testing::MakeUiRoot();
        auto& backdrop = Engine::SceneObject::CreateWith<Engine::LayoutRect>(
            "Backdrop", &rootCanvas->GetTransform());
        auto& rect = dynamic_cast<Engine::LayoutRect&>(backdrop.GetTransform());
        // Anchors in opposite corners with no size of its own stretch the backdrop over the whole
        // canvas.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        backdrop.AddComponent<Engine::UiImage>().SetColor(kBackdrop);
    }
    // The setting is static and would otherwise carry the last case's Japanese into tests that run
    // later in the same process.
    ~DialogLookTest() override { Engine::Text::SetRunLanguage("en"); }

    // Returns `void` because the `ASSERT_` macros leave the function on failure; a failed load
    // therefore ends the remaining cases of that dialog too.
    template <class T>
    void Look(const char* kind) {
        for (const Texts& texts : kCases) {
            SCOPED_TRACE(std::string(kind) + " " + texts.language + " " + texts.title);
            Engine::Text::SetRunLanguage(texts.language);
            auto task = Testing::Dialogs().LoadDialogAsync<T>();
            for (int i = 0; i < 30 && !task.IsCompleted(); ++i) rig.rig().Frame();
            ASSERT_TRUE(task.IsCompletedSuccessfully());
            Engine::Handle<T> dialog = task.Result();
            ASSERT_TRUE(dialog);
            dialog->SetRawTitle(texts.title);
            dialog->SetRawMessage(texts.message);
            dialog->Show();
            rig.rig().RunFor(0.8);
            rig.Draw();
            // The length is in bytes. The short Japanese message has 16 characters of three bytes,
            // 48 in all, and still counts as short. Without the suffix the two cases of a language
            // would share a picture name.
            rig.Save(std::string(kind) + "-" + texts.language +
                     (std::string(texts.message).size() > 100 ? "-long" : "-short"));

            const Engine::ScreenRect body = dialog->Body()->WorldRect();
            EXPECT_GE(body.x, 0);
            EXPECT_GE(body.y, 0);
            EXPECT_LE(body.x + body.width, 1080);
            EXPECT_LE(body.y + body.height, 1920);
            auto* title = Testing::Find(dialog->Owner(), "Body/Header/Title")
                              ->template GetComponent<Engine::Text>();
            EXPECT_FALSE(title->Layout().truncated);
            // A text can be complete and still be taller than its rectangle, so the height is
            // compared as well, with one unit allowed for rounding.
            EXPECT_LE(title->Layout().height, title->Rect().Size().y + 1);
            // A dialog without a message at this path skips the check.
            if (auto* message = Testing::Find(dialog->Owner(), "Body/Message")) {
                auto* text = message->template GetComponent<Engine::Text>();
                EXPECT_FALSE(text->Layout().truncated);
                EXPECT_LE(text->Layout().height, text->Rect().Size().y + 1);
            }
            // The panel is drawn at the centre; outside the body the backdrop is dimmed.
            EXPECT_FALSE(Testing::ColorNear(rig.At(body.Center()), kBackdrop, 0.1f));
            // A point outside the body. Blue is the backdrop's strongest channel at 0.85, so a
            // value between 0.2 and 0.65 means darkened but not blacked out.
            const Engine::Color corner = rig.At({20, 20});
            EXPECT_LT(corner.b, kBackdrop.b - 0.2f);
            EXPECT_GT(corner.b, 0.2f);

            Engine::SceneObject::Destroy(dialog->Owner());
            // Lets the background go before the next case. A load waits for a running background
            // fade, and the loop above grants it just 30 frames.
            rig.rig().RunFor(0.6);
        }
    }

    Testing::RenderRig rig{540, 960};
    Testing::TemporaryFolder content;
    Engine::Canvas* rootCanvas = nullptr;
};

TEST_F(DialogLookTest, Message) {
    Look<MessageDialog>("message");
}
TEST_F(DialogLookTest, OkCancel) {
    Look<OkCancelDialog>("ok-cancel");
}
TEST_F(DialogLookTest, ScrollableMessage) {
    Look<ScrollableMessageDialog>("scrollable");
}

}  // namespace
