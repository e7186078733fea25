/*
 * Runs the clip ad service and its view against a loopback HTTP server that hands out a settings
 * file, a real clip and a frame image. A test starts a run whose settings point at that server,
 * looks the service up in ServiceLocator, and pumps frames until the service's tasks complete. The
 * server logs tracking requests and the paths no other route matched, so a test can check what was
 * requested and what was not. Routes and test bodies share the settings body and these logs under
 * one mutex.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayer.h"
#include "orvenna/base/Debug.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/house-ads/ClipVideoAdsService.h"
#include "orvenna/house-ads/ClipVideoAdsView.h"
#include "support/engine/ClipWriter.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

using namespace Orvenna::HouseAds;
using Orvenna::Base::Service::ServiceLocator;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Only the first app can be shown. The second has an id that climbs out of the resources folder
// and a weight of 1000 against 3, so if it were accepted it would win nearly every draw and the
// test would notice. The third has weight 0 and a clip path that climbs too. TRACK is a
// placeholder that the settings route swaps for the server's address.
const std::string kAppsFile = R"({"ads":[
  {"app_id":"inkloop","app_name":"Inkloop","weight":3,"campaign_id":"c 1",
   "platform":{"android":{"store_url":"https://store.example/inkloop",
     "tracking_impression":"TRACK/imp","tracking_click":"TRACK/click?src=ad",
     "package_name":"com.example.inkloop"}},
   "clip_videos":[{"video":"loop.v2.avi","frame":"frame.png"}]},
  {"app_id":"..","app_name":"Escape","weight":1000,
   "clip_videos":[{"video":"secret.avi","frame":""}]},
  {"app_id":"dunehop","app_name":"Dunehop","weight":0,
   "clip_videos":[{"video":"../../secret.avi"}]}]})";

class ClipVideoAdsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip = Testing::WriteClip(32, 18, 4, 10);
        Engine::Image frame(36, 36);
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = 200;
        frame.SavePng((folder.Path() / "frame.png").string());
        std::ifstream in(folder.Path() / "frame.png", std::ios::binary);
        framePng.assign(std::istreambuf_iterator<char>(in), {});
        auto& routes = server.Routes();
        routes.Get("/settings/test.json", [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            bool lingers = false;
            {
                // The shared values are copied and the lock is dropped before lingering, so a slow
                // answer does not hold up Serve or Tracked in the test.
                std::lock_guard lock(mutex);
                body = appsFile;
                lingers = slow;
            }
            if (lingers) server.Linger(2);
            // Each TRACK is replaced in turn, so TRACK/imp becomes the server's address followed
            // by /track/imp. The search is case-sensitive, so the inserted /track does not match
            // again and the loop ends.
            for (std::size_t at; (at = body.find("TRACK")) != std::string::npos;) {
                body.replace(at, 5, server.Url("/track"));
            }
            res.set_content(body, "application/json");
        });
        routes.Get("/resources/inkloop/loop.v2.avi",
                   [this](const httplib::Request&, httplib::Response& res) {
                       res.set_content(std::string(clip.begin(), clip.end()), "video/avi");
                   });
        routes.Get("/resources/inkloop/frame.png",
                   [this](const httplib::Request&, httplib::Response& res) {
                       res.set_content(framePng, "image/png");
                   });
        routes.Get(R"(/track/(\w+))", [this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex);
            std::string query;
            // httplib decodes the parameters and keeps them sorted by key. The recorded line is
            // therefore in alphabetical order, with advertising_id first, and not in the order of
            // the address; a campaign sent as c%201 is recorded as c 1.
            for (const auto& [k, v] : req.params) query.append(k).append("=").append(v).append(";");
            tracked.push_back(req.path + " " + query);
        });
        // httplib tries patterns in the order they were added, so this one has to stay last;
        // placed earlier it would swallow the routes above and answer them with 404.
        routes.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            strays.push_back(req.path);
            res.status = 404;
        });
        server.Start();
    }
    // The server's address goes into the settings, so the server has to be running first; SetUp
    // sees to that. fmt prints a bool as true or false, which is valid JSON, and turns the doubled
    // braces into single ones.
    std::unique_ptr<Testing::FrameworkRun> Run(bool enabled, double timeout = 5) {
        return std::make_unique<Testing::FrameworkRun>(
            folder.Path() / "data",
            fmt::format(R"({{"ApplicationSettings":{{"applicationIdentifier":"com.example.t"}},
              "HouseAdsSettings":{{"ClipVideoAdsEnabled":{},"ClipVideoAdsBackendUrl":"{}",
              "ClipVideoAdsSettingsFile":"settings/test.json","ClipVideoAdsRefreshSec":15,
              "ClipVideoAdsTimeoutSec":{}}}}})",
                        enabled, server.Url(""), timeout));
    }
    template <class T>
    T Await(Testing::FrameworkRun& run, Engine::Task<T> task) {
        Frames(run, [&task] { return task.IsCompleted(); });
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // Frames with real pauses between them, for the loopback server, until `done` or 10 s.
    template <class F>
    static void Frames(Testing::FrameworkRun& run, F done) {
        // The condition is checked before each frame, so a finished task costs none. 5000 passes
        // of 2 ms make the 10 seconds, and the time spent in the frames comes on top.
        for (int i = 0; i < 5000 && !done(); ++i) {
            run.Rig().Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Returns a copy, because a server thread may append while the test is still looking at the
    // list.
    std::vector<std::string> Tracked() {
        std::lock_guard lock(mutex);
        return tracked;
    }

    // Takes effect at the next request for the settings, so call it before the run that should see
    // the body.
    void Serve(std::string body, bool lingers) {
        std::lock_guard lock(mutex);
        appsFile = std::move(body);
        slow = lingers;
    }

    Testing::TemporaryFolder folder;
    std::vector<std::uint8_t> clip;
    std::string framePng;
    std::mutex mutex;
    std::string appsFile = kAppsFile;  // guarded by mutex, as are the three below
    bool slow = false;
    std::vector<std::string> tracked;
    std::vector<std::string> strays;
    // Last, so that it stops (and its routes end) before the data they read is gone.
    Testing::LoopbackServer server;
};

}  // namespace

TEST_F(ClipVideoAdsServiceTest, ShowsARealClipInItsFrameAndTracksTheImpression) {
    auto run = Run(true);
    auto& service = *ServiceLocator::Get<ClipVideoAdsService>();
    ASSERT_TRUE(Await(*run, service.InitializeAsync()));
    auto& video =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("v").AddComponent<Engine::RawImage>();
    auto& frame =
        Engine::SceneObject::CreateWith<Engine::LayoutRect>("f").AddComponent<Engine::RawImage>();
    const auto [app, creative] = Await(*run, service.ShowAd(video, frame));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->AppName, "Inkloop");  // the escaping and weightless apps are never drawn
    ASSERT_NE(video.texture, nullptr);
    ASSERT_NE(frame.texture, nullptr);
    EXPECT_EQ(frame.texture->Width(), 36);
    // Half a second has to add at least three frames: from 1 shown, the count must reach 4.
    const auto shown = service.Player()->FramesShown();
    run->Rig().RunFor(0.5);
    EXPECT_GT(service.Player()->FramesShown(), shown + 2);  // real frames play on

    // The impression reaches the server on another thread, so frames are pumped until it is
    // recorded.
    Frames(*run, [this] { return !Tracked().empty(); });
    EXPECT_THAT(Tracked(), ElementsAre(HasSubstr("/track/imp advertising_id=")));
    const std::string hit = Tracked().at(0);
    EXPECT_THAT(hit, HasSubstr("bundle_id=com.example.t;"));
    EXPECT_THAT(hit, HasSubstr("campaign_id=c 1;"));
    // Only the last extension is removed: loop.v2.avi gives loop.v2.
    EXPECT_THAT(hit, HasSubstr("creative_name=loop.v2;"));
    EXPECT_THAT(hit, HasSubstr("frame_name=frame;"));
    EXPECT_THAT(hit, HasSubstr("platform=other;"));
    {
        std::lock_guard lock(mutex);
        EXPECT_THAT(strays, IsEmpty());  // nothing outside the app's folder was asked for
    }
    // Within the refresh time the same clip stays prepared.
    EXPECT_TRUE(Await(*run, service.PrepareAsync()));
    EXPECT_EQ(service.Player()->url, server.Url("/resources/inkloop/loop.v2.avi"));
    run.reset();
}

// Builds the address from hand-made infos, with no start and no request. The & in camp&1 has to
// become %26, or it would end the value early and begin another parameter.
TEST_F(ClipVideoAdsServiceTest, TrackingAddressesGetTheirQueryInOrder) {
    auto run = Run(true);
    auto& service = *ServiceLocator::Get<ClipVideoAdsService>();
    auto app = std::make_shared<HouseAdsInfo::AdsInfo>();
    app->CampaignID = "camp&1";
    auto clipInfo = std::make_shared<HouseAdsInfo::AdsInfo::ClipVideoInfo>();
    clipInfo->Video = "a.b.mp4";
    const std::string plain = service.TrackingAddress(app, clipInfo, "https://t.example/i");
    EXPECT_EQ(plain.substr(0, plain.find('&')), "https://t.example/i?bundle_id=com.example.t");
    EXPECT_THAT(plain, HasSubstr("&platform=other&country="));
    EXPECT_THAT(plain, HasSubstr("&campaign_id=camp%261&creative_name=a.b&frame_name="));
    // An address that already has a query is extended with & instead of a second question mark.
    EXPECT_EQ(ClipVideoAdsService::AddQuery("https://t.example/i?x=1", "k", "v w"),
              "https://t.example/i?x=1&k=v%20w");
}

TEST_F(ClipVideoAdsServiceTest, BadSettingsFilesLeaveTheListEmpty) {
    struct Case {
        std::string name;
        std::string body;
        bool slow;
    };
    // The slow case serves the good file behind Linger(2) against a timeout of 0.3 s, so there the
    // empty list comes from the delay alone.
    const Case cases[] = {{"malformed", "{\"ads\": [", false},
                          {"wrong type", R"({"ads":[{"weight":"heavy"}]})", false},
                          {"huge", "{\"ads\":[]," + std::string(300 * 1024, ' ') + "}", false},
                          {"slow", kAppsFile, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.body, c.slow);
        auto run = Run(true, 0.3);
        auto& service = *ServiceLocator::Get<ClipVideoAdsService>();
        // A settings file that can't be used does not make the start fail: the result is still
        // true, just with no ads to draw.
        EXPECT_TRUE(Await(*run, service.InitializeAsync()));
        EXPECT_THAT(service.GetAdsInfos(), IsEmpty());
        const auto shown = Await(*run, service.ShowAd({}, {}));
        EXPECT_EQ(shown.first, nullptr);
        run.reset();
    }
}

TEST_F(ClipVideoAdsServiceTest, SwitchedOffItAsksNothingAndAViewShowsNothing) {
    auto run = Run(false);
    auto& service = *ServiceLocator::Get<ClipVideoAdsService>();
    // No frames are pumped here: when switched off, both calls have to return tasks that are
    // complete already.
    auto init = service.InitializeAsync();
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_FALSE(init.Result());
    auto show = service.ShowAd({}, {});
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result().first, nullptr);
    auto& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Ad");
    auto& view = object.AddComponent<ClipVideoAdsView>();
    run->Rig().Frames(3);
    EXPECT_EQ(view.ShownAdsInfo(), nullptr);
    view.OnClick();
    EXPECT_EQ(server.Hits(), 0);
    run.reset();
}

TEST_F(ClipVideoAdsServiceTest, TheViewFramesTheClipAndADebugBuildTracksNothing) {
    auto run = Run(true);
    Orvenna::Debug::SetDebugBuild(true);
    auto& service = *ServiceLocator::Get<ClipVideoAdsService>();
    ASSERT_TRUE(Await(*run, service.InitializeAsync()));
    auto& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Ad");
    object.GetComponent<Engine::LayoutRect>()->SetSizeDelta({36, 18});
    auto& view = object.AddComponent<ClipVideoAdsView>();
    run->Rig().Frame();
    Frames(*run, [&view] { return view.Shown().IsCompleted(); });
    ASSERT_NE(view.ShownAdsInfo(), nullptr);
    auto& self = object.GetTransform();
    ASSERT_EQ(self.ChildCount(), 3);
    EXPECT_EQ(self.GetChild(0).Owner().Name(), "frame");
    EXPECT_EQ(self.GetChild(1).Owner().Name(), "label");
    EXPECT_EQ(self.GetChild(2).Owner().Name(), "video");  // drawn over frame and label
    const glm::vec3 scale = self.GetChild(2).LocalScale();
    // Clip size over frame size: 32 / 36 is about 0.889 and 18 / 36 is 0.5.
    EXPECT_NEAR(scale.x, 32.0f / 36.0f, 1e-5);
    EXPECT_NEAR(scale.y, 18.0f / 36.0f, 1e-5);
    // u = 18 / 36: the video moves up by (2 + (360 - 18) / 2) / 2 units.
    EXPECT_NEAR(self.GetChild(2).Owner().GetComponent<Engine::LayoutRect>()->AnchoredPosition().y,
                (2 + (360 - 18) * 0.5f) * 0.5f, 1e-4);
    run->Rig().Frames(30);
    EXPECT_THAT(Tracked(), IsEmpty());
    object.SetActive(false);
    // The ad is forgotten as soon as the object is disabled, before another frame runs.
    EXPECT_EQ(view.ShownAdsInfo(), nullptr);
    run->Rig().Frame();  // destruction is deferred to the frame's end
    EXPECT_EQ(self.ChildCount(), 0);
    run.reset();
}

TEST_F(ClipVideoAdsServiceTest, AViewGoneOrClearedBeforeItsAdArrivesIsLeftAlone) {
    // Each view asks while the service is still starting, so its show waits for frames. A release
    // build, so that an impression would be tracked.
    auto startedView = [](Engine::Task<bool>& starting) -> ClipVideoAdsView& {
        Orvenna::Debug::SetDebugBuild(false);
        // The start is issued before the view exists, so the view's show meets it unfinished. Its
        // task goes back to the caller, who has to wait for it separately from the show.
        starting = ServiceLocator::Get<ClipVideoAdsService>()->InitializeAsync();
        auto& object = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Ad");
        object.GetComponent<Engine::LayoutRect>()->SetSizeDelta({36, 18});
        return object.AddComponent<ClipVideoAdsView>();
    };
    auto settle = [](Testing::FrameworkRun& run) {
        int frames = 0;
        // The 101st check is the first above 100, so 100 frames run, with at least 200 ms of
        // pauses.
        Frames(run, [&frames] { return ++frames > 100; });  // time for a stray tracking request
    };
    {
        auto run = Run(true);
        Engine::Task<bool> starting;
        ClipVideoAdsView& view = startedView(starting);
        const Engine::Task<> shown = view.Shown();
        ASSERT_FALSE(shown.IsCompleted());
        // Disabled while its show waits: the late answer is dropped, so a tap opens nothing.
        view.Owner().SetActive(false);
        // The service's start may still be fetching after the show has given up.
        Frames(*run, [&] { return shown.IsCompleted() && starting.IsCompleted(); });
        EXPECT_TRUE(starting.Result());
        EXPECT_EQ(view.ShownAdsInfo(), nullptr);
        EXPECT_EQ(view.Owner().GetTransform().ChildCount(), 0);
        settle(*run);
    }
    {
        auto run = Run(true);
        Engine::Task<bool> starting;
        ClipVideoAdsView& view = startedView(starting);
        // Copied before Destroy, because the view can't be asked for its task afterwards.
        const Engine::Task<> shown = view.Shown();
        ASSERT_FALSE(shown.IsCompleted());
        // Destroyed while its show waits: the late answer must not reach the view.
        Engine::SceneObject::Destroy(view.Owner());
        Frames(*run, [&] { return shown.IsCompleted() && starting.IsCompleted(); });
        EXPECT_TRUE(shown.IsCompleted());
        EXPECT_TRUE(starting.Result());
        settle(*run);
    }
    // The server and its log outlive both runs, so one check covers both blocks.
    EXPECT_THAT(Tracked(), IsEmpty()) << "an impression for a view that showed nothing";
}
