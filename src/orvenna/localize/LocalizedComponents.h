#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Sprite.h"
#include "orvenna/localize/LanguageType.h"

namespace Engine {
class Button;
class Text;
class UiImage;
}  // namespace Engine

namespace Orvenna::Localize {

// The field names of LanguageType, for templates: "language": "JAPANESE".
void LanguageField(Engine::FieldVisitor& fields, std::string_view name, LanguageType& value);

// One placeholder of a LocalizedText: "[name]" in the text becomes `value`.
struct LocalizedTextValue : Engine::FieldList {
    std::string name;
    std::string value;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

// Shows the text of `key` from the localization service with its placeholders filled, when it
// starts and after every load the service announces (loads before it started replay, one redraw
// each). Without a text it takes the Text on its own object.
class LocalizedText : public Engine::Component {
public:
    const std::string& Key() const { return key; }
    void SetKey(std::string value) { key = std::move(value); }
    // The shown text: the key's text with every "[name]" replaced, entry by entry in order.
    void Text();
    // Sets one placeholder (added or replaced in place) and redraws.
    void SetValue(const std::string& name, const std::string& value);
    void SetValues(std::vector<LocalizedTextValue> all);
    const std::vector<LocalizedTextValue>& Values() const { return values; }
    Engine::Text* Target() const { return text.Get(); }

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void Start() override;

    std::string key;
    std::vector<LocalizedTextValue> values;
    Engine::Handle<Engine::Text> text;
};

struct LocalizeTextData : Engine::FieldList {
    LanguageType language = LanguageType::ENGLISH;
    std::string text;
    // A text that is not set at all: the default text stands in (an empty one is shown empty).
    bool textIsNull = false;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

// A text written per language into the component itself; "\n" in it is a line feed.
class LocalizedRawText : public Engine::Component {
public:
    const std::string& DefaultText() const { return defaultText; }
    const std::vector<LocalizeTextData>& LocalizeTextDatas() const { return localizeDatas; }
    // For texts made in code; templates set the fields.
    void SetDefaultText(std::string value) { defaultText = std::move(value); }
    void SetLocalizeTextDatas(std::vector<LocalizeTextData> value) {
        localizeDatas = std::move(value);
    }
    // The first entry of the language when its text is set, else the default text.
    std::string GetLocalizedText(LanguageType languageType) const;
    void Text();

    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void Start() override;

    std::string defaultText;
    std::vector<LocalizeTextData> localizeDatas;
    Engine::Handle<Engine::Text> text;
};

struct LocalizeImageData : Engine::FieldList {
    LanguageType language = LanguageType::ENGLISH;
    Engine::AssetReference<Engine::Sprite> sprite;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

// A sprite per language; the default sprite for a language without one.
class LocalizedImage : public Engine::Component {
public:
    void UpdateImage(LanguageType language);
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void Start() override;

    Engine::AssetReference<Engine::Sprite> defaultSprite;
    std::vector<LocalizeImageData> localizeDatas;
    Engine::Handle<Engine::UiImage> image;
};

struct ButtonSprites : Engine::FieldList {
    Engine::AssetReference<Engine::Sprite> defaultSprite;
    Engine::AssetReference<Engine::Sprite> highlightedSprite;
    Engine::AssetReference<Engine::Sprite> pressedSprite;
    // Kept for platforms whose buttons have a selected state; these buttons have none.
    Engine::AssetReference<Engine::Sprite> selectedSprite;
    Engine::AssetReference<Engine::Sprite> disabledSprite;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

struct LocalizeButtonImageData : ButtonSprites {
    LanguageType language = LanguageType::ENGLISH;
    void DescribeFields(Engine::FieldVisitor& fields) override;
};

// A button's sprites per language. A language without an entry leaves the button as it is; with
// no entries at all, the component's own sprites are applied.
class LocalizedButtonImage : public Engine::Component {
public:
    void UpdateButton(LanguageType language);
    void DescribeFields(Engine::FieldVisitor& fields) override;

protected:
    void Awake() override;
    void Start() override;

    ButtonSprites own;
    std::vector<LocalizeButtonImageData> localizeDatas;
    Engine::Handle<Engine::Button> button;

private:
    void Apply(const ButtonSprites& sprites);
};

}  // namespace Orvenna::Localize
