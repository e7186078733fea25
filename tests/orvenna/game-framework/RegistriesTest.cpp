/*
 * Tests how the framework's sprite atlases and application icon are registered, resolved to
 * addresses and loaded. The fixture builds a small asset tree in a temporary folder, points the
 * asset store at it and fetches the services from the locator. Initialisation has an order: the
 * atlas service comes first through the framework service, then the address registry, which adds
 * its redirections to it. Loading is asynchronous, so the tests step frames until a task ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/render/Texture.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/game-framework/AppUpdateService.h"
#include "orvenna/game-framework/GFAddressRegistryService.h"
#include "orvenna/game-framework/GFAppIconTextureLoader.h"
#include "orvenna/game-framework/GFSpriteAtlasService.h"
#include "orvenna/game-framework/membership/AgreementService.h"
#include "orvenna/game-framework/review/ReviewService.h"
#include "orvenna/view/ui/ISpriteAtlasLoader.h"
#include "orvenna/view/ui/SpriteAtlasService.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using Orvenna::Base::Service::ServiceLocator;
using Orvenna::GameFramework::AgreementService;
using Orvenna::GameFramework::AppUpdateService;
using Orvenna::GameFramework::GFAddressRegistryService;
using Orvenna::GameFramework::GFAppIconTextureLoader;
using Orvenna::GameFramework::GFSpriteAtlasService;
using Orvenna::GameFramework::Review::ReviewService;
using Orvenna::View::UI::DefaultSpriteAtlasLoader;
using Orvenna::View::UI::SpriteAtlasService;
using ::testing::UnorderedElementsAre;

namespace {

// The three framework atlases at their package addresses, an atlas "Other" under its own name,
// and the application icon, all over one shipped picture.
class RegistriesTest : public ::testing::Test {
protected:
    RegistriesTest() {
        // Goes up two levels from the running executable, so "build/bin/tests" gives "build". The
        // link under /proc ties this to Linux.
        const auto build =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        picture_ = build / "generated/pictures/Kit/Circle.png";
        for (const char* address : {GFAddressRegistryService::DialogAtlasAddress,
                                    GFAddressRegistryService::LocaleAtlasAddress,
                                    GFAddressRegistryService::GameListAtlasAddress, "Other"}) {
            AddAtlas(address);
        }
        std::filesystem::create_directories(folder_ / "System/Textures");
        std::filesystem::copy_file(picture_, folder_ / "System/Textures/AppIcon.png");
        // The tree has to be complete on disk before a test loads from it. The members, rig
        // included, are already constructed when this body runs.
        Engine::AssetStore::Current().SetRoots({folder_.Path()});
        atlases = ServiceLocator::Get<SpriteAtlasService>();
        framework = ServiceLocator::Get<GFSpriteAtlasService>();
        registry = ServiceLocator::Get<GFAddressRegistryService>();
    }
    // Writes a picture and its description side by side. The address "A/B" yields "A/B.png" and
    // "A/B.atlas.json", and the description names its picture by file name alone, "B.png".
    void AddAtlas(const std::filesystem::path& address) {
        std::filesystem::create_directories((folder_ / address).parent_path());
        std::filesystem::copy_file(picture_, folder_ / (address.string() + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
        folder_.Write(address.string() + ".atlas.json",
                      R"({"picture": ")" + address.filename().string() +
                          R"(.png", "sprites": [{"name": "Whole"}]})");
    }
    // Steps at most 20 frames, so a task that hangs fails the test and does not block it. A
    // faulted task counts as completed, which is why callers check success themselves. The
    // assertion leaves only this helper; the calling test runs on.
    template <class T>
    void Wait(const Engine::Task<T>& task) {
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) rig.Frame();
        ASSERT_TRUE(task.IsCompleted());
    }
    // The order matters: the registry throws if the atlas service is not yet initialised.
    void Bootstrap() {
        Wait(framework->InitializeAsync());
        registry->Initialize();
    }
    // Follows the path of a key without loading anything: the key is put into the address format,
    // then the loader applies its overrides. The format is known only at run time, hence
    // fmt::runtime. The cast to a reference throws if another kind of loader is installed.
    std::string Resolved(const std::string& key) const {
        return dynamic_cast<DefaultSpriteAtlasLoader&>(*atlases->Loader())
            .ResolveAddress(fmt::format(fmt::runtime(atlases->AddressFormat()), key));
    }

    // Declared before rig, so the folder is removed only after the runtime has been torn down.
    Testing::TemporaryFolder folder_;
    std::filesystem::path picture_;
    Testing::TestRuntime rig;
    SpriteAtlasService* atlases = nullptr;
    GFSpriteAtlasService* framework = nullptr;
    GFAddressRegistryService* registry = nullptr;
};

TEST_F(RegistriesTest, TheFrameworkKeysLoadFromThePackagesAndOtherKeysUnderTheirName) {
    EXPECT_THAT(framework->PreloadAtlasKeys(),
                ::testing::ElementsAre("Dialog", "Locale", "GameList"));
    EXPECT_THROW(registry->Initialize(), Engine::InvalidOperationException)
        << "the redirections need an initialised atlas service";
    // The failed attempt must not mark the registry as initialised, or the call in Bootstrap would
    // be skipped as a repeat.
    EXPECT_FALSE(registry->IsInitialized());
    Bootstrap();
    EXPECT_EQ(Resolved("Dialog"), GFAddressRegistryService::DialogAtlasAddress);
    EXPECT_EQ(Resolved("Locale"), GFAddressRegistryService::LocaleAtlasAddress);
    EXPECT_EQ(Resolved("GameList"), GFAddressRegistryService::GameListAtlasAddress);
    EXPECT_EQ(Resolved("Other"), "Other");
    // The registry's icon address must also have reached the three services that show the icon.
    EXPECT_EQ(registry->AppIconTextureAddress(), "System/Textures/AppIcon");
    EXPECT_EQ(ServiceLocator::Get<AppUpdateService>()->AssetsLoader()->IconTextureAddress(),
              "System/Textures/AppIcon");
    EXPECT_EQ(ServiceLocator::Get<AgreementService>()->AppIconTextureAddress(),
              "System/Textures/AppIcon");
    EXPECT_EQ(ServiceLocator::Get<ReviewService>()->AppIconTextureAddress(),
              "System/Textures/AppIcon");

    auto preload = framework->PreloadAtlasesAsync();
    Wait(preload);
    ASSERT_TRUE(preload.IsCompletedSuccessfully());
    std::vector<std::string> keys;
    // The cache is keyed by the short key and not by the package address it resolved to. "Other"
    // is absent because the preload covers the framework's keys only.
    for (const auto& [key, atlas] : atlases->LoadedSpriteAtlases()) keys.push_back(key);
    EXPECT_THAT(keys, UnorderedElementsAre("Dialog", "Locale", "GameList"));
    // The preload can be repeated: it finds the same atlases in the cache.
    auto before = atlases->LoadedSpriteAtlases().at("Dialog");
    Wait(framework->PreloadAtlasesAsync());
    EXPECT_EQ(atlases->LoadedSpriteAtlases().at("Dialog"), before);
}

TEST_F(RegistriesTest, RepeatedStartsChangeNothing) {
    // Here the atlas service is started directly, ahead of the framework service, and "Other" is
    // cached so that a second initialisation clearing the cache would be noticed.
    Wait(atlases->InitializeAsync());
    auto other = atlases->LoadAsync("Other");
    Wait(other);
    Wait(framework->InitializeAsync());
    EXPECT_TRUE(atlases->IsValid("Other")) << "an initialised service keeps its cache";

    registry->Initialize();
    // Both values are changed after the first start. If the second Initialize applied the
    // registrations again, it would overwrite them and the checks below would fail.
    atlases->SetAddressFormat("Elsewhere/{0}");
    atlases->OverrideWithAddress("Dialog", "Other");
    registry->Initialize();
    EXPECT_EQ(atlases->AddressFormat(), "Elsewhere/{0}");
    EXPECT_EQ(atlases->Loader()->OverridenAddresses().at("Dialog"), "Other");
}

TEST_F(RegistriesTest, OneMissingAtlasFailsThePreloadAfterAllEnded) {
    // Only the description is deleted; the picture stays, and that is enough to make the load
    // fail.
    std::filesystem::remove(
        folder_ / (std::string(GFAddressRegistryService::LocaleAtlasAddress) + ".atlas.json"));
    Bootstrap();
    auto preload = framework->PreloadAtlasesAsync();
    Wait(preload);
    EXPECT_TRUE(preload.IsFaulted());
    EXPECT_TRUE(atlases->IsValid("Dialog"));
    // "GameList" comes after the failing "Locale" in the preload list, so its presence shows that
    // one failure does not stop the others.
    EXPECT_TRUE(atlases->IsValid("GameList"));
}

TEST_F(RegistriesTest, TheIconLoaderLoadsReleasesAndReportsFailures) {
    GFAppIconTextureLoader loader;
    EXPECT_EQ(loader.IconTextureAddress(), "System/Textures/AppIcon");
    EXPECT_EQ(loader.IconTexture(), nullptr);
    auto load = loader.LoadAssetsAsync({});
    Wait(load);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    ASSERT_NE(loader.IconTexture(), nullptr);
    EXPECT_GT(loader.IconTexture()->Width(), 0);
    // The store's use count shows that the loader holds the texture, which a non-null pointer
    // alone would not prove.
    EXPECT_GT(Engine::AssetStore::Current().UseCount<Engine::Texture>("System/Textures/AppIcon"),
              0);
    loader.UnlaodAssets();
    EXPECT_EQ(loader.IconTexture(), nullptr);
    // Dropping the pointer is not enough: the use count must fall back to zero, or the texture
    // would stay held in the store.
    EXPECT_EQ(Engine::AssetStore::Current().UseCount<Engine::Texture>("System/Textures/AppIcon"),
              0);

    loader.SetIconTextureAddress("");
    auto none = loader.LoadAssetsAsync({});
    Wait(none);
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_EQ(loader.IconTexture(), nullptr);

    // No such file was put into the folder, so the failure must arrive through the task, with no
    // texture left behind.
    loader.SetIconTextureAddress("System/Textures/Missing");
    auto missing = loader.LoadAssetsAsync({});
    Wait(missing);
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_EQ(loader.IconTexture(), nullptr);
}

}  // namespace
