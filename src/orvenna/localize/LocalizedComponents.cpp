/*
 * Keeps texts, images and buttons on screen in the current language. Each component looks for its
 * target in Awake, draws once in Start and then subscribes through OnEveryLoad to be redrawn after
 * each load. A LocalizedText takes its text from LocalizationService by key; the others choose
 * from per-language entries of their own. DescribeFields hands the fields to the engine's visitor
 * by name.
 */
#include "orvenna/localize/LocalizedComponents.h"

#include <array>

#include "engine/assets/ComponentRegistry.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/localize/LanguageService.h"
#include "orvenna/localize/LocalizationService.h"
#include "orvenna/localize/LocalizedURL.h"

namespace Orvenna::Localize {

using Base::Service::ServiceLocator;

namespace {

// Stands in LanguageType's value order: ZH_HANS has the value 2 and index 2. A language added to
// the enum needs its name at the matching place here as well as a row in Languages.cpp.
constexpr std::array<std::string_view, 21> kLanguageNames{
    "ENGLISH", "JAPANESE",   "ZH_HANS",           "ZH_HANT", "KOREAN",  "SPANISH", "FRENCH",
    "GERMAN",  "INDONESIAN", "SWEDISH",           "RUSSIAN", "ITALIAN", "DUTCH",   "VIETNAMESE",
    "FINNISH", "TURKISH",    "PORTUGUESE_BRAZIL", "MALAY",   "THAI",    "HINDI",   "ARABIC"};

LanguageType Current() {
    return ServiceLocator::Get<LanguageService>()->GetLanguage();
}

// Calls `redraw` with each announced language for as long as `owner` lives.
template <class F>
void OnEveryLoad(Engine::Component& owner, F redraw) {
    // Past languages are replayed on subscribing, so a component started after two loads redraws
    // twice and ends on the latest. AddTo ties the subscription to the owner, because `redraw`
    // holds a pointer to the component and must not run after it is gone.
    ServiceLocator::Get<LocalizationService>()->OnLanguageChanged().Subscribe(redraw).AddTo(owner);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty `from` matches at every position, and the loop would never end.
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A target that is already set wins over the component's neighbour. If neither exists the handle
// stays empty, and the drawing methods skip their work.
template <class T>
void TakeOwn(Engine::Component& component, Engine::Handle<T>& handle) {
    if (!handle.Get()) {
        if (T* found = component.GetComponent<T>()) handle = Engine::Handle<T>(found);
    }
}

}  // namespace

void LanguageField(Engine::FieldVisitor& fields, std::string_view name, LanguageType& value) {
    fields.Field(name, value, std::span<const std::string_view>(kLanguageNames));
}

void LocalizedURL::DescribeFields(Engine::FieldVisitor& fields) {
    LanguageField(fields, "language", language);
}

void LocalizedTextValue::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("name", name);
    fields.Field("value", value);
}

void LocalizedText::Awake() {
    TakeOwn(*this, text);
}

void LocalizedText::Start() {
    // Drawn before subscribing, since no language may have been announced yet.
    Text();
    OnEveryLoad(*this, [this](LanguageType) { Text(); });
}

// Starts from the dictionary text each time, so the placeholders are there to be filled again.
// "Score: [score]" with the value 120 for score shows "Score: 120". Entries apply in order, so a
// value that contains a later entry's placeholder gets that filled too.
void LocalizedText::Text() {
    std::string value = ServiceLocator::Get<LocalizationService>()->GetLocalizedValue(key);
    for (const LocalizedTextValue& entry : values)
        ReplaceAll(value, "[" + entry.name + "]", entry.value);
    if (Engine::Text* target = text.Get()) target->SetText(std::move(value));
}

// Updates the first entry of that name or appends a new one, and redraws at once. To change
// several values with a single redraw, use SetValues, which replaces the whole list.
void LocalizedText::SetValue(const std::string& name, const std::string& value) {
    for (LocalizedTextValue& entry : values) {
        if (entry.name == name) {
            entry.value = value;
            Text();
            return;
        }
    }
    LocalizedTextValue entry;
    entry.name = name;
    entry.value = value;
    values.push_back(std::move(entry));
    Text();
}

void LocalizedText::SetValues(std::vector<LocalizedTextValue> all) {
    values = std::move(all);
    Text();
}

void LocalizedText::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("key", key);
    fields.Field("values", values);
    fields.Field("text", text);
}

void LocalizeTextData::DescribeFields(Engine::FieldVisitor& fields) {
    LanguageField(fields, "language", language);
    fields.Field("text", text);
    fields.Field("textIsNull", textIsNull);
}

void LocalizedRawText::Awake() {
    TakeOwn(*this, text);
}

void LocalizedRawText::Start() {
    if (Engine::Text* target = text.Get()) target->SetText(defaultText);
    Text();
    OnEveryLoad(*this, [this](LanguageType) { Text(); });
}

// The first entry for the language decides. textIsNull separates an entry without a text, which
// falls back to defaultText, from an empty text, which is shown as empty.
std::string LocalizedRawText::GetLocalizedText(LanguageType languageType) const {
    for (const LocalizeTextData& entry : localizeDatas) {
        if (entry.language != languageType) continue;
        return entry.textIsNull ? defaultText : entry.text;
    }
    return defaultText;
}

// Asks for the current language instead of taking the announced one, so replayed older languages
// do not bring back their texts. The line feeds are put into a copy, for entry and default text
// alike.
void LocalizedRawText::Text() {
    std::string value = GetLocalizedText(Current());
    ReplaceAll(value, "\\n", "\n");
    if (Engine::Text* target = text.Get()) target->SetText(std::move(value));
}

void LocalizedRawText::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("defaultText", defaultText);
    fields.Field("localizeDatas", localizeDatas);
    fields.Field("text", text);
}

void LocalizeImageData::DescribeFields(Engine::FieldVisitor& fields) {
    LanguageField(fields, "language", language);
    fields.Field("sprite", sprite);
}

void LocalizedImage::Awake() {
    TakeOwn(*this, image);
}

void LocalizedImage::Start() {
    UpdateImage(Current());
    OnEveryLoad(*this, [this](LanguageType language) { UpdateImage(language); });
}

void LocalizedImage::UpdateImage(LanguageType language) {
    Engine::UiImage* target = image.Get();
    if (!target) return;
    for (const LocalizeImageData& entry : localizeDatas) {
        if (entry.language != language) continue;
        if (entry.sprite.HasAddress()) {
            target->SetSpriteAddress(entry.sprite.Address());
            return;
        }
        // An entry without a sprite means the default; later entries for the same language are not
        // tried.
        break;
    }
    target->SetSpriteAddress(defaultSprite.Address());
}

void LocalizedImage::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("defaultSprite", defaultSprite);
    fields.Field("localizeDatas", localizeDatas);
    fields.Field("image", image);
}

void ButtonSprites::DescribeFields(Engine::FieldVisitor& fields) {
    fields.Field("defaultSprite", defaultSprite);
    fields.Field("highlightedSprite", highlightedSprite);
    fields.Field("pressedSprite", pressedSprite);
    fields.Field("selectedSprite", selectedSprite);
    fields.Field("disabledSprite", disabledSprite);
}

void LocalizeButtonImageData::DescribeFields(Engine::FieldVisitor& fields) {
    LanguageField(fields, "language", language);
    ButtonSprites::DescribeFields(fields);
}

void LocalizedButtonImage::Awake() {
    TakeOwn(*this, button);
}

void LocalizedButtonImage::Start() {
    UpdateButton(Current());
    OnEveryLoad(*this, [this](LanguageType language) { UpdateButton(language); });
}

// With no entries at all, the component's own sprites apply. Once there are entries, a language
// missing from them leaves the button as it is.
void LocalizedButtonImage::UpdateButton(LanguageType language) {
    if (localizeDatas.empty()) {
        Apply(own);
        return;
    }
    for (const LocalizeButtonImageData& entry : localizeDatas) {
        if (entry.language == language) {
            Apply(entry);
            return;
        }
    }
}

void LocalizedButtonImage::Apply(const ButtonSprites& sprites) {
    Engine::Button* target = button.Get();
    if (!target) return;
    auto* image = dynamic_cast<Engine::UiImage*>(target->targetGraphic.Get());
    // Covers a button whose target graphic is unset or is no UiImage.
    if (!image) image = target->GetComponent<Engine::UiImage>();
    if (image) image->SetSpriteAddress(sprites.defaultSprite.Address());
    target->spriteState.highlightedSprite = sprites.highlightedSprite;
    target->spriteState.pressedSprite = sprites.pressedSprite;
    target->spriteState.disabledSprite = sprites.disabledSprite;
}

void LocalizedButtonImage::DescribeFields(Engine::FieldVisitor& fields) {
    // Passed on without a name of their own, so these sprite fields lie directly beside
    // localizeDatas.
    own.DescribeFields(fields);
    fields.Field("localizeDatas", localizeDatas);
    fields.Field("button", button);
}

}  // namespace Orvenna::Localize

// Just the components are registered; the entry types reach the engine as fields of these.
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::LocalizedText);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::LocalizedRawText);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::LocalizedImage);
ENGINE_REGISTER_COMPONENT(Orvenna::Localize::LocalizedButtonImage);
