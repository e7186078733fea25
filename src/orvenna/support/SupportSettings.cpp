/*
 * Supplies what a support mail is made from: the address and product name out of the title
 * settings, and the built-in categories and body templates. The messages belong to the run because
 * their footers change, while the templates are constant and shared by the whole process.
 */
#include "orvenna/support/SupportSettings.h"

#include "engine/core/TitleSettings.h"
#include "engine/scene/RunTitleSettings.h"
#include "engine/scene/Runtime.h"

namespace Orvenna::Support {

using Localize::LanguageType;

namespace {

// Looks the field up anew at each call. No title settings and no such field both give nullopt,
// which SupportMessage turns into empty text.
std::optional<std::string> Field(const char* name) {
    if (!Engine::HasRunTitleSettings()) return std::nullopt;
    const Engine::TitleSettings& settings = Engine::RunTitleSettings();
    if (!settings.Has("SupportSettings", name)) return std::nullopt;
    return settings.GetString("SupportSettings", name);
}

// The run's messages: made once per run, so that merged footers last as long as the run.
struct Messages {
    // The list's order is the order of the rows in the selection dialog. Each message starts with
    // an empty additional footer of its own, and CategoryType::Report has no entry here.
    std::vector<std::shared_ptr<SupportMessage>> list{
        std::make_shared<SupportMessage>(
            CategoryType::Purchase,
            std::vector<CategoryName>{{"Purchase", LanguageType::ENGLISH},
                                      {"課金について", LanguageType::JAPANESE}}),
        std::make_shared<SupportMessage>(
            CategoryType::Request,
            std::vector<CategoryName>{{"Request", LanguageType::ENGLISH},
                                      {"意見・要望について", LanguageType::JAPANESE}}),
        std::make_shared<SupportMessage>(
            CategoryType::Bug,
            std::vector<CategoryName>{{"Bug Report", LanguageType::ENGLISH},
                                      {"不具合について", LanguageType::JAPANESE}}),
        std::make_shared<SupportMessage>(
            CategoryType::Other, std::vector<CategoryName>{{"Other", LanguageType::ENGLISH},
                                                           {"その他", LanguageType::JAPANESE}}),
    };
};

}  // namespace

const std::vector<LanguageType>& Constants::SupportLanguageTypes() {
    // A language added here also needs a category name and a body template, or its mails would
    // carry the English ones.
    static const std::vector<LanguageType> languages{LanguageType::ENGLISH, LanguageType::JAPANESE};
    return languages;
}

std::optional<std::string> SupportSettings::GetTo() {
    return Field("To");
}

std::optional<std::string> SupportSettings::GetProductName() {
    return Field("ProductName");
}

std::vector<std::shared_ptr<SupportMessage>>* SupportSettings::GetSupportMessages() {
    // The pointer leads to the run's own list, not a copy, so a change made through it is seen by
    // every later caller in the run.
    return &Engine::Runtime::Current().Static<Messages>().list;
}

const std::vector<Body>* SupportSettings::GetBodies() {
    // The line breaks are part of the mail text; MailMessage::Escape later turns each "\n" into
    // "%0A".
    static const std::vector<Body> bodies{
        {"※Support is only provided in English or Japanese.\n\n[Date/Time]\n< Input Here "
         ">\n\n[Frequency/Condition]\n< Input Here >\n\n[Inquiry Content]\n< Input Here>",
         LanguageType::ENGLISH},
        {"※問い合わせは日本語と英語のみの対応になります。\n\n【発生日時】\n<"
         "こちらに入力してください>\n\n【発生頻度・発生条件】\n<こちらに入力してください>"
         "\n\n【問い合わせ内容】\n<こちらに入力してください>",
         LanguageType::JAPANESE},
    };
    return &bodies;
}

const Body* SupportSettings::GetBody(LanguageType languageType) {
    const std::vector<Body>* bodies = GetBodies();
    if (!bodies) return nullptr;
    for (const Body& body : *bodies)
        if (body.LanguageType == languageType) return &body;
    // Reached when no template matches: a language other than English or Japanese gets the English
    // text.
    for (const Body& body : *bodies)
        if (body.LanguageType == LanguageType::ENGLISH) return &body;
    return nullptr;
}

}  // namespace Orvenna::Support
