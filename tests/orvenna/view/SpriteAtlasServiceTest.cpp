/*
 * Tests the sprite atlas service and the component that puts an atlas sprite on an image. Atlas
 * files written to a temporary folder are loaded through a counting loader, so a test can tell a
 * shared load from a repeated one. The service keeps one entry for each key: loads of a key join
 * it, and releasing drops it and announces the key if an atlas had been loaded. The fixture
 * fetches the service but does not initialise it, because some tests need the time before; the
 * others call Initialize first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/async/Tasks.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/view/ui/AtlasedSpriteLoader.h"
#include "orvenna/view/ui/SpriteAtlasService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::View::UI::AssetReferenceAtlas;
using Orvenna::View::UI::AtlasedSpriteLoader;
using Orvenna::View::UI::DefaultSpriteAtlasLoader;
using Orvenna::View::UI::SpriteAtlasService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts the loads it starts, by address.
class CountingLoader : public DefaultSpriteAtlasLoader {
public:
    std::vector<std::string> loads;
    Engine::Task<std::shared_ptr<const Engine::SpriteAtlas>> CreateSpriteAtalasTask(
        std::string address) override {
        // Logs the resolved address, not the raw argument, and does so before the string is moved
        // on to the base class.
        loads.push_back(ResolveAddress(address));
        return DefaultSpriteAtlasLoader::CreateSpriteAtalasTask(std::move(address));
    }
};

// Two atlases over a shipped picture, "Atlases/Kit" (tag Kit) and "Atlases/Other", and a broken
// one.
class SpriteAtlasServiceTest : public ::testing::Test {
protected:
    SpriteAtlasServiceTest() {
        // The test program sits one folder below the build root, so two steps up from the running
        // file lead to the generated pictures.
        const auto build =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        std::filesystem::create_directories(folder_ / "Atlases");
        std::filesystem::copy_file(build / "generated/pictures/Kit/Circle.png",
                                   folder_ / "Atlases/Kit.png");
        folder_.Write("Atlases/Kit.atlas.json",
                      R"({"picture": "Kit.png", "sprites": [{"name": "Whole"}]})");
        // Its tag, Dialog, differs from its file name, so a request by tag finds this file only
        // through a redirection.
        folder_.Write("Atlases/Other.atlas.json",
                      R"({"tag": "Dialog", "picture": "Kit.png",
                          "sprites": [{"name": "Whole"}, {"name": "Half", "rect": [0, 0, 10, 10]}]})");
        // Names no picture and no sprites, which makes its load fail.
        folder_.Write("Atlases/Broken.atlas.json", R"({"sprites": []})");
        Engine::AssetStore::Current().SetRoots({folder_.Path()});
        service = ServiceLocator::Get<SpriteAtlasService>();
        loader = std::make_shared<CountingLoader>();
        unobserved_ = Engine::Tasks::UnobservedException().Subscribe(
            [this](std::exception_ptr) { ++failures; });
    }
    ~SpriteAtlasServiceTest() override {
        Engine::Tasks::UnobservedException().Unsubscribe(unobserved_);
    }
    // Subscribes only once the service is ready. Tests of the time before initialisation must
    // therefore start their loads before calling this.
    void Initialize() {
        auto done = service->InitializeAsync(loader);
        Wait(done);
        released_ = service->OnSpriteAtlasReleasedAsObservable().Subscribe(
            [this](const std::string& key) { releasedKeys.push_back(key); });
    }
    template <class T>
    void Wait(const Engine::Task<T>& task) {
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) rig.Frame();
        ASSERT_TRUE(task.IsCompleted());
    }

    Testing::TemporaryFolder folder_;
    Testing::TestRuntime rig;
    SpriteAtlasService* service = nullptr;
    std::shared_ptr<CountingLoader> loader;
    std::vector<std::string> releasedKeys;
    int failures = 0;
    int unobserved_ = 0;
    Engine::Subscription released_;
};

TEST_F(SpriteAtlasServiceTest, LoadsOfOneKeyJoinAndWaitForTheInitialisation) {
    // Asked too early, the load stays pending however many frames pass. After the initialisation
    // it joins the second request, and the loader sees a single load.
    auto first = service->LoadAsync("Atlases/Kit");  // before the initialisation
    rig.Frames(3);
    EXPECT_FALSE(first.IsCompleted());
    Initialize();
    auto second = service->LoadAsync("Atlases/Kit");
    Wait(first);
    Wait(second);
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_THAT(loader->loads, ElementsAre("Atlases/Kit"));
    EXPECT_TRUE(service->IsValid("Atlases/Kit"));
    EXPECT_EQ(service->LoadedSpriteAtlases().size(), 1u);
    EXPECT_NE(first.Result()->GetSprite("Whole"), nullptr);
}

TEST_F(SpriteAtlasServiceTest, ReleasesWaitForTheLoadAndAnnounceEachKeyOnce) {
    Initialize();
    Wait(service->ReleaseAsync("Atlases/Kit"));
    EXPECT_THAT(releasedKeys, IsEmpty()) << "nothing to release";

    auto load = service->LoadAsync("Atlases/Kit");
    // Asked while the load is still under way. The release lets the load finish first, so its
    // caller still gets a successful task.
    auto release = service->ReleaseAsync("Atlases/Kit");
    Wait(release);
    EXPECT_THAT(releasedKeys, ElementsAre("Atlases/Kit"));
    EXPECT_FALSE(service->IsValid("Atlases/Kit"));
    EXPECT_TRUE(load.IsCompletedSuccessfully()) << "it had its atlas before the release";
    // The released atlas leaves the store when unused assets are unloaded, which shows that the
    // service holds on to it no longer.
    Engine::AssetStore::Current().UnloadUnusedAssets();
    EXPECT_FALSE(Engine::AssetStore::Current().IsLoaded<Engine::SpriteAtlas>("Atlases/Kit"));

    Wait(service->LoadAsync("Atlases/Kit"));
    Wait(service->LoadAsync("Atlases/Other"));
    // The first Kit entry is from the earlier release, so releasing everything adds one
    // announcement for each of the two loaded keys.
    Wait(service->ReleaseAllAsync());
    EXPECT_THAT(releasedKeys, ElementsAre("Atlases/Kit", "Atlases/Kit", "Atlases/Other"));
}

TEST_F(SpriteAtlasServiceTest, AFailedLoadStaysUntilReleasedAndThenLoadsAfresh) {
    Initialize();
    auto broken = service->LoadAsync("Atlases/Broken");
    Wait(broken);
    EXPECT_TRUE(broken.IsFaulted());
    // The failed load is kept under its key, so IsValid throws the load's error instead of
    // returning false.
    EXPECT_THROW(service->IsValid("Atlases/Broken"), Engine::LoadException);
    auto again = service->LoadAsync("Atlases/Broken");
    Wait(again);
    EXPECT_TRUE(again.IsFaulted());
    EXPECT_EQ(loader->loads.size(), 1u) << "not retried";
    // Releasing drops the kept failure without an announcement, as there was no atlas to release.
    // The next load then asks the loader again, making two loads.
    Wait(service->ReleaseAsync("Atlases/Broken"));
    EXPECT_THAT(releasedKeys, IsEmpty());
    Wait(service->LoadAsync("Atlases/Broken"));
    EXPECT_EQ(loader->loads.size(), 2u);
}

TEST_F(SpriteAtlasServiceTest, RedirectionsAndTheEnginesLateRequests) {
    Initialize();
    // The format is applied before the overrides are looked up: the tag "Dialog" becomes
    // "Atlases/Dialog", which is redirected to "Atlases/Other". Override keys are therefore full
    // addresses.
    service->SetAddressFormat("Atlases/{0}");
    service->OverrideWithAddress("Atlases/Dialog", "Atlases/Other");
    // An image that asks the engine for the atlas tagged "Dialog" gets it through the service.
    auto& image = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Image")
                      .AddComponent<Engine::UiImage>();
    image.SetAtlasSprite("Dialog", "Half");
    rig.Frames(3);
    EXPECT_THAT(loader->loads, ElementsAre("Atlases/Other"));
    ASSERT_NE(image.ActiveSprite(), nullptr);
    EXPECT_EQ(image.ActiveSprite()->Size(), glm::vec2(10, 10));

    loader->loads.clear();
    // The reference wins although the address override is set later. The loader is asked for
    // "Atlases/Other" once more, since loads are shared by key and not by the address they end at.
    service->OverrideWithReference("Atlases/Kit", AssetReferenceAtlas("Atlases/Other"));
    service->OverrideWithAddress("Atlases/Kit", "Atlases/Missing");
    Wait(service->LoadAsync("Kit"));
    EXPECT_THAT(loader->loads, ElementsAre("Atlases/Other")) << "the reference wins";

    // A request for a key whose load fails never answers.
    auto& broken = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Broken")
                       .AddComponent<Engine::UiImage>();
    broken.SetAtlasSprite("Broken", "Whole");
    rig.Frames(3);
    EXPECT_EQ(broken.ActiveSprite(), nullptr);
    EXPECT_EQ(failures, 1) << "reported as an unobserved failure";
}

// An image with its loader, built inactive so that the loader's fields are set before it wakes.
class AtlasedSpriteLoaderTest : public SpriteAtlasServiceTest {
protected:
    // The canvas is inactive while the image and its loader are built, and switching it on comes
    // last; the loader wakes with its fields and enabled state in place. Each call points image at
    // the newest one, so earlier images drop out of view.
    AtlasedSpriteLoader& Make(const std::string& atlas, const std::string& sprite,
                              bool overridable = true, bool enabled = true) {
        auto& canvas = Engine::SceneObject::CreateWith<Engine::LayoutRect>("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas.SetActive(false);
        auto& object =
            Engine::SceneObject::CreateWith<Engine::LayoutRect>("Image", &canvas.GetTransform());
        image = &object.AddComponent<Engine::UiImage>();
        auto& sprites = object.AddComponent<AtlasedSpriteLoader>();
        sprites.target = image;
        sprites.overridable = overridable;
        sprites.assetReference.atlas = atlas;
        sprites.assetReference.subObjectName = sprite;
        sprites.SetEnabled(enabled);
        canvas.SetActive(true);
        return sprites;
    }
    Engine::UiImage* image = nullptr;
};

TEST_F(AtlasedSpriteLoaderTest, AHeldAtlasShowsAtOnceAndANewOneFadesIn) {
    Initialize();
    Make("Atlases/Kit", "Whole");
    // Waking has already made the image transparent, before any frame has run, so it shows nothing
    // while its atlas loads.
    EXPECT_EQ(image->FadeColor().a, 0);
    rig.Frames(3);
    ASSERT_NE(image->ActiveSprite(), nullptr);
    EXPECT_GT(image->FadeColor().a, 0);
    EXPECT_LT(image->FadeColor().a, 1) << "fading in";
    rig.RunFor(0.4);
    EXPECT_EQ(image->FadeColor().a, 1);

    // The service still holds the atlas from the first image, so this one is fully opaque after a
    // single frame, with no fade.
    Make("Atlases/Kit", "Whole");
    rig.Frame();
    EXPECT_EQ(image->FadeColor().a, 1) << "held already: at once";
    EXPECT_NE(image->ActiveSprite(), nullptr);
}

TEST_F(AtlasedSpriteLoaderTest, NoNameOrADisabledLoaderLeavesTheImageAlone) {
    Initialize();
    // An empty sprite name means nothing to load, and the image keeps its full alpha instead of
    // being hidden.
    Make("Atlases/Kit", "");
    rig.Frames(3);
    EXPECT_EQ(image->FadeColor().a, 1);
    EXPECT_EQ(image->ActiveSprite(), nullptr);

    AtlasedSpriteLoader& disabled = Make("Atlases/Kit", "Whole", true, false);
    disabled.SetEnabled(true);
    rig.Frames(3);
    EXPECT_EQ(image->ActiveSprite(), nullptr) << "disabled as it woke: never loads";
    EXPECT_THAT(loader->loads, IsEmpty());
}

TEST_F(AtlasedSpriteLoaderTest, TheDirectPathHoldsItsAtlasUntilTheLoaderGoes) {
    // Not overridable, so the loader goes to the asset store itself. Initialize is never called
    // here, and the sprite still arrives.
    AtlasedSpriteLoader& direct = Make("Atlases/Other", "Half", false);
    rig.Frames(3);
    ASSERT_NE(image->ActiveSprite(), nullptr);
    auto& store = Engine::AssetStore::Current();
    EXPECT_EQ(store.UseCount<Engine::SpriteAtlas>("Atlases/Other"), 1);
    // The loader's hold on the atlas ends with its object, so the use count is back to 0 after the
    // next frame. The direct reference must not be used past this point.
    Engine::SceneObject::Destroy(direct.Owner());
    rig.Frame();
    EXPECT_EQ(store.UseCount<Engine::SpriteAtlas>("Atlases/Other"), 0);
    EXPECT_THAT(loader->loads, IsEmpty()) << "the service was not asked";
}

}  // namespace
