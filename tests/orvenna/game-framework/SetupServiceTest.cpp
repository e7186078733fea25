/*
 * Runs the framework's two set-ups, bootstrap and then title, on the shipped content and checks
 * what can hold them up or end them: the consent question, a required update and a failing step.
 * Further tests cover the exception handler that the title set-up installs when its second
 * argument is true. Whatever country, language or remote values a test needs are put in place
 * before the set-up starts. Await runs a task to its end, while RunFor only lets time pass, so
 * that a task still waiting can be observed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/async/Tasks.h"
#include "engine/core/Exception.h"
#include "engine/scene/RunTitleSettings.h"
#include "orvenna/av/AudioService.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/OVException.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/GFAddressRegistryService.h"
#include "orvenna/game-framework/GFException.h"
#include "orvenna/game-framework/GFOVExceptionHandler.h"
#include "orvenna/game-framework/GFSetupService.h"
#include "orvenna/privacy/GDPRService.h"
#include "orvenna/privacy/view/GDPRDialog.h"
#include "orvenna/settings/SettingsService.h"
#include "orvenna/view/ui/DialogService.h"
#include "orvenna/view/ui/MessageDialog.h"
#include "orvenna/view/ui/ScrollableMessageDialog.h"
#include "support/orvenna/LocalizedDialogFixture.h"

using Orvenna::Base::OVException;
using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::AppUpdateDialog;
using Orvenna::GameFramework::GFException;
using Orvenna::GameFramework::GFOVExceptionHandler;
using Orvenna::GameFramework::GFSetupService;
using Orvenna::Privacy::View::GDPRDialog;
using Orvenna::View::UI::MessageDialog;
using Orvenna::View::UI::ScrollableMessageDialog;

namespace {

// Both set-ups on the shipped content, as the game's first two scenes run them.
class SetupServiceTest : public Testing::LocalizedDialogFixture {
protected:
    // The settings go in before the service is fetched, so the set-up cannot have seen others. The
    // fragment starts with a comma because it continues a JSON object that already has members.
    SetupServiceTest() {
        // The title's footer offers the privacy settings, so a refusal is explained.
        Engine::InstallRunTitleSettings(
            std::make_unique<Engine::TitleSettings>(Engine::TitleSettings::FromText(
                Testing::LocalizeRun::Settings(
                    R"(, "UserSettingsDialogSettings": {"EnabledFooterContentTypes": )"
                    R"(["Orvenna", "TermsOfService", "PrivacySettings"]})"),
                "settings.json")));
        setup = ServiceLocator::Get<GFSetupService>();
    }

    // Every title set-up in these tests follows a bootstrap that succeeded. The helper returns
    // void because GoogleTest's ASSERT macros need that.
    void Bootstrap() {
        auto task = setup->SetupAppBootstrapAsync();
        Await(task, 600);
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << Failure(task);
    }
    // Gives a failed assertion some text to show. Only a faulted task holds an exception, so the
    // other states are answered first; the stored exception has to be rethrown before its message
    // can be read. It is a template because the tasks of the two set-ups may differ in type.
    template <class T>
    static std::string Failure(const T& task) {
        if (!task.IsFaulted()) return task.IsCompleted() ? "done" : "still running";
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    // Takes the JSON value to put under the firebase key: the argument {"MinVersionAnd": "43"} is
    // written as {"firebase": {"MinVersionAnd": "43"}}. Call it before Bootstrap, as the values
    // are picked up while the application runs.
    void Remote(const std::string& firebase) {
        Testing::WriteText(folder.Path() / "data/remote.json", R"({"firebase": )" + firebase + "}");
    }

    // The title set-up waits on the consent question; a refusal brings the data-privacy
    // notice, also awaited.
    void FirstStartInGermany(bool consent) {
        run.device.country = "DE";
        UseLanguage("en");
        Bootstrap();
        // Not awaited here: the task cannot finish until the question is answered, and the answer
        // comes from the tap below.
        auto title = setup->SetupAppTitleAsync({}, false);
        RunFor(2);
        auto* question = Open<GDPRDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_FALSE(title.IsCompleted()) << "the set-up waits for the answer";
        Tap(*question, consent ? "Body/Answers/ConsentButton" : "Body/Answers/DontConsentButton");
        RunFor(1);
        auto* notice = Open<ScrollableMessageDialog>();
        // Checks both outcomes at once: a refusal must bring the notice, and consent must not.
        ASSERT_EQ(notice != nullptr, !consent);
        if (notice) {
            EXPECT_FALSE(title.IsCompleted());
            // Closing the notice is what lets the waiting set-up continue after a refusal.
            notice->Close();
        }
        Await(title, 600);
        ASSERT_TRUE(title.IsCompletedSuccessfully()) << Failure(title);
        EXPECT_EQ(ServiceLocator::Get<Orvenna::Privacy::GDPRService>()->Refused(), !consent);
    }

    // Not owned; the service belongs to the ServiceLocator.
    GFSetupService* setup = nullptr;
};

// A dialog loader whose every load fails, at once or a frame later.
struct BrokenDialogLoader final : Orvenna::View::UI::IDialogLoader {
    // Keeps a pointer to the caller's counter, because the loader itself is handed over to the
    // DialogService.
    BrokenDialogLoader(int& loads, bool atOnce) : loads(&loads), atOnce(atOnce) {}
    Engine::Task<Engine::Handle<Orvenna::View::UI::DialogBase>> LoadDialogAsync(
        std::string, Engine::Scene*, Engine::CancellationToken) override {
        // Counted before the failure, so a second attempt would show up even though no load
        // succeeds.
        ++*loads;
        // The co_await makes this function a coroutine in both modes, so the exception ends up in
        // the returned task. The flag decides only whether that happens before or after a frame
        // has passed.
        if (!atOnce) co_await Engine::Tasks::NextFrame();
        throw Engine::InvalidOperationException("The dialog master is broken.");
    }
    // No load ever yields a dialog, so there is nothing to destroy.
    void DestroyDialog(Orvenna::View::UI::DialogBase&) override {}
    int* loads;
    bool atOnce;
};

TEST(GFOVExceptionHandlerTest, TagsGoWithTheWhiteSpaceAfterThemLineByLine) {
    // Within a line, everything from the first opening bracket to the last closing one goes, with
    // the white space after it. That is why "Load [a] failed [b] twice" loses "failed" too and
    // becomes "Load twice". A line break counts as such white space, so a line holding only a tag
    // disappears, but a match never starts on one line and ends at a bracket on the next.
    const std::pair<const char*, const char*> cases[] = {
        {"[app] Stage data missing", "Stage data missing"},
        {"Load [a] failed [b] twice", "Load twice"},
        {"[x] first\n[y] second", "first\nsecond"},
        {"[x]\n[y] second", "second"},
        {"no tags here", "no tags here"},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(GFOVExceptionHandler::StripTags(message), shown) << message;
}

TEST_F(SetupServiceTest, AFirstStartInJapanAsksNothingAndEndsWithEveryServiceUp) {
    run.device.country = "JP";
    UseLanguage("ja");
    Bootstrap();
    EXPECT_TRUE(ServiceLocator::Get<Orvenna::AV::AudioService>()->IsInitialized());
    EXPECT_TRUE(
        ServiceLocator::Get<Orvenna::GameFramework::GFAddressRegistryService>()->IsInitialized());
    auto title = setup->SetupAppTitleAsync({}, false);
    Await(title, 600);
    ASSERT_TRUE(title.IsCompletedSuccessfully()) << Failure(title);
    EXPECT_TRUE(title.Result());
    EXPECT_EQ(Open<GDPRDialog>(), nullptr);
    // The cast gives null for a handler of another type and also for no handler at all; either way
    // the debug handler was not installed.
    EXPECT_EQ(dynamic_cast<GFOVExceptionHandler*>(OVException::Handler().get()), nullptr)
        << "a release build keeps the default handler";
}

TEST_F(SetupServiceTest, AFirstStartInGermanyWaitsForConsent) {
    FirstStartInGermany(true);
}

TEST_F(SetupServiceTest, AFirstStartInGermanyExplainsARefusal) {
    FirstStartInGermany(false);
}

TEST_F(SetupServiceTest, ARequiredUpdateFromTheRemoteValuesNeverLetsTheTitleGoOn) {
    // The run's build number is 42.
    Remote(R"({"MinVersionAnd": "43"})");
    run.device.country = "JP";
    UseLanguage("en");
    Bootstrap();
    RunFor(1);  // the remote values arrive
    auto title = setup->SetupAppTitleAsync({}, false);
    // Time passes instead of an Await, since the task is meant to stay unfinished for as long as
    // the update dialog stands.
    RunFor(10);
    EXPECT_NE(Open<AppUpdateDialog>(), nullptr);
    EXPECT_FALSE(title.IsCompleted());
}

TEST_F(SetupServiceTest, TheDebugHandlerShowsEachNewExceptionOnceAsAnErrorDialog) {
    UseLanguage("en");
    Bootstrap();
    auto title = setup->SetupAppTitleAsync({}, true);
    Await(title, 600);
    ASSERT_TRUE(title.IsCompletedSuccessfully()) << Failure(title);
    auto handler = std::dynamic_pointer_cast<GFOVExceptionHandler>(OVException::Handler());
    ASSERT_NE(handler, nullptr);

    // The same exception pointer is handed in twice below, because the handler is expected to
    // recognise an exception it has already dealt with.
    const auto failure = std::make_exception_ptr(GFException("Stage data missing"));
    EXPECT_TRUE(handler->InternalHandleException(failure, false));
    RunFor(1);
    auto* dialog = Open<MessageDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->RawTitle(), "Error");
    EXPECT_EQ(dialog->RawMessage(), "Stage data missing") << "the application's tag is gone";
    // The first dialog has to be gone before the second call, or the final check would find it and
    // could not tell it from a new one.
    dialog->Close();
    RunFor(1);
    EXPECT_FALSE(handler->InternalHandleException(failure, false)) << "handled before";
    RunFor(1);
    EXPECT_EQ(Open<MessageDialog>(), nullptr);
}

TEST_F(SetupServiceTest, AnErrorDialogThatCannotOpenIsReportedOnceAndOpensNoOther) {
    // The two modes reach the handler by different paths, with the load failing either during the
    // call that opens the dialog or after that call has returned.
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "failing at once" : "failing a frame later");
        int loads = 0;
        // Replaces the loader of the shared service, so from here on no dialog can open, the error
        // dialog included.
        ServiceLocator::Get<Orvenna::View::UI::DialogService>()->Initialize(
            std::make_shared<BrokenDialogLoader>(loads, atOnce));
        auto handler = std::make_shared<GFOVExceptionHandler>();
        // Installed as the global handler as well, so that a failure of the error dialog can come
        // back to it. Answering that with another dialog would fail again, and loads would rise
        // above 1.
        OVException::SetHandler(handler);
        // The list of errors keeps growing over both passes, so only the lines added after this
        // point are counted.
        const std::size_t errorsBefore = run.Rig().Errors().size();
        EXPECT_TRUE(handler->InternalHandleException(
            std::make_exception_ptr(GFException("Stage data missing")), false));
        RunFor(1);
        EXPECT_EQ(loads, 1) << "the failed error dialog is not answered by another";
        const auto& errors = run.Rig().Errors();
        EXPECT_EQ(
            std::count_if(errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore), errors.end(),
                          [](const std::string& line) {
                              return line.find("The dialog master is broken.") != std::string::npos;
                          }),
            1)
            << "the dialog's failure is still reported";
    }
}

TEST_F(SetupServiceTest, AFailingStepEndsTheBootstrapBeforeTheStepsAfterIt) {
    UseLanguage("en");
    // An audio mixer that cannot be read fails the audio step.
    content.Write("Audio/AudioMixer.json", "{ broken");
    // Started directly and not through Bootstrap, which asserts success.
    auto task = setup->SetupAppBootstrapAsync();
    Await(task, 600);
    ASSERT_TRUE(task.IsFaulted()) << Failure(task);
    // The address registry comes after the audio step, so it must still be untouched.
    EXPECT_FALSE(
        ServiceLocator::Get<Orvenna::GameFramework::GFAddressRegistryService>()->IsInitialized());
}

}  // namespace
