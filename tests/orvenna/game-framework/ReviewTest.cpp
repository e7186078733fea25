/*
 * Follows a review request from the decision whether to ask, through the dialog or the store's own
 * screen, to the two settings that limit the next one: the time of the latest request and the
 * latest reviewed version. The fixture registers fake application and device services before it
 * gets the review service. Tests steer these fakes by assigning to the fixture's version and os
 * strings, and let the request interval pass by moving the clock. A test that asks twice must move
 * the clock past the interval in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "orvenna/base/ApplicationService.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/review/PlayStoreService.h"
#include "orvenna/game-framework/review/ReviewRequester.h"
#include "orvenna/game-framework/review/ReviewService.h"
#include "orvenna/settings/SettingsService.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::Review::GFReviewDialog;
using Orvenna::GameFramework::Review::ReviewRequester;
using Orvenna::GameFramework::Review::ReviewService;
using Orvenna::PlayStore::PlayStoreService;
using Orvenna::Settings::SettingsKey;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Keeps a pointer to the caller's string instead of a copy, so that assigning a new version in a
// test shows at the next call. The string must outlive this object.
struct FakeApplication final : Orvenna::Base::Application::ApplicationServiceImpl {
    explicit FakeApplication(std::string& v) : version(&v) {}
    std::string GetCurrentExternalVersion() override { return "1.0.0"; }
    std::string GetCurrentInternalVersion() override { return *version; }
    std::string GetApplicationStoreUrl() override { return "https://store.example/rovlet"; }
    std::string GetReviewStoreUrl() override { return "https://store.example/rovlet/review"; }
    std::string* version;
};

struct FakeDevice final : Orvenna::Base::Device::DeviceServiceImpl {
    explicit FakeDevice(std::string& v) : os(&v) {}
    std::string GetOSVersion() override { return *os; }
    std::string GetUUID() override { return "device"; }
    bool IsInstalled(std::string_view, std::string_view) override { return false; }
    std::string* os;
};

class ReviewTest : public Testing::LocalizedDialogFixture {
protected:
    ReviewTest() {
        application_ = std::make_unique<Orvenna::Base::Application::ApplicationService>(
            std::make_unique<FakeApplication>(version));
        device_ = std::make_unique<Orvenna::Base::Device::DeviceService>(
            std::make_unique<FakeDevice>(os));
        // The locator is handed raw pointers; the fixture's unique_ptr members keep the ownership.
        // Both services are added before ReviewService is asked for.
        ServiceLocator::Add(application_.get());
        ServiceLocator::Add(device_.get());
        reviews = ServiceLocator::Get<ReviewService>();
        reviews->SetAppIconTextureAddress("System/Textures/AppIcon");
        UseLanguage("en");
    }
    void Advance(double seconds) { run.Rig().clock().Advance(seconds); }
    // A result of 0 stands for a setting that was never stored, which is how the tests recognise a
    // version that was not reviewed.
    int Stored(SettingsKey key) {
        return ServiceLocator::Get<Orvenna::Settings::SettingsService>()->GetInt(key, 0);
    }
    // Starts a request with the framework's own requester and runs until its dialog is up.
    GFReviewDialog* RequestWithDialog(Engine::Task<>& task) {
        // The task goes out through the parameter because it is still pending while the dialog is
        // up. The returned pointer is null when no dialog opened, so callers assert on it first.
        task = reviews->RequestAsync(std::make_shared<ReviewRequester>());
        RunFor(1);
        return Open<GFReviewDialog>();
    }

    // These strings are declared ahead of the two services, so they are constructed before the
    // fakes take their addresses and destroyed after them.
    std::string version = "12";
    std::string os = "4.4";  // older than the store's own review screen
    ReviewService* reviews = nullptr;

private:
    std::unique_ptr<Orvenna::Base::Application::ApplicationService> application_;
    std::unique_ptr<Orvenna::Base::Device::DeviceService> device_;
};

TEST_F(ReviewTest, RequestsAreLimitedByTheIntervalAndTheReviewedVersion) {
    EXPECT_TRUE(reviews->CanRequest()) << "a fresh install with version 12";
    reviews->UpdateLatestRequestTime();
    EXPECT_EQ(Stored(SettingsKey::LatestReviewRequestTime), ReviewService::Now());
    // The interval has to be exceeded, not just reached: after 3600 seconds the request is still
    // refused, after 3601 it is allowed. The other tests advance by 3601 for this reason.
    Advance(3600);
    EXPECT_FALSE(reviews->CanRequest()) << "exactly the interval later";
    Advance(1);
    EXPECT_TRUE(reviews->CanRequest());

    // The clock has not moved since the request was allowed, so the refusal below comes from the
    // stored version 12 alone. Changing the version to "13" lifts it.
    reviews->UpdateReviewedCurrentVersion();
    EXPECT_EQ(Stored(SettingsKey::LatestReviewedVersion), 12);
    EXPECT_FALSE(reviews->CanRequest());
    version = "13";
    EXPECT_TRUE(reviews->CanRequest());
    version = "";
    EXPECT_FALSE(reviews->CanRequest()) << "an empty version counts as reviewed";
    // Unlike the empty text, a version that is not a number is not treated as reviewed; the
    // exception reaches the caller.
    version = "12b";
    EXPECT_THROW(reviews->CanRequest(), Engine::FormatException);
}

TEST_F(ReviewTest, TheReviewButtonOpensTheStoreAndMarksTheVersionReviewed) {
    // Taken before the request, because opening the dialog runs for a second. A time stored only
    // when the dialog was answered would be later than this one.
    const auto asked = ReviewService::Now();
    Engine::Task<> task;
    GFReviewDialog* dialog = RequestWithDialog(task);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Stored(SettingsKey::LatestReviewRequestTime), asked)
        << "stored before the player answers";
    ASSERT_NE(dialog->IconImage(), nullptr);
    EXPECT_NE(dialog->IconImage()->texture, nullptr) << "the application icon is shown";
    EXPECT_THAT(ClippedTexts(dialog->Owner(), *dialog->Body()), IsEmpty());
    std::printf("shot %s\n", Shot("GFReviewDialog").c_str());

    Tap(*dialog, "Body/Buttons/OkButton");
    RunFor(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_THAT(run.opened, ElementsAre("https://store.example/rovlet/review"));
    EXPECT_EQ(Stored(SettingsKey::LatestReviewedVersion), 12);
    EXPECT_EQ(Open<GFReviewDialog>(), nullptr);

    // 7200 seconds are well past the interval, so only the reviewed version can stop this request.
    // The task is already complete when the call returns, and the extra frame gives an unwanted
    // dialog the chance to appear.
    Advance(7200);
    auto again = reviews->RequestAsync(std::make_shared<ReviewRequester>());
    EXPECT_TRUE(again.IsCompleted()) << "the reviewed version is not asked again";
    Frame();
    EXPECT_EQ(Open<GFReviewDialog>(), nullptr);
}

TEST_F(ReviewTest, EveryOtherWayOutIsARefusalThatStillCountsAsARequest) {
    const std::pair<const char*, std::function<void(GFReviewDialog&)>> ways[] = {
        {"cancel", [this](GFReviewDialog& d) { Tap(d, "Body/Buttons/CancelButton"); }},
        {"close", [this](GFReviewDialog& d) { Tap(d, "Body/CloseButton"); }},
        {"back key", [this](GFReviewDialog&) { Back(); }},
        {"outside",
         [this](GFReviewDialog&) {
             TapAt({5, 5});
         }},
        {"destroyed", [](GFReviewDialog& d) { d.DestroySelf(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // Every round stores a new request time, so the next round needs more than 3600 seconds to
        // pass before a dialog opens again.
        Advance(3601);
        Engine::Task<> task;
        GFReviewDialog* dialog = RequestWithDialog(task);
        ASSERT_NE(dialog, nullptr);
        // Read while the dialog is still up. Comparing it after the dialog has gone shows that a
        // refusal does not move the request time.
        const int requested = Stored(SettingsKey::LatestReviewRequestTime);
        leave(*dialog);
        RunFor(1);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(Open<GFReviewDialog>(), nullptr);
        EXPECT_EQ(Stored(SettingsKey::LatestReviewRequestTime), requested);
        EXPECT_EQ(Stored(SettingsKey::LatestReviewedVersion), 0);
        EXPECT_FALSE(reviews->CanRequest()) << "the interval starts again";
    }
    EXPECT_THAT(run.opened, IsEmpty());
}

TEST_F(ReviewTest, TheStoresOwnScreenIsUsedWhereTheOsVersionReadsAsNewEnough) {
    struct Case {
        const char* os;
        bool supported;
    };
    // One number or two joined by a dot are compared with the required version. Text with two
    // dots, such as "8.1.0", and empty text count as unsupported and do not throw.
    const Case cases[] = {{"4.4", false}, {"5", true},      {"5.0", true},
                          {"13", true},   {"8.1.0", false}, {"", false}};
    auto& store = *ServiceLocator::Get<PlayStoreService>();
    for (const Case& c : cases) {
        // The fake device reads this string through its pointer, so the same store service answers
        // differently in each round.
        os = c.os;
        EXPECT_EQ(store.IsSupportedStoreReview(), c.supported) << c.os;
    }

    os = "13";
    auto task = reviews->RequestAsync(std::make_shared<ReviewRequester>());
    RunFor(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Open<GFReviewDialog>(), nullptr);
    EXPECT_EQ(Stored(SettingsKey::LatestReviewedVersion), 0) << "the store's screen tells nothing";
    // With no dialog to look at, the service lines are the trace the store's flow leaves. Both
    // steps must occur; their order is not checked.
    const auto lines = run.ServiceLines();
    EXPECT_THAT(lines, Contains(HasSubstr("RequestReviewFlow")));
    EXPECT_THAT(lines, Contains(HasSubstr("LaunchReviewFlow")));
    // The request time is stored on this path as well, so asking again at once is refused although
    // no version was marked as reviewed.
    EXPECT_FALSE(reviews->CanRequest());
    Advance(3601);
    EXPECT_TRUE(reviews->CanRequest()) << "only the interval limits the next one";
}

}  // namespace
