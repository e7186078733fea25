/*
 * Checks the consent gate, the consent question and the stored state of the GDPR service in a
 * simulated run whose device country the test picks. The fixture owns a data folder and the run on
 * top of it: Restart builds a new run on the same folder, so what was stored carries over, while
 * NewInstall first moves to an unused folder. A gate and a question are separate tasks; the
 * question's answer is stored first, and gates already waiting complete in a later frame.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/async/TaskCompletionSource.h"
#include "orvenna/privacy/ConsenterExtensions.h"
#include "orvenna/privacy/GDPRService.h"
#include "support/orvenna/LocalizeRun.h"

using namespace Orvenna::Privacy;
using Orvenna::Base::Service::ServiceLocator;

namespace {

// A confirmer whose answer the test gives, counting how often it was asked.
class ScriptedConfirmer final : public IGDPRConfirmer {
public:
    Engine::Task<bool> ConfirmAsync() override {
        ++asked;
        if (throws) throw Engine::InvalidOperationException("The dialog broke.");
        // A new source for each asking, so the test must complete the one from the latest call;
        // when throws is set this line is not reached and answer stays as it was.
        answer = Engine::TaskCompletionSource<bool>();
        return answer.GetTask();
    }
    int asked = 0;
    bool throws = false;
    Engine::TaskCompletionSource<bool> answer;
};

class GDPRServiceTest : public ::testing::Test {
protected:
    // Looked up on each call, because Restart destroys the run and a reference kept across it
    // could dangle.
    GDPRService& Gdpr() { return *ServiceLocator::Get<GDPRService>(); }
    void Restart(const std::string& country) {
        // The old run must go first: in the assignment alone the new run would be built while the
        // old one still existed on the same data folder.
        run = nullptr;
        run = std::make_unique<Testing::LocalizeRun>(data);
        run->device.country = country;
    }
    // A new device and store: the next Restart starts from nothing.
    void NewInstall(const std::string& country) {
        data = folder.Path() / std::to_string(++installs);
        Restart(country);
    }

    int installs = 0;

    // Declaration order matters: data is built from folder and run from data, and destruction in
    // reverse ends the run before its folder goes.
    Testing::TemporaryFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::unique_ptr<Testing::LocalizeRun> run = std::make_unique<Testing::LocalizeRun>(data);
};

}  // namespace

// Each row: the device's country and the stored state, and what the gate answers at once.
TEST_F(GDPRServiceTest, TheGateAnswersAtOnceForEveryStoredStateOutsideAnOpenQuestion) {
    struct Case {
        const char* country;
        // Empty means that neither Consent nor Refuse is called, as an empty optional equals no
        // status; the state is then expected to be NOT_SET.
        std::optional<GDPRStatus> stored;
        bool result;
    };
    for (const Case c : {
             Case{"JP", std::nullopt, true},
             Case{"de", std::nullopt, true},  // lower case is no target
             Case{"JP", GDPRStatus::CONSENT, true},
             Case{"DE", GDPRStatus::CONSENT, true},
             Case{"JP", GDPRStatus::NOT_CONSENT, false},
             Case{"DE", GDPRStatus::NOT_CONSENT, false},
         }) {
        SCOPED_TRACE(c.country);
        NewInstall(c.country);
        if (c.stored == GDPRStatus::CONSENT) Gdpr().Consent();
        if (c.stored == GDPRStatus::NOT_CONSENT) Gdpr().Refuse();
        // Across a restart too: the answer is read from the store, never cached.
        for (int start = 0; start < 2; ++start) {
            auto gate = Gdpr().HasConsentedAsync();
            ASSERT_TRUE(gate.IsCompleted());
            EXPECT_EQ(gate.Result(), c.result);
            ScriptedConfirmer confirmer;
            auto ask =
                Gdpr().ConfirmAsync(std::shared_ptr<IGDPRConfirmer>(&confirmer, [](auto*) {}));
            EXPECT_TRUE(ask.IsCompleted());
            EXPECT_EQ(confirmer.asked, 0);
            // A refusal made through Refuse leaves Canceled false; in the next test a no given to
            // the question sets it.
            EXPECT_FALSE(Gdpr().Canceled());
            EXPECT_EQ(Gdpr().GetState(), c.stored.value_or(GDPRStatus::NOT_SET));
            Restart(c.country);
        }
    }
}

TEST_F(GDPRServiceTest, InATargetCountryEveryWaitEndsInTheFrameAfterTheAnswer) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        NewInstall("DE");
        EXPECT_TRUE(Gdpr().Needed());
        // This gate starts before any question is asked and must keep waiting; late, below, joins
        // while the question is open. Both have to end with the same answer.
        auto early = Gdpr().HasConsentedAsync();
        run->Rig().Frames(3);
        EXPECT_FALSE(early.IsCompleted());

        auto confirmer = std::make_shared<ScriptedConfirmer>();
        auto ask = Gdpr().ConfirmAsync(confirmer);
        auto late = Gdpr().HasConsentedAsync();
        EXPECT_EQ(confirmer->asked, 1);
        run->Rig().Frames(2);
        EXPECT_FALSE(early.IsCompleted() || late.IsCompleted() || ask.IsCompleted());

        confirmer->answer.TrySetResult(yes);
        EXPECT_TRUE(ask.IsCompletedSuccessfully());  // the answer is stored before it completes
        EXPECT_EQ(Gdpr().GetState(), yes ? GDPRStatus::CONSENT : GDPRStatus::NOT_CONSENT);
        EXPECT_FALSE(early.IsCompleted());
        // Completing the source finishes ask at once, but the gates notice the stored state only
        // when a frame runs.
        run->Rig().Frame();
        ASSERT_TRUE(early.IsCompleted() && late.IsCompleted());
        EXPECT_EQ(early.Result(), yes);
        EXPECT_EQ(late.Result(), yes);
        EXPECT_EQ(Gdpr().Canceled(), !yes);

        // The next start asks nothing and answers at once.
        Restart("DE");
        EXPECT_FALSE(Gdpr().Needed());
        auto next = Gdpr().HasConsentedAsync();
        ASSERT_TRUE(next.IsCompleted());
        EXPECT_EQ(next.Result(), yes);
    }
}

TEST_F(GDPRServiceTest, AFailingConfirmerStoresNothingAndANullOneKeepsCanceled) {
    run->device.country = "FR";
    auto broken = std::make_shared<ScriptedConfirmer>();
    broken->throws = true;
    // The confirmer's exception ends up in the returned task instead of leaving the call, and the
    // state stays NOT_SET, so the question is still unanswered.
    auto ask = Gdpr().ConfirmAsync(broken);
    ASSERT_TRUE(ask.IsCompleted());
    EXPECT_TRUE(ask.IsFaulted());
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::NOT_SET);

    // With no confirmer to ask, the canceled flag decides: the state goes from NOT_SET to
    // NOT_CONSENT without a question.
    Gdpr().SetCanceled(true);
    auto none = Gdpr().ConfirmAsync(nullptr);
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_EQ(Gdpr().GetState(), GDPRStatus::NOT_CONSENT);  // the earlier asking's refusal
}

TEST_F(GDPRServiceTest, StateReadsAndTheTargetList) {
    run->device.country = "GB";
    EXPECT_TRUE(Gdpr().IsGDPRTargetLocale());
    EXPECT_TRUE(Gdpr().Truthy());
    EXPECT_FALSE(Gdpr().Consented());
    EXPECT_FALSE(Gdpr().Refused());
    Gdpr().Refuse();
    EXPECT_TRUE(Gdpr().Refused());
    EXPECT_FALSE(Gdpr().Truthy());
    // Consented is false for NOT_SET and true after a refusal, so it must not be read as
    // agreement; Truthy is the one that turns false here.
    EXPECT_TRUE(Gdpr().Consented());
    EXPECT_EQ(GDPRSettings::DefaultGDPRLocales().size(), 31u);

    // A title's own list replaces the framework's; an empty one asks nowhere.
    run = nullptr;
    run = std::make_unique<Testing::LocalizeRun>(
        folder.Path() / "own",
        Testing::LocalizeRun::Settings(R"(, "GDPRSettings": {"GDPRLocales": ["JP"]})"));
    run->device.country = "JP";
    EXPECT_TRUE(Gdpr().IsGDPRTargetLocale());
    // The country is read at each call: changing it in the same run flips the result without a
    // restart.
    run->device.country = "DE";
    EXPECT_FALSE(Gdpr().IsGDPRTargetLocale());
    run = nullptr;
    run = std::make_unique<Testing::LocalizeRun>(
        folder.Path() / "none",
        Testing::LocalizeRun::Settings(R"(, "GDPRSettings": {"GDPRLocales": []})"));
    EXPECT_FALSE(Gdpr().IsGDPRTargetLocale());
}
