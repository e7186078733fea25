/*
 * Tests the decision whether an update is needed and the dialog that asks for it. A fake
 * application supplies the installed build number and the store address from two strings of the
 * fixture, so a test changes either one by assigning to it. TryUpdateAsync compares that build
 * number with the minimum it is passed. When the build is too old, the dialog opens and the task
 * stays pending, even after OK, while the quit option decides whether the application then quits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::Application::ApplicationService;
using Orvenna::Base::Application::ApplicationServiceImpl;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::AppUpdateDetector;
using Orvenna::GameFramework::AppUpdateDialog;
using Orvenna::GameFramework::AppUpdateService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The build number and store page a test sets.
struct FakeApplication final : ApplicationServiceImpl {
    // Pointers, not copies, so a later assignment in a test is seen by the next call. The strings
    // must outlive this object.
    std::string* version;
    std::string* store;
    FakeApplication(std::string& v, std::string& s) : version(&v), store(&s) {}
    std::string GetCurrentExternalVersion() override { return "1.0.0"; }
    std::string GetCurrentInternalVersion() override { return *version; }
    std::string GetApplicationStoreUrl() override { return *store; }
    std::string GetReviewStoreUrl() override { return *store; }
};

class AppUpdateTest : public Testing::LocalizedDialogFixture {
protected:
    AppUpdateTest() {
        application_ =
            std::make_unique<ApplicationService>(std::make_unique<FakeApplication>(version, store));
        // The locator gets a plain pointer while the fixture keeps ownership. Added before the
        // update service is fetched, so a lookup made during that fetch can find the fake.
        ServiceLocator::Add(application_.get());
        updates = ServiceLocator::Get<AppUpdateService>();
        updates->AssetsLoader()->SetIconTextureAddress("System/Textures/AppIcon");
        UseLanguage("en");
    }

    // These strings are declared before application_, so they are destroyed after the fake that
    // points to them.
    std::string version = "12";
    std::string store = "https://store.example/apps/rovlet";
    AppUpdateService* updates = nullptr;

private:
    std::unique_ptr<ApplicationService> application_;
};

TEST_F(AppUpdateTest, TheDetectorComparesBuildNumbers) {
    struct Case {
        const char* current;
        const char* minimum;
        bool update;
    };
    // Only a current number below the minimum asks for an update: 12 against 13 does, 13 against
    // 13 does not. An empty text on either side, or a current number of zero or less, means no
    // update, even though 0 and -5 are below 13. Blanks around the number and a leading plus sign
    // are accepted.
    const Case cases[] = {
        {"12", "13", true},  {"13", "13", false}, {"14", "13", false}, {"0", "13", false},
        {"12", "0", false},  {"", "13", false},   {"12", "", false},   {"12", " 13 ", true},
        {"-5", "13", false}, {"12", "+13", true},
    };
    AppUpdateDetector detector;
    for (const Case& c : cases) {
        version = c.current;
        EXPECT_EQ(detector.ShouldUpdateApp(c.minimum), c.update) << c.current << " " << c.minimum;
    }
    version = "12";
    // Text that is not a whole number throws instead of counting as "no update". The next value
    // has the right form but is beyond 2147483647, the largest 32-bit integer, and gives the other
    // exception.
    EXPECT_THROW(detector.ShouldUpdateApp("1.2"), Engine::FormatException);
    EXPECT_THROW(detector.ShouldUpdateApp("99999999999"), Engine::OverflowException);
    // The installed number is parsed as strictly as the minimum.
    version = "build 7";
    EXPECT_THROW(detector.ShouldUpdateApp("13"), Engine::FormatException);
}

TEST_F(AppUpdateTest, NoUpdateNeededShowsNothing) {
    auto task = updates->TryUpdateAsync("0");
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    // The format error of the detector arrives here as a faulted task, not as an exception from
    // the call.
    auto bad = updates->TryUpdateAsync("1.2");
    EXPECT_TRUE(bad.IsFaulted());
    Frame();
    EXPECT_EQ(Open<AppUpdateDialog>(), nullptr);
}

TEST_F(AppUpdateTest, ARequiredUpdateKeepsTheDialogUpAndSendsEveryOkToTheStore) {
    // The option has to be off here, or OK would end in a quit and the second tap could not be
    // tested.
    updates->SetAppQuitIfUpdateRequired(false);
    auto task = updates->TryUpdateAsync("13");
    RunFor(1);
    auto* dialog = Open<AppUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->IconImage(), nullptr);
    EXPECT_NE(dialog->IconImage()->texture, nullptr) << "the application icon is shown";

    Back();
    TapAt({5, 5});
    RunFor(1);
    EXPECT_EQ(Open<AppUpdateDialog>(), dialog) << "neither the back key nor the outside closes it";

    Tap(*dialog, "Body/Buttons/OkButton");
    EXPECT_THAT(run.opened, ElementsAre(store));
    // Two seconds is longer than the delay before a quit in the next test, so a quit would have
    // shown by now.
    RunFor(2);
    EXPECT_FALSE(task.IsCompleted()) << "it waits for good";
    EXPECT_FALSE(Engine::Runtime::Current().IsQuitting());
    EXPECT_EQ(Open<AppUpdateDialog>(), dialog);
    Tap(*dialog, "Body/Buttons/OkButton");
    EXPECT_THAT(run.opened, ElementsAre(store, store));
}

TEST_F(AppUpdateTest, WithQuittingOnTheApplicationQuitsASecondAfterOk) {
    store.clear();  // no store page: OK still ends the wait, and the quit follows
    auto task = updates->TryUpdateAsync("13");
    RunFor(1);
    auto* dialog = Open<AppUpdateDialog>();
    ASSERT_NE(dialog, nullptr);
    Tap(*dialog, "Body/Buttons/OkButton");
    EXPECT_THAT(run.opened, IsEmpty());
    // The two runs bracket the delay: no quit after 0.5 s, a quit by 1.5 s.
    RunFor(0.5);
    EXPECT_FALSE(Engine::Runtime::Current().IsQuitting());
    RunFor(1);
    EXPECT_TRUE(Engine::Runtime::Current().IsQuitting());
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(AppUpdateTest, TheDialogReadsWellInEveryLanguage) {
    for (const char* language : {"en", "ja", "zh-Hans", "zh-Hant", "ko"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        updates->SetAppQuitIfUpdateRequired(false);
        auto task = updates->TryUpdateAsync("13");
        RunFor(1);
        auto* dialog = Open<AppUpdateDialog>();
        ASSERT_NE(dialog, nullptr);
        std::printf("shot %s\n", Shot(std::string("AppUpdateDialog-") + language).c_str());
        EXPECT_THAT(ClippedTexts(dialog->Owner(), *dialog->Body()), IsEmpty());
        // Removes the dialog so that Open finds the new one, built in the next language, on the
        // next round.
        dialog->DestroySelf();
        RunFor(1);
    }
}

}  // namespace
