/*
 * Checks that localized labels, raw texts, images and buttons show the right content for the
 * language last loaded. The fixture writes small language tables into a temporary folder and
 * points the localization service at it; a test then loads a language, builds components, runs a
 * frame to start them, and compares what the engine's own Text, UiImage or Button ends up holding.
 * The device language and the loaded language are two separate inputs, so the tests set both when
 * they switch. After a switch no further frame is run, which means that components must react to
 * the load itself.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/localize/LocalizedComponents.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::Localize;
using Orvenna::Base::Service::ServiceLocator;

namespace {

// The two folders are declared before run, which takes its data path from folder, so they are
// built before it and removed after it.
class LocalizedComponentsTest : public ::testing::Test {
protected:
    // The body runs once run exists, and before any test calls Load, which reads these tables.
    // GREETING is absent from the Korean table, while PLAIN is in all three.
    LocalizedComponentsTest() {
        LocalizationService::SetReadOnlyDataPath(content.Path().string());
        content.Write("lang/en", "\nGREETING=\"Hello [name], [name]!\"\nPLAIN=\"Plain\"\n");
        content.Write("lang/ja", "\nGREETING=\"こんにちは[name]\"\nPLAIN=\"平文\"\n");
        content.Write("lang/ko", "\nPLAIN=\"평문\"\n");
    }
    // Waits until the load has finished, so the caller can check the components on its next line.
    // A failing ASSERT leaves this helper and not the calling test, which carries on after the
    // failure is recorded.
    void Load(LanguageType lang) {
        auto task = ServiceLocator::Get<LocalizationService>()->LoadLocalizedTextAsync(lang);
        ASSERT_TRUE(run.Wait(task));
    }
    // Puts the Text on the object before the localized component, so the component under test has
    // a label to write to from the start. The scene object owns both; the pointers are merely
    // borrowed.
    template <class C>
    std::pair<Engine::Text*, C*> Make() {
        Engine::SceneObject& object = Engine::SceneObject::Create("Label");
        Engine::Text& text = object.AddComponent<Engine::Text>();
        return {&text, &object.AddComponent<C>()};
    }

    Testing::TemporaryFolder folder;
    Testing::TemporaryFolder content;
    Testing::LocalizeRun run{folder.Path() / "data"};
};

}  // namespace

TEST_F(LocalizedComponentsTest, TextFillsEveryPlaceholderAndFollowsEachLoad) {
    Load(LanguageType::ENGLISH);
    auto [text, localized] = Make<LocalizedText>();
    // The key is set ahead of the first frame, so the start of the component already has something
    // to look up.
    localized->SetKey("GREETING");
    run.Rig().Frame();
    EXPECT_EQ(text->GetText(), "Hello [name], [name]!");  // a name without a value stays
    // A new value shows at once, without a frame, and fills both places where the name occurs.
    localized->SetValue("name", "Ada");
    EXPECT_EQ(text->GetText(), "Hello Ada, Ada!");
    // The value set for English must survive the switch: the Japanese template has one [name], and
    // it is filled with Ada without another SetValue.
    run.device.language = "ja";
    Load(LanguageType::JAPANESE);
    EXPECT_EQ(text->GetText(), "こんにちはAda");
    localized->SetKey("");
    // The text is refreshed by hand, so the check does not depend on whether changing the key
    // redraws the label.
    localized->Text();
    EXPECT_EQ(text->GetText(), "Localized text not found");
}

TEST_F(LocalizedComponentsTest, AComponentStartedAfterThreeLoadsShowsTheLatest) {
    // Japanese comes last and is therefore the expected text. The component is made after the loop
    // and sees no load of its own, so it has to take the current table when it starts.
    for (const auto& [code, lang] : {std::pair{"en", LanguageType::ENGLISH},
                                     {"ko", LanguageType::KOREAN},
                                     {"ja", LanguageType::JAPANESE}}) {
        run.device.language = code;
        Load(lang);
    }
    auto [text, localized] = Make<LocalizedText>();
    localized->SetKey("PLAIN");
    run.Rig().Frame();
    EXPECT_EQ(text->GetText(), "平文");
}

TEST_F(LocalizedComponentsTest, RawTextTakesTheFirstEntryOfTheLanguageElseTheDefault) {
    Engine::SceneObject& object = Engine::SceneObject::Create("Raw");
    Engine::Text& text = object.AddComponent<Engine::Text>();
    auto& raw = object.AddComponent<LocalizedRawText>();
    raw.SetDefaultText("Default\\nline");
    LocalizeTextData first, second, unset, empty;
    first.language = LanguageType::JAPANESE;
    first.text = "最初";
    second.language = LanguageType::JAPANESE;
    second.text = "二番目";
    unset.language = LanguageType::KOREAN;
    // A null text and an empty one differ: the Korean entry counts as unset and yields the
    // default, whereas the ZH_HANS entry, with its text left empty, yields an empty string.
    unset.textIsNull = true;
    empty.language = LanguageType::ZH_HANS;
    raw.SetLocalizeTextDatas({first, second, unset, empty});
    // No language has been loaded at this point, so the start of the component alone has to put
    // the default on the label.
    run.Rig().Frame();
    EXPECT_EQ(text.GetText(), "Default\nline");
    EXPECT_EQ(raw.GetLocalizedText(LanguageType::JAPANESE), "最初");
    EXPECT_EQ(raw.GetLocalizedText(LanguageType::KOREAN), "Default\\nline");
    EXPECT_EQ(raw.GetLocalizedText(LanguageType::ZH_HANS), "");
    run.device.language = "ja";
    Load(LanguageType::JAPANESE);
    EXPECT_EQ(text.GetText(), "最初");
}

namespace {

// A template with a localized image and a localized button, over the kit's sprites.
constexpr const char* kImages = R"({"name": "Images", "transform": {"type": "LayoutRect"},
  "children": [
    {"name": "Picture", "transform": {"type": "LayoutRect"}, "components": [
      {"type": "UiImage"},
      {"type": "Orvenna::Localize::LocalizedImage", "defaultSprite": "pictures/Kit/Panel",
       "localizeDatas": [{"language": "JAPANESE", "sprite": "pictures/Kit/Pill"},
                         {"language": "KOREAN"}]}]},
    {"name": "Button", "transform": {"type": "LayoutRect"}, "components": [
      {"type": "UiImage"}, {"type": "Button", "transition": "SpriteSwap"},
      {"type": "Orvenna::Localize::LocalizedButtonImage",
       "localizeDatas": [
         {"language": "ENGLISH", "defaultSprite": "pictures/Kit/ButtonPrimary",
          "pressedSprite": "pictures/Kit/ButtonPrimaryPressed"},
         {"language": "JAPANESE", "defaultSprite": "pictures/Kit/ButtonSecondary",
          "pressedSprite": "pictures/Kit/ButtonSecondaryPressed"}]}]}]})";

}  // namespace

TEST_F(LocalizedComponentsTest, ImagesFollowTheLanguageAndButtonsKeepTheirLastEntry) {
    // The roots must be set before Instantiate, which finds the template by its path without the
    // .json ending.
    Engine::AssetStore::Current().SetRoots({content.Path(),
                                            Testing::LocalizeRun::BuildFolder() / "assets",
                                            Testing::LocalizeRun::BuildFolder() / "generated"});
    content.Write("Test/Images.json", kImages);
    Load(LanguageType::ENGLISH);
    Engine::SceneObject& root = Engine::Instantiate("Test/Images");
    run.Rig().Frame();
    // These pointers are taken once and used through all the steps, so a language change has to
    // alter the existing components in place.
    auto* picture = root.GetTransform().Find("Picture")->Owner().GetComponent<Engine::UiImage>();
    auto* button = root.GetTransform().Find("Button")->Owner().GetComponent<Engine::Button>();
    auto* face = button->Owner().GetComponent<Engine::UiImage>();
    EXPECT_EQ(picture->sprite.Address(), "pictures/Kit/Panel");
    EXPECT_EQ(face->sprite.Address(), "pictures/Kit/ButtonPrimary");

    // One language switch and the sprite addresses expected right after it. The pressed sprite is
    // read from the button's spriteState, the face from the UiImage beside it.
    struct Step {
        const char* device;
        LanguageType load;
        const char* picture;
        const char* face;
        const char* pressed;
    };
    // The order matters. Korean follows Japanese, so the panel proves that the pill was taken back
    // and the secondary button that the last entry was kept. English at the end shows that a kept
    // entry still gives way to a language that has one.
    for (const Step& step : {
             Step{"ja", LanguageType::JAPANESE, "pictures/Kit/Pill", "pictures/Kit/ButtonSecondary",
                  "pictures/Kit/ButtonSecondaryPressed"},
             // Korean: an entry without a sprite shows the default; the button keeps Japanese.
             Step{"ko", LanguageType::KOREAN, "pictures/Kit/Panel", "pictures/Kit/ButtonSecondary",
                  "pictures/Kit/ButtonSecondaryPressed"},
             Step{"en", LanguageType::ENGLISH, "pictures/Kit/Panel", "pictures/Kit/ButtonPrimary",
                  "pictures/Kit/ButtonPrimaryPressed"},
         }) {
        SCOPED_TRACE(step.device);
        run.device.language = step.device;
        Load(step.load);
        EXPECT_EQ(picture->sprite.Address(), step.picture);
        EXPECT_EQ(face->sprite.Address(), step.face);
        EXPECT_EQ(button->spriteState.pressedSprite.Address(), step.pressed);
    }
    EXPECT_EQ(run.Rig().Errors(), std::vector<std::string>{});
}
