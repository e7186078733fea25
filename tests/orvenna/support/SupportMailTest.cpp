#include <gtest/gtest.h>

#include "orvenna/base/ApplicationService.h"
#include "orvenna/support/SupportService.h"
#include "orvenna/support/SupportSettings.h"
#include "platform/Device.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::Support;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::Localize::LanguageType;

namespace {

// Undoes percent-encoding; fails the test on anything but unreserved characters and escapes.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ||
                        c == '_' || c == '~')
                << "unescaped " << c;
            out += c;
        }
    }
    return out;
}

class SupportMailTest : public ::testing::Test {
protected:
    SupportService& Support() { return *ServiceLocator::Get<SupportService>(); }
    std::shared_ptr<SupportMessage> Message(CategoryType type) {
        for (const auto& message : Support().GetSupporMessages())
            if (message->GetCategoryType() == type) return message;
        return nullptr;
    }
    std::string Footer(const std::string& language) {
        const Platform::Device& device = Platform::RunDevice();
        return "----- Do Not Edit -----\nDevice: " + device.Model() +
               "\nOS: " + device.OsVersion() + "\nApp: " + device.AppVersion() +
               "\nLanguage: " + language + "\nLocale: " + run.device.country + "\n\n";
    }

    Testing::TemporaryFolder folder;
    Testing::LocalizeRun run{folder.Path() / "data"};
};

}  // namespace

TEST_F(SupportMailTest, TheMailUrlDecodesBackToItsSubjectAndBody) {
    run.device.language = "ja";
    run.device.country = "AT";
    Support().SendMailByExternalApp(*Message(CategoryType::Purchase));
    ASSERT_EQ(run.opened.size(), 1u);
    const std::string& url = run.opened[0];
    const std::string prefix = "mailto:support@rovlet.example?subject=";
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    const std::size_t bodyAt = url.find("&body=");
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_EQ(Unescape(url.substr(prefix.size(), bodyAt - prefix.size())),
              "[Template And] 課金について");
    EXPECT_EQ(
        Unescape(url.substr(bodyAt + 6)),
        SupportSettings::GetBody(LanguageType::JAPANESE)->Value + "\n\n" + Footer("ja") + "\n");
    EXPECT_NE(url.find("%5BTemplate%20And%5D%20"), std::string::npos);
    EXPECT_NE(url.find("%0A"), std::string::npos);
}

TEST_F(SupportMailTest, LanguagesTheDeskDoesNotAnswerInGetEnglishButTheFooterKeepsTheirCode) {
    run.device.language = "ko";
    const MailMessage mail = [&] {
        Support().SendMailByExternalApp(*Message(CategoryType::Bug));
        return Message(CategoryType::Bug)->ToMailMessage(LanguageType::ENGLISH);
    }();
    EXPECT_EQ(mail.Subject, "[Template And] Bug Report");
    EXPECT_EQ(mail.Body, SupportSettings::GetBody(LanguageType::ENGLISH)->Value + "\n\n" +
                             Footer("ko") + "\n");
    EXPECT_TRUE(mail.Body.ends_with("Locale: US\n\n\n"));
    EXPECT_EQ(run.opened.at(0), mail.ToURLScheme());
}

TEST_F(SupportMailTest, FootersMergeAndReplaceTheirPairs) {
    Support().CommonFooter.Add("User", "1");
    auto first = Support().GetSupporMessages();
    Support().CommonFooter.Add("User", "2");
    Support().CommonFooter.Add({{"Build", "b"}});
    auto second = Support().GetSupporMessages();
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(first[0], second[0]);  // the same shared messages
    EXPECT_EQ(*second[0]->Footer.AdditionalKeyValues,
              (Footer::Pairs{{"User", "2"}, {"Build", "b"}}));
    EXPECT_TRUE(second[0]->Footer.ToString().ends_with("\n\nUser: 2\nBuild: b\n"));

    const std::vector<std::string> names{"Purchase", "Request", "Bug Report", "Other"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(second[i]->GetCategoryName(LanguageType::KOREAN)->Name, names[i]);
    const SupportMessage nameless(CategoryType::Report, {});
    EXPECT_EQ(nameless.CreateSubject(LanguageType::ENGLISH), "[Template And] ");
    EXPECT_EQ(nameless.GetCategoryName(LanguageType::ENGLISH), nullptr);
}

TEST(MailMessageTest, EscapingLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(MailMessage::Escape("a-b.c_d~e f\n[&=?]é"), "a-b.c_d~e%20f%0A%5B%26%3D%3F%5D%C3%A9");
    EXPECT_EQ((MailMessage{"a+b@x.example", "s", "b"}).ToURLScheme(),
              "mailto:a+b@x.example?subject=s&body=b");
}
