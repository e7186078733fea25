/*
 * Follows an exception through the framework's handler: it is stamped with data entries when made,
 * picked up from a task nobody awaits, turned into a text report, published as a message and
 * logged. The fixture collects the published reports and the log lines. The installed handler is
 * shared state that listens for unobserved task failures, so the tests count those listeners to
 * see which handlers are live.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/async/Tasks.h"
#include "engine/reactive/MessageBroker.h"
#include "orvenna/base/DefaultOVExceptionHandler.h"
#include "orvenna/base/OVException.h"
#include "orvenna/base/OVExceptionMessage.h"
#include "support/engine/TestRuntime.h"

using namespace Orvenna::Base;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Gives "key:value" strings in the order of the data table, so a comparison checks the order of
// the entries as well.
std::vector<std::string> Entries(const Engine::Exception& error) {
    std::vector<std::string> entries;
    for (const auto& [key, value] : error.Data())
        entries.push_back(key + ":" + Engine::ToString(value));
    return entries;
}

// Waits a frame first, so the failure comes out of the scheduler and not at the call. The pointer
// is taken by value because the coroutine outlives the caller's expression.
Engine::Task<> FailLater(std::exception_ptr error) {
    co_await Engine::Tasks::NextFrame();
    std::rethrow_exception(error);
}

// Both the name and the text matter: the trace is searched for "ThrowInside" and the log for "from
// a task".
Engine::Task<> ThrowInside() {
    co_await Engine::Tasks::NextFrame();
    throw OVCoreException("from a task");
}

class ExceptionHandlerTest : public ::testing::Test {
protected:
    ExceptionHandlerTest() {
        subscription = Engine::MessageBroker::Default().Receive<OVExceptionMessage>().Subscribe(
            [this](const OVExceptionMessage& message) { published.push_back(message.Message()); });
    }
    std::size_t ExceptionLines() const {
        return static_cast<std::size_t>(std::count_if(
            rig.Lines().begin(), rig.Lines().end(),
            [](const std::string& line) { return line.find("from a task") != std::string::npos; }));
    }
    Testing::TestRuntime rig;
    std::vector<std::string> published;
    // Declared last and so destroyed first, before the vector that its callback writes to.
    Engine::Subscription subscription;
};

}  // namespace

TEST_F(ExceptionHandlerTest, AFrameworkExceptionCarriesTheIdentifierAndFourEntries) {
    const OVCoreException error("the store is closed");
    EXPECT_EQ(error.Message(), "[com.example.rovlet] the store is closed");
    EXPECT_STREQ(error.what(), "[com.example.rovlet] the store is closed");
    // The identifier is put in front of Message() and what() only; the plain message keeps the
    // text as it was given.
    EXPECT_EQ(error.PlainMessage(), "the store is closed");
    EXPECT_THAT(Entries(error),
                ElementsAre("SimplifyStackTrace:True", "PublishExceptionMessage:True",
                            "UseUnobservedTaskExceptionCustomHandler:True",
                            "ApplicationIdentifierKey:com.example.rovlet"));
}

TEST_F(ExceptionHandlerTest, AnUnawaitedTaskFailureIsPublishedOnceWithItsWholeReport) {
    (void)ThrowInside();  // nobody awaits it
    rig.Frames(2);
    ASSERT_EQ(published.size(), 1u);
    const std::string& report = published[0];
    // The first four entries were stamped when the exception was made; the last two are added when
    // it is handled, here with True because the failure came from an unawaited task.
    EXPECT_THAT(report, StartsWith("Exception:\nMessage=[com.example.rovlet] from a task\nData="
                                   "SimplifyStackTrace:True,PublishExceptionMessage:True,"
                                   "UseUnobservedTaskExceptionCustomHandler:True,"
                                   "ApplicationIdentifierKey:com.example.rovlet,"
                                   "IsUnovservedTaskException:True,IsHandledKey:True\n"
                                   "Source=rovlet\nTargetSite="));
    // A real trace, naming the coroutine that threw, without the task library's frames.
    const std::string trace = report.substr(report.find("\nStackTrace=\n") + 13);
    // The trace begins 13 characters after the marker's position: 11 for "StackTrace=" and one for
    // each line break around it.
    EXPECT_THAT(trace, HasSubstr("ThrowInside"));
    EXPECT_THAT(trace, HasSubstr("Engine::FrameScheduler::Run"));
    EXPECT_THAT(trace, Not(HasSubstr("engine/async/")));
    EXPECT_THAT(trace, Not(HasSubstr("PollAwaiter")));
    EXPECT_THAT(report, Not(HasSubstr("InnerException")));
    EXPECT_NE(report.back(), '\n');
    EXPECT_EQ(ExceptionLines(), 1u);
}

TEST_F(ExceptionHandlerTest, AnExceptionIsHandledAtMostOnce) {
    auto error = std::make_exception_ptr(OVCoreException("from a task"));
    auto handler = std::dynamic_pointer_cast<DefaultOVExceptionHandler>(OVException::Handler());
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->IsHandled(error));
    // The result says whether this call took the exception. The second argument is what the report
    // shows as the unobserved flag, hence the False checked below.
    EXPECT_TRUE(handler->InternalHandleException(error, false));
    EXPECT_TRUE(handler->IsHandled(error));
    // Refused although the flag differs: the exception was marked by the first call, and neither
    // the report nor the log line is repeated.
    EXPECT_FALSE(handler->InternalHandleException(error, true));
    EXPECT_EQ(published.size(), 1u);
    EXPECT_EQ(ExceptionLines(), 1u);
    EXPECT_THAT(published[0], HasSubstr("IsUnovservedTaskException:False,IsHandledKey:True"));

    // Foreign exceptions have no data table, and are still taken once.
    auto foreign = std::make_exception_ptr(std::runtime_error("plain"));
    EXPECT_TRUE(handler->InternalHandleException(foreign, true));
    EXPECT_FALSE(handler->InternalHandleException(foreign, true));
    EXPECT_EQ(published.size(), 2u);
    // The headings stay even where a foreign exception has nothing to fill them with.
    EXPECT_EQ(published[1],
              "Exception:\nMessage=plain\nData=\nSource=\nTargetSite=\nStackTrace=\n");
}

TEST_F(ExceptionHandlerTest, TheReportHoldsTheDirectInnerExceptionOnly) {
    auto deepest = std::make_exception_ptr(Engine::IOException("disk"));
    // Builds a chain of three, outer over "parse" over "disk", so that the report can be seen to
    // stop after one step down.
    auto middle = std::make_exception_ptr(Engine::FormatException("parse", deepest));
    (void)FailLater(std::make_exception_ptr(OVCoreException("outer", middle)));
    rig.Frames(2);
    ASSERT_EQ(published.size(), 1u);
    const std::string& report = published[0];
    // The inner part has an empty Data line, since only the framework's own exceptions are
    // stamped.
    const auto inner = report.find("\nInnerException:\nMessage=parse\nData=\nSource=rovlet\n");
    ASSERT_NE(inner, std::string::npos) << report;
    EXPECT_THAT(report.substr(0, inner), HasSubstr("Message=[com.example.rovlet] outer"));
    EXPECT_THAT(report, Not(HasSubstr("disk")));
}

TEST_F(ExceptionHandlerTest, WithoutAFormatterTheMessagesAreJoined) {
    auto inner = std::make_exception_ptr(Engine::IOException("disk"));
    // The null is the missing formatter. The messages are then joined by a line break, and only
    // the framework's exception carries the identifier.
    const OVExceptionMessage message(std::make_exception_ptr(OVCoreException("outer", inner)),
                                     nullptr);
    EXPECT_EQ(message.Message(), "[com.example.rovlet] outer\ndisk");
}

TEST(ExceptionFormatterTest, TaskLibraryFramesGoWithTheirLineBreaks) {
    const std::string trace =
        "   at Game::Load() in src/game.cpp:10\n"
        "   at void Engine::detail::PromiseBase<void>::Resume() in src/engine/async/Task.h:53\n"
        "   at std::function<bool ()>::operator()(PollAwaiter::{lambda()#1}) in functional:9\n"
        "   at Game::Main() in src/main.cpp:3";
    // The second frame goes for its namespace and path, the third for PollAwaiter although its
    // file is a standard header. The two that are left are joined by a single line break, with no
    // empty line between them.
    EXPECT_EQ(DefaultOVExceptionFormatter::RemoveTaskLibraryFrames(trace),
              "   at Game::Load() in src/game.cpp:10\n   at Game::Main() in src/main.cpp:3");
    // When every frame is removed the result is empty, without a stray line break.
    EXPECT_EQ(
        DefaultOVExceptionFormatter::RemoveTaskLibraryFrames(
            "   at Engine::Tasks::Delay() in src/engine/async/Tasks.cpp:1\n"
            "   at Engine::detail::AsyncContext::Run() in src/engine/async/AsyncContext.cpp:2"),
        "");
}

TEST_F(ExceptionHandlerTest, ADisposedHandlerStampsNothingAndFallsBackToTheLog) {
    auto handler = std::dynamic_pointer_cast<DefaultOVExceptionHandler>(OVException::Handler());
    // Counted beforehand so that the check is on the difference of one, whatever else is
    // listening.
    const std::size_t listeners = Engine::Tasks::UnobservedException().Count();
    handler->Dispose();
    EXPECT_EQ(Engine::Tasks::UnobservedException().Count(), listeners - 1);
    const OVCoreException error("late");
    // The entries come from a live handler, so an exception made after the disposal has an empty
    // table.
    EXPECT_EQ(error.Data().Count(), 0u);

    Engine::Tasks::SetUnobservedExceptionLogType(Engine::LogType::Warning);
    // Called directly, because the disposed handler no longer listens. It publishes nothing and
    // writes a log line with its own prefix instead.
    handler->HandleUnobservedTaskException(std::make_exception_ptr(OVCoreException("from a task")));
    EXPECT_TRUE(published.empty());
    EXPECT_THAT(rig.Lines().back(), StartsWith("UnobservedTaskException:"));
    EXPECT_THAT(rig.Lines().back(), HasSubstr("from a task"));
}

TEST_F(ExceptionHandlerTest, InstallingAHandlerDisposesTheOneItReplaces) {
    auto first = std::dynamic_pointer_cast<DefaultOVExceptionHandler>(OVException::Handler());
    auto second = std::make_shared<DefaultOVExceptionHandler>();
    // A handler starts listening when it is made, not when it is installed, so for a moment there
    // are two.
    EXPECT_EQ(Engine::Tasks::UnobservedException().Count(), 2u);
    OVException::SetHandler(second);
    EXPECT_TRUE(first->IsDisposed());
    EXPECT_EQ(Engine::Tasks::UnobservedException().Count(), 1u);
    (void)ThrowInside();
    rig.Frames(2);
    EXPECT_EQ(published.size(), 1u);  // the second handler alone reported it

    // With this off, replacing a handler leaves the old one running, and disposing of it is up to
    // whoever holds it.
    OVException::SetIsHandlerAutoDisposed(false);
    OVException::SetHandler(std::make_shared<DefaultOVExceptionHandler>());
    EXPECT_FALSE(second->IsDisposed());
}
