/*
 * Tests how official accounts are looked up by type and opened, either in the installed app or on
 * the web. The fixture registers a fake device whose answers come from a set of package names, so
 * a test chooses the installed apps by filling that set. Addresses that get opened are collected
 * by the run helper and compared with the settings, in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "orvenna/base/DeviceService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/membership/OfficialAccountService.h"
#include "orvenna/game-framework/membership/OfficialAccountSettings.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/LocalizeRun.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::OfficialAccountService;
using Orvenna::GameFramework::OfficialAccountSettings;
using Orvenna::GameFramework::OfficialAccountType;

namespace {

// A device on which the packages a test names are installed; it records what it was asked.
class AppsDevice final : public Orvenna::Base::Device::DeviceServiceImpl {
public:
    // Keeps a reference and not a copy, so a test can change the installed packages after the
    // device was handed over. The set must outlive the device.
    explicit AppsDevice(std::set<std::string>& installed) : installed_(installed) {}
    std::string GetOSVersion() override { return "13"; }
    std::string GetUUID() override { return "device"; }
    bool IsInstalled(std::string_view urlScheme, std::string_view packageName) override {
        // Records the scheme before answering, so unsuccessful queries count too. The package name
        // alone decides the answer.
        asked.emplace_back(urlScheme);
        return installed_.contains(std::string(packageName));
    }
    std::vector<std::string> asked;

private:
    std::set<std::string>& installed_;
};

// Members are destroyed in reverse order: the device service goes first, while the set its
// implementation refers to still exists. The folder precedes the run helper, which is built from
// its path.
class OfficialAccountTest : public ::testing::Test {
protected:
    OfficialAccountTest() {
        auto impl = std::make_unique<AppsDevice>(installed);
        // The raw pointer has to be taken before the move empties impl. It stays usable as long as
        // device_ lives.
        deviceImpl = impl.get();
        device_ = std::make_unique<Orvenna::Base::Device::DeviceService>(std::move(impl));
        // The locator gets a plain pointer; ownership remains with device_.
        ServiceLocator::Add(device_.get());
        accounts = ServiceLocator::Get<OfficialAccountService>();
    }

    Testing::TemporaryFolder folder;
    Testing::LocalizeRun run{folder.Path()};
    std::set<std::string> installed;
    AppsDevice* deviceImpl = nullptr;
    OfficialAccountService* accounts = nullptr;

private:
    std::unique_ptr<Orvenna::Base::Device::DeviceService> device_;
};

TEST_F(OfficialAccountTest, EachTypeResolvesTheFieldOfItsTitleCaseName) {
    EXPECT_EQ(OfficialAccountService::GetOfficialAccount(OfficialAccountType::TWITTER),
              &OfficialAccountSettings::Twitter());
    EXPECT_EQ(OfficialAccountService::GetOfficialAccount(OfficialAccountType::FACEBOOK),
              &OfficialAccountSettings::Facebook());
    EXPECT_EQ(OfficialAccountService::GetOfficialAccount(OfficialAccountType::INSTAGRAM),
              &OfficialAccountSettings::Instagram());
    // The lookup is case sensitive: the enumerator INSTAGRAM finds its account, but the same
    // spelling passed as a field name finds none.
    EXPECT_EQ(OfficialAccountSettings::Find("INSTAGRAM"), nullptr);
    // A value outside the enumeration gives null here, whereas opening such a value throws.
    EXPECT_EQ(OfficialAccountService::GetOfficialAccount(static_cast<OfficialAccountType>(3)),
              nullptr);
}

TEST_F(OfficialAccountTest, TheAccountsLinkTheSameHandleInAppAndOnTheWeb) {
    struct Case {
        const Orvenna::GameFramework::OfficialAccount& account;
        std::string schemePrefix;
        std::string webPrefix;
        std::string package;
    };
    const Case cases[] = {
        {OfficialAccountSettings::Twitter(), "twitter://user?screen_name=", "https://twitter.com/",
         "com.twitter.android"},
        {OfficialAccountSettings::Facebook(), "fb://profile/", "https://www.facebook.com/",
         "com.facebook.katana"},
        {OfficialAccountSettings::Instagram(),
         "instagram://user?username=", "https://www.instagram.com/", "com.instagram.android"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.account.UrlScheme().starts_with(c.schemePrefix)) << c.account.UrlScheme();
        ASSERT_TRUE(c.account.Url().starts_with(c.webPrefix)) << c.account.Url();
        const std::string handle = c.account.UrlScheme().substr(c.schemePrefix.size());
        EXPECT_FALSE(handle.empty());
        EXPECT_EQ(c.account.Url(), c.webPrefix + handle);
        EXPECT_EQ(c.account.PackageName(), c.package);
    }
}

TEST_F(OfficialAccountTest, OpensTheAppWhenInstalledAndTheWebPageOtherwise) {
    // With one app installed, the same test covers both routes: Instagram opens by its scheme, the
    // other two by their web address.
    installed = {"com.instagram.android"};
    accounts->Oepn(OfficialAccountType::INSTAGRAM);
    accounts->Oepn(OfficialAccountType::TWITTER);
    accounts->Oepn(OfficialAccountType::FACEBOOK);
    const std::vector<std::string> expected = {OfficialAccountSettings::Instagram().UrlScheme(),
                                               OfficialAccountSettings::Twitter().Url(),
                                               OfficialAccountSettings::Facebook().Url()};
    EXPECT_EQ(run.opened, expected);
    // One query for each account opened, including the two whose app is absent.
    EXPECT_EQ(deviceImpl->asked.size(), 3u);
    EXPECT_THROW(accounts->Oepn(static_cast<OfficialAccountType>(7)), Engine::ArgumentException);
    // The count is still three, so the rejected type opened nothing before it threw.
    EXPECT_EQ(run.opened.size(), 3u);
}

}  // namespace
