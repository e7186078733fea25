/*
 * Tests who hears the back key: first the subject that picks one observer per press, then the
 * service that feeds it from the input queue. Observers write their names into a `Journal`, so the
 * order of its entries shows who got which press. The subject distinguishes being stopped, where
 * calls are ignored, from being disposed, where they throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/input/Input.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/input/AndroidBackKeyService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using Orvenna::View::Input::AndroidBackKeyService;
using Orvenna::View::Input::AndroidBackKeySubject;

namespace {

// The recorded callbacks keep a pointer to their journal, so it has to stay in place for as long
// as a press may reach them.
struct Journal {
    std::vector<std::string> calls;
    std::function<void(Engine::Unit)> Record(std::string name) {
        return [this, name](Engine::Unit) { calls.push_back(name); };
    }
};

TEST(AndroidBackKeySubjectTest, OnlyTheHighestPriorityAndAmongEqualsTheLatestHearsAPress) {
    auto subject = AndroidBackKeySubject::Create();
    Journal journal;
    subject->OnNext({});  // nobody there: nothing happens
    auto a = subject->Subscribe(journal.Record("5 first"), 5);
    auto b = subject->Subscribe(journal.Record("0"), 0);
    auto c = subject->Subscribe(journal.Record("5 second"), 5);
    // The first press goes to "5 second", the later of the two at priority 5. With that gone the
    // next goes to "5 first", then to "0", and the last press finds nobody.
    subject->OnNext({});
    c.Dispose();
    subject->OnNext({});
    a.Dispose();
    subject->OnNext({});
    b.Dispose();
    // Disposing twice must do no harm; the observer count below would show a wrong removal.
    b.Dispose();
    subject->OnNext({});
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"5 second", "5 first", "0"}));
    EXPECT_EQ(subject->ObserverCount(), 0u);
}

TEST(AndroidBackKeySubjectTest, EndsAndMisuse) {
    auto subject = AndroidBackKeySubject::Create();
    try {
        (void)subject->Subscribe(nullptr);
        FAIL() << "no action was accepted";
    } catch (const Engine::ArgumentNullException& e) {
        // The message has to name the parameter that was null.
        EXPECT_NE(e.Message().find("'onKeyDown'"), std::string::npos);
    }
    EXPECT_THROW(subject->OnError(nullptr), Engine::ArgumentNullException);

    Journal journal;
    auto kept = subject->Subscribe(journal.Record("before"));
    subject->OnCompleted();
    // Stopped: the list is gone, a newcomer is not registered and no press reaches anyone.
    auto late = subject->Subscribe(journal.Record("after"));
    EXPECT_FALSE(late.IsActive());
    subject->OnNext({});
    // An error after completion is dropped, so `LastError` stays null.
    subject->OnError(std::make_exception_ptr(Engine::IOException("ignored")));
    EXPECT_EQ(subject->LastError(), nullptr);
    kept.Dispose();
    EXPECT_TRUE(journal.calls.empty());

    subject->Dispose();
    // From here the same calls that were ignored on the stopped subject throw.
    EXPECT_THROW(subject->OnNext({}), Engine::ObjectDisposedException);
    EXPECT_THROW((void)subject->Subscribe(journal.Record("x")), Engine::ObjectDisposedException);
    EXPECT_THROW(subject->OnCompleted(), Engine::ObjectDisposedException);

    // A fresh subject, since the first one can no longer take an error. This one stops through
    // `OnError` and keeps the exception it was given.
    auto failing = AndroidBackKeySubject::Create();
    auto gone = failing->Subscribe(journal.Record("x"));
    const auto error = std::make_exception_ptr(Engine::IOException("broken"));
    failing->OnError(error);
    EXPECT_TRUE(failing->IsStopped());
    EXPECT_EQ(failing->LastError(), error);
    failing->OnNext({});
    EXPECT_TRUE(journal.calls.empty());
}

TEST(AndroidBackKeySubjectTest, ASubscriptionMayOutliveItsSubject) {
    Journal journal;
    Engine::Subscription kept;
    {
        auto subject = AndroidBackKeySubject::Create();
        kept = subject->Subscribe(journal.Record("x"));
    }
    // The subject has been released by now, so disposing has to cope with a list that no longer
    // exists.
    kept.Dispose();
    EXPECT_TRUE(journal.calls.empty());
}

TEST(AndroidBackKeyServiceTest, TheServicePollsTheDevicesBackKeyOnceAFrame) {
    Testing::TemporaryFolder folder;
    // Built after `folder`, whose path it uses, and so torn down before it.
    Testing::FrameworkRun run(folder.Path() / "data");
    auto& service = *Orvenna::Base::Service::ServiceLocator::Get<AndroidBackKeyService>();
    Journal journal;
    auto scene = service.OnAndroidBackKeyDownAsObservable().Subscribe(journal.Record("scene"));
    run.Rig().Frame();
    EXPECT_TRUE(journal.calls.empty());
    Engine::Input::Current().QueueBack();
    run.Rig().Frame();
    // A second frame without a new press: the key must be reported once and not again while
    // nothing is queued.
    run.Rig().Frame();
    EXPECT_EQ(journal.calls, std::vector<std::string>{"scene"});
    // A dialog at the same priority came later and takes the key.
    auto dialog = service.OnAndroidBackKeyDownAsObservable().Subscribe(journal.Record("dialog"));
    Engine::Input::Current().QueueBack();
    run.Rig().Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"scene", "dialog"}));
}

}  // namespace
