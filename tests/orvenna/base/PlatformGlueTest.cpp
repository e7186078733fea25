/*
 * Runs the framework in a temporary folder and checks what its platform-facing services return and
 * which plugin calls they make. Services come from the ServiceLocator, and the run records plugin
 * calls as JSON lines that LinesOf filters by plugin name. The debug flag, the protobuf loader
 * hook and the adapter from asset loads to tasks are covered too. Loads finish as the test steps
 * frames by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "orvenna/base/ApplicationService.h"
#include "orvenna/base/AssetLoadTaskExtensions.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/DeviceService.h"
#include "orvenna/base/NativeService.h"
#include "orvenna/base/ProtobufService.h"
#include "orvenna/base/ServiceLocator.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using Orvenna::AssetLoadTaskExtensions;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

class PlatformGlueTest : public ::testing::Test {
protected:
    // Matches the quoted name with its closing quote, so a longer name that merely starts with sdk
    // is left out. The lines keep their recorded order.
    std::vector<std::string> LinesOf(std::string_view sdk) const {
        std::vector<std::string> lines;
        for (const std::string& line : run.ServiceLines()) {
            if (line.find("\"sdk\":\"" + std::string(sdk) + "\"") != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }
    // Must stay above run, whose initializer uses the path; members are destroyed in reverse, so
    // the folder also outlives the run.
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run{folder.Path()};
};

}  // namespace

TEST_F(PlatformGlueTest, ShareJoinsTheNonEmptyHashTags) {
    using Orvenna::Native::NativeService;
    using Tags = std::vector<std::string>;
    struct Case {
        std::optional<std::string> text;
        std::optional<Tags> tags;
        std::optional<std::string> expected;
    };
    // Empty tags are skipped, and a null or empty text leaves no leading space. When neither text
    // nor tag remains, the result is null rather than an empty string.
    for (const Case& c :
         {Case{"Play", Tags{"a", "", "b"}, "Play #a #b"}, Case{"", Tags{"a"}, "#a"},
          Case{std::nullopt, Tags{"", "a"}, "#a"}, Case{"Play", std::nullopt, "Play"},
          Case{std::nullopt, Tags{""}, std::nullopt}}) {
        EXPECT_EQ(NativeService::WithHashTags(c.text, c.tags), c.expected)
            << c.text.value_or("null");
    }
    // The desktop's share sheet records the three arguments, null where none was given.
    NativeService* native = ServiceLocator::Get<NativeService>();
    ASSERT_NE(native, nullptr);
    // The tag is merged into the text before the call, so four parameters become three recorded
    // arguments.
    native->Share("Play", "https://game.example/", std::nullopt, Tags{"race"});
    EXPECT_THAT(LinesOf("share"),
                ElementsAre(R"({"sdk":"share","call":"ShowShareIntent","args":["Play #race",)"
                            R"("https://game.example/",null]})"));
}

TEST_F(PlatformGlueTest, ApplicationAndDeviceAnswerThroughTheirPlugins) {
    using Orvenna::Base::Application::ApplicationService;
    using Orvenna::Base::Device::DeviceService;
    auto* application = ServiceLocator::Get<ApplicationService>();
    auto* device = ServiceLocator::Get<DeviceService>();
    ASSERT_NE(application, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(application->GetCurrentExternalVersion(), "1.0.0");
    EXPECT_EQ(application->GetCurrentInternalVersion(), "42");
    EXPECT_EQ(application->GetApplicationStoreUrl(), application->GetReviewStoreUrl());
    EXPECT_THAT(application->GetApplicationStoreUrl(), HasSubstr(".example/"));
    EXPECT_EQ(device->GetUUID(), Testing::FrameworkRun::kDeviceId);
    EXPECT_EQ(device->GetUUID(), Testing::FrameworkRun::kDeviceId);
    EXPECT_FALSE(device->IsInstalled("line://", "jp.naver.line.android"));
    const std::string os = device->GetOSVersion();
    // std::stod throws unless the text begins with a number, but ignores what follows it, so a
    // version such as 10.0.1 passes.
    EXPECT_NO_THROW((void)std::stod(os)) << os;
    // One line per call: two for GetUUID, which therefore asks the plugin again the second time,
    // one for IsInstalled and one for GetOSVersion. The five below are the two versions, the store
    // address twice and the review address once.
    EXPECT_THAT(LinesOf("device"), SizeIs(4));
    EXPECT_THAT(LinesOf("application"), SizeIs(5));

    // Nothing on a running desktop changes the device under the game.
    int changes = 0;
    auto subscription = device->OnDeviceChangedAsObservable().Subscribe([&] { ++changes; });
    auto& listener = device->GetDeviceSimulatorEventListener();
    EXPECT_EQ(listener.Impl()->OnDeviceChanged().Count(), 2u);  // the listener's own, and ours
    // Setting the screen raises no device event, so the listener still holds the old height of
    // 1920 after ten frames.
    Engine::Screen::Current().Set(1080, 2400, {0, 0, 1080, 2400}, 0.5f, 440);
    run.Rig().Frames(10);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(listener.LatestScreenHeight(), 1920);
    // A change, were the platform to raise one, reaches the subscriber and the stored size.
    listener.Impl()->OnDeviceChanged().Emit();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listener.LatestScreenHeight(), 2400);
    // Removes our handler alone; the listener's own stays connected.
    subscription.Dispose();
    EXPECT_EQ(listener.Impl()->OnDeviceChanged().Count(), 1u);
    EXPECT_EQ(listener.LatestScreenWidth(), 1080);
    EXPECT_EQ(listener.InvocationFlags(),
              Orvenna::Base::Interface::DeviceEventInvocationFlags::Default);
}

TEST_F(PlatformGlueTest, TheDebugFlagIsOffUnlessSetAndFixedOnceRead) {
    EXPECT_FALSE(Orvenna::Debug::isDebugBuild());
    // The flag already reads false here, so changing it throws, while setting the same value again
    // is accepted.
    EXPECT_THROW(Orvenna::Debug::SetDebugBuild(true), Engine::InvalidOperationException);
    EXPECT_NO_THROW(Orvenna::Debug::SetDebugBuild(false));
}

TEST_F(PlatformGlueTest, TheProtobufHookKeepsTheLoader) {
    auto* protobuf = ServiceLocator::Get<Orvenna::Protobuf::ProtobufService>();
    EXPECT_EQ(protobuf->Loader(), nullptr);
    auto loader = std::make_shared<Orvenna::Protobuf::DefaultProtobufLoader>();
    // The loader is null until this call, and afterwards the very object passed in is returned.
    protobuf->Initialize(loader);
    EXPECT_EQ(protobuf->Loader(), loader.get());
}

TEST_F(PlatformGlueTest, LoadTasksCompleteWithTheAssetOrTheLoadError) {
    Testing::TemporaryFolder content;
    std::filesystem::create_directories(content.Path() / "Data");
    Testing::WriteText(content.Path() / "Data" / "Hello.txt", "hello");
    auto& store = Engine::AssetStore::Current();
    store.SetRoots({content.Path()});

    auto handle = store.Load<Engine::TextAsset>("Data/Hello");
    auto loaded = AssetLoadTaskExtensions::ToTask(handle);
    // A missing asset does not throw here; the error is kept in the task.
    auto missing = AssetLoadTaskExtensions::ToTask(store.Load<Engine::TextAsset>("Data/Missing"));
    Engine::CancellationTokenSource cancel;
    auto cancelled = AssetLoadTaskExtensions::GetAwaiter(
        store.Load<Engine::TextAsset>("Data/Hello"), cancel.Token());
    // Cancelled before any frame has run, so the load is still pending and the task ends cancelled
    // although the asset exists.
    cancel.Cancel();
    EXPECT_FALSE(loaded.IsCompleted());
    run.Rig().Frames(2);

    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    EXPECT_EQ(loaded.Result()->Text(), "hello");
    ASSERT_TRUE(missing.IsFaulted());
    // The task holds an exception pointer, and rethrowing it is how its type can be checked.
    EXPECT_THROW(std::rethrow_exception(missing.Exception()), Engine::LoadException);
    EXPECT_TRUE(cancelled.IsCanceled());
    // A handle that is done already gives a completed task at once.
    EXPECT_TRUE(AssetLoadTaskExtensions::ToTask(handle).IsCompletedSuccessfully());
}
