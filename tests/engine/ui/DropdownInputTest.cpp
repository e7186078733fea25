/*
 * Opens a dropdown, picks from its list and dismisses it, then focuses an input field and checks
 * filtering, password display and the blinking caret. Both widgets are assembled by hand from
 * panels and labels, and the parts are handed to the widget through handles. Input goes through
 * taps or the queued text and keys of the current Input, which take effect when a frame runs. Both
 * fixtures log to the same list of strings, so a test can compare the exact sequence of changes,
 * including the ones that must not happen.
 */
#include <gmock/gmock.h>

#include "WidgetFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class DropdownInputTest : public Testing::WidgetFixture {
protected:
    // A rectangle hanging from its parent's top left corner, `top` below it.
    static LayoutRect& HangFromTop(SceneObject& object, float top, float width, float height) {
        auto& rect = dynamic_cast<LayoutRect&>(object.GetTransform());
        // Anchor and pivot both sit at the top left with y pointing up, hence the negated offset.
        // The template, 100 below the top of a 100-high face at y 1500, spans y 1500 down to 1200.
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({width, height});
        rect.SetAnchoredPosition({0, -top});
        return rect;
    }
    SceneObject& Child(const char* name, SceneObject& parent) {
        return SceneObject::CreateWith<LayoutRect>(name, &parent.GetTransform());
    }
    Text& Label(const char* name, SceneObject& parent) {
        SceneObject& object = Child(name, parent);
        dynamic_cast<LayoutRect&>(object.GetTransform()).Stretch();
        Text& text = object.AddComponent<Text>();
        // The label fills its parent, so it must stay out of hit testing for taps to land on the
        // image beneath it.
        text.raycastTarget = false;
        return text;
    }

    // A 400 x 100 dropdown at (100, 1500), its list template hanging 300 below it: a content
    // of one 100-high item with a toggle and a label.
    Dropdown& MakeDropdown() {
        UiImage& face = Panel("Dropdown", 100, 1500, 400, 100);
        Dropdown& dropdown = face.Owner().AddComponent<Dropdown>();
        dropdown.captionText = Handle<Text>(Label("Caption", face.Owner()));
        SceneObject& list = Child("Template", face.Owner());
        HangFromTop(list, 100, 400, 300);
        list.AddComponent<UiImage>();
        SceneObject& content = Child("Content", list);
        HangFromTop(content, 0, 400, 100);
        SceneObject& item = Child("Item", content);
        HangFromTop(item, 0, 400, 100);
        item.AddComponent<UiImage>();
        item.AddComponent<Toggle>();
        dropdown.itemText = Handle<Text>(Label("Item Label", item));
        // The template is only a pattern for the list and stays hidden; it is switched off once
        // its parts are built.
        list.SetActive(false);
        dropdown.listTemplate = Handle<LayoutRect>(dynamic_cast<LayoutRect&>(list.GetTransform()));
        dropdown.AddOptions({"Easy", "Normal", "Hard"});
        // Subscribed after the options are added, so the log holds only changes made by the test.
        dropdown.OnValueChanged().Subscribe([this](int v) { events.push_back(std::to_string(v)); });
        return dropdown;
    }

    // Holds chosen indices for the dropdown, and texts and "end" entries for the input field.
    std::vector<std::string> events;
};

// With the list open, its 100-high rows lie at y 1500 to 1400, 1400 to 1300 and 1300 to 1200, so a
// tap at y 1250 picks the third option, index 2. The cover spans y 1100 to 1400 and would take
// that tap if the list did not lie above it.
TEST_F(DropdownInputTest, ADropdownOpensOverEverythingAndClosesOnAChoiceOrATapOutside) {
    Dropdown& dropdown = MakeDropdown();
    Panel("Cover", 0, 1100, 1080, 300);  // drawn after the dropdown, over where its list opens
    Tap({300, 1550});
    ASSERT_TRUE(dropdown.IsExpanded());
    Transform* content = dropdown.List()->GetTransform().Find("Content");
    ASSERT_NE(content, nullptr);
    std::vector<std::string> labels;
    for (const auto& item : content->Owner().Children()) {
        if (!item->ActiveSelf()) continue;
        labels.push_back(item->GetComponentInChildren<Text>()->GetText());
        // The label was pushed just before, so the size is 1 only for the first row: value 0,
        // "Easy", is the one switched on.
        EXPECT_EQ(item->GetComponent<Toggle>()->IsOn(), labels.size() == 1) << "the chosen one";
    }
    EXPECT_THAT(labels, ElementsAre("Easy", "Normal", "Hard"));

    rig.Frame();
    EXPECT_EQ(NameAt({300, 1250}), "Item 2: Hard") << "the list lies over the cover";
    Tap({300, 1250});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(dropdown.captionText->GetText(), "Hard");
    rig.Frame();
    EXPECT_EQ(NameAt({300, 1250}), "Cover") << "the list and its blocker are gone";

    Tap({300, 1550});
    ASSERT_TRUE(dropdown.IsExpanded());
    // Far from both the face and the list, so the choice made earlier must survive and no second
    // event may be logged.
    Tap({900, 200});  // outside: closes and chooses nothing
    EXPECT_FALSE(dropdown.IsExpanded());
    Tap({300, 1450});  // a tap that closes the list does not also reach what lay under it
    Tap({900, 200});
    EXPECT_THAT(events, ElementsAre("2"));
    EXPECT_EQ(dropdown.Value(), 2);
}

// Builds on the dropdown fixture for its label helper and its event log, and adds a field covering
// x 100 to 700 and y 800 to 900.
class InputFieldTest : public DropdownInputTest {
protected:
    InputFieldTest() {
        UiImage& face = Panel("Field", 100, 800, 600, 100);
        field = &face.Owner().AddComponent<InputField>();
        field->textComponent = Handle<Text>(Label("Text", face.Owner()));
        field->placeholder = Handle<Graphic>(Label("Placeholder", face.Owner()));
        field->OnValueChanged().Subscribe([this](const std::string& t) { events.push_back(t); });
        field->OnEndEdit().Subscribe(
            [this](const std::string& t) { events.push_back("end " + t); });
    }
    // A field still focused ends editing as the run ends, after this fixture's members are gone.
    ~InputFieldTest() override {
        // Both callbacks write to the event log through this fixture. The destructor body runs
        // before members and bases are destroyed, so this is the last point at which they can be
        // detached in time.
        field->OnValueChanged().Clear();
        field->OnEndEdit().Clear();
    }
    // Queues the whole string for a single frame, so one call gives at most one change event,
    // however many characters are accepted.
    void Type(const std::string& text) {
        Input::Current().QueueText(text);
        rig.Frame();
    }
    void Backspace() {
        // Press and release are queued together, so one frame sees a full keystroke and the key is
        // not left held for later ones.
        Input::Current().QueueKey(Key::Backspace, true);
        Input::Current().QueueKey(Key::Backspace, false);
        rig.Frame();
    }
    InputField* field = nullptr;
};

// "-1a2" loses its letter and leaves "-12". From "-345" the second sign is refused and the 3 makes
// "-123", which fills the limit of 4, so the 4 and 5 are dropped. What is typed before focus or
// after the tap outside changes nothing and logs nothing.
TEST_F(InputFieldTest, ATapFocusesTypingGoesInFilteredAndATapOutsideEndsEditing) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    Type("5");
    EXPECT_EQ(field->GetText(), "") << "not focused yet";
    Tap({400, 850});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(field->IsCaretVisible());
    Type("-1a2");
    Type("-345");
    EXPECT_EQ(field->GetText(), "-123") << "no letter, no second sign, no fifth character";
    Backspace();
    EXPECT_EQ(field->textComponent->GetText(), "-12");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    Tap({900, 1800});
    EXPECT_FALSE(field->IsFocused());
    Type("9");
    // One change a frame of typing.
    EXPECT_THAT(events, ElementsAre("-12", "-123", "-12", "end -12"));
}

TEST_F(InputFieldTest, ContentTypesAcceptTheirCharactersAndPasswordsShowStars) {
    using Type = InputField::ContentType;
    // Type names the enum in this test and hides the fixture's typing helper. The password case
    // must stay last, because the checks after the loop read the field as it leaves it.
    const struct {
        Type type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {Type::Standard, "Hé llo\n", "Hé llo"},   {Type::DecimalNumber, "-1.5.2x", "-1.52"},
        {Type::Alphanumeric, "a-b_C9 é", "abC9"}, {Type::EmailAddress, "a@b@c.d e", "a@bc.de"},
        {Type::Password, "pässword", "pässword"},
    };
    for (const auto& c : cases) {
        field->contentType = c.type;
        // Text set from code passes through the same kind of filter as typed text, and the field
        // needs no focus for it.
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
    }
    // One star for each character, not each byte: "pässword" has 8 characters, though its ä takes
    // two bytes in UTF-8.
    EXPECT_EQ(field->ShownText(), "********");
    EXPECT_EQ(field->textComponent->GetText(), "********");
    field->SetText("");
    EXPECT_TRUE(field->placeholder->IsEnabled());
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocused) {
    Tap({400, 850});
    Type("42");
    // The caret is shown for one half of a blink and hidden for the other. At a rate of 1 a half
    // lasts 0.5 s, so the checks fall about 0.45 s and 0.7 s in, clear of the switch on either
    // side.
    const double half = 0.5 / field->caretBlinkRate;
    rig.RunFor(half * 0.9);
    EXPECT_TRUE(field->IsCaretVisible());
    rig.RunFor(half * 0.5);
    EXPECT_FALSE(field->IsCaretVisible());
    Transform* caret = field->textComponent->GetTransform().Find("Caret");
    ASSERT_NE(caret, nullptr);
    // Hiding the caret disables its image and leaves the object in place, so it can still be found
    // and measured here.
    EXPECT_FALSE(caret->Owner().GetComponent<UiImage>()->IsEnabled());
    // Left-aligned: the caret stands just after the text.
    const ScreenRect at = dynamic_cast<LayoutRect&>(*caret).WorldRect();
    // The label is stretched over the field, whose left edge is at x 100, so the caret's middle
    // should lie the text's width to the right of that.
    EXPECT_NEAR(at.x + at.width / 2, 100 + field->textComponent->Layout().width, 0.5f);
}

}  // namespace
