/*
 * Checks how assets are found, read, shared, counted and freed, and what a handle does when its
 * load succeeds, fails or is released early. The tests write small files into temporary folders
 * that serve as content roots, then ask for them by address, without the extension. A Load is
 * finished by a frame, so those tests call rig.Frame(), while LoadNow needs none. The fixture's
 * loader raises a counter at each read, which tells a fresh read from a shared asset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/LoadError.h"
#include "support/engine/TemporaryFolder.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::HasSubstr;

namespace {

// A made-up asset type, read by a loader that counts its reads.
struct Recipe {
    std::string text;
};

class AssetStoreTest : public ::testing::Test {
protected:
    AssetStoreTest() {
        store.SetRoots({first.Path(), second.Path()});
        // The count goes up before the text is checked, so a read that ends in an exception counts
        // too.
        store.RegisterLoader<Recipe>({".recipe"}, [this](const AssetFile& file) {
            ++reads;
            std::string text = file.ReadAll();
            if (text == "bad") throw FormatException("the recipe is burnt");
            return std::make_unique<Recipe>(Recipe{std::move(text)});
        });
    }

    Testing::TestRuntime rig;
    Testing::TemporaryFolder first;
    Testing::TemporaryFolder second;
    // Members are built in the order they are declared, so the runtime is up and both folders
    // exist before the store is asked for and its roots are set.
    AssetStore& store = AssetStore::Current();
    int reads = 0;
};

TEST_F(AssetStoreTest, LoadIsDoneOnTheNextFrameWhateverTheFrameLength) {
    first.Write("Food/Soup.recipe", "water");
    AssetHandle<Recipe> early = store.Load<Recipe>("Food/Soup");
    EXPECT_FALSE(early.IsDone());
    EXPECT_EQ(reads, 0) << "nothing is read before the frame";
    EXPECT_THROW(early.Result(), InvalidOperationException);

    bool called = false;
    early.OnCompleted([&](const AssetHandle<Recipe>& done) {
        called = true;
        EXPECT_EQ(done->text, "water");
    });
    rig.Frame(10.0);  // a long frame changes nothing
    ASSERT_TRUE(early.IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(early->text, "water");

    // Asked for during a frame, an asset read already still takes one more frame.
    AssetHandle<Recipe> late;
    auto& object = SceneObject::Create("Asker");
    struct Asker : Component {
        std::function<void()> onUpdate;
        void Update() override { onUpdate(); }
    };
    object.AddComponent<Asker>().onUpdate = [&] {
        // The guard keeps this to one request. Update runs again on the second frame, and another
        // Load there would replace the handle being tested.
        if (!late.IsValid()) late = store.Load<Recipe>("Food/Soup");
    };
    rig.Frame(0.001);
    EXPECT_TRUE(late.IsValid());
    EXPECT_FALSE(late.IsDone());
    rig.Frame(0.001);
    EXPECT_TRUE(late.Succeeded());
    EXPECT_EQ(&late.Result(), &early.Result()) << "one asset, shared";
    EXPECT_EQ(reads, 1);
}

TEST_F(AssetStoreTest, EarlierRootsWinAndLaterOnesFillTheGaps) {
    first.Write("Food/Soup.recipe", "first");
    second.Write("Food/Soup.recipe", "second");
    second.Write("Food/Bread.recipe", "flour");
    // Both roots hold this address, so the order given to SetRoots decides. Bread exists only in
    // the second root and is found there.
    EXPECT_EQ(store.LoadNow<Recipe>("Food/Soup")->text, "first");
    EXPECT_EQ(store.LoadNow<Recipe>("Food/Bread")->text, "flour");
    EXPECT_THROW(store.LoadNow<TextAsset>("Food/Soup"), LoadException)
        << "a type reads only its own extensions";
}

TEST_F(AssetStoreTest, UseCountsFollowHandlesAndTheSweepFreesOnlyUnusedAssets) {
    first.Write("A.recipe", "a");
    first.Write("B.recipe", "b");
    AssetHandle<Recipe> a1 = store.LoadNow<Recipe>("A");
    AssetHandle<Recipe> a2 = store.LoadNow<Recipe>("A");
    AssetHandle<Recipe> a2copy = a2;
    store.LoadNow<Recipe>("B");  // dropped at once: loaded, but unused
    EXPECT_EQ(store.UseCount<Recipe>("A"), 2) << "copies of a handle share one use";
    EXPECT_EQ(store.UseCount<Recipe>("B"), 0);
    EXPECT_TRUE(store.IsLoaded<Recipe>("B"));

    // Only B goes, since A still has two uses.
    EXPECT_EQ(store.UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(store.IsLoaded<Recipe>("B"));
    EXPECT_TRUE(store.IsLoaded<Recipe>("A"));

    a1.Release();
    a1.Release();  // a second release of the same handle counts nothing
    EXPECT_EQ(store.UseCount<Recipe>("A"), 1);
    EXPECT_THROW(a1.Result(), InvalidOperationException);
    EXPECT_EQ(store.UnloadUnusedAssets(), 0u);
    // This handle and a2 stand for the same use, so releasing one ends it for both and the count
    // falls from 1 to 0.
    a2copy.Release();
    EXPECT_EQ(store.UseCount<Recipe>("A"), 0);
    EXPECT_EQ(store.UnloadUnusedAssets(), 1u);

    EXPECT_EQ(store.LoadNow<Recipe>("A")->text, "a");
    // A and B were read once each, then A again after the sweep, which makes 3. The second LoadNow
    // of A found it loaded and read nothing.
    EXPECT_EQ(reads, 3) << "a freed asset is read again";
}

TEST_F(AssetStoreTest, ReleasingBeforeTheLoadIsDoneClaimsNothing) {
    first.Write("A.recipe", "a");
    AssetHandle<Recipe> handle = store.Load<Recipe>("A");
    handle.Release();
    // The frame still finishes the released handle, but without opening the file or counting a
    // use.
    rig.Frame();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(store.UseCount<Recipe>("A"), 0);
}

TEST_F(AssetStoreTest, FailuresNameTheAddressOrTheFile) {
    first.Write("Burnt.recipe", "bad");
    AssetHandle<Recipe> missing = store.Load<Recipe>("Food/Nothing");
    rig.Frame();
    ASSERT_TRUE(missing.IsDone());
    EXPECT_FALSE(missing.Succeeded());
    // The failure waits in the handle and is thrown by Result(), not by the frame that met it.
    EXPECT_THAT(
        Testing::LoadError([&] { missing.Result(); }),
        HasSubstr("Recipe at address 'Food/Nothing' (looked for .recipe in 2 content roots)"));
    EXPECT_THAT(Testing::LoadError([&] { store.LoadNow<Recipe>("Food/Nothing"); }),
                HasSubstr("'Food/Nothing'"));
    // The loader throws only the words after the colon, so the file name has to be put in front by
    // the store.
    EXPECT_EQ(Testing::LoadError([&] { store.LoadNow<Recipe>("Burnt"); }),
              "Burnt.recipe: the recipe is burnt");
    EXPECT_FALSE(store.IsLoaded<Recipe>("Burnt")) << "a failure is not kept";
    first.Write("Burnt.recipe", "fixed");
    EXPECT_EQ(store.LoadNow<Recipe>("Burnt")->text, "fixed");

    struct Unknown {};
    // Load itself throws for a type without a loader, so no frame is needed to see the error.
    EXPECT_THROW(store.Load<Unknown>("A"), InvalidOperationException);
}

struct Jingle {
    std::string notes;
};

// The file name goes into the result so that a test can tell which of several files was picked.
std::unique_ptr<Jingle> LoadJingle(const AssetFile& file) {
    return std::make_unique<Jingle>(Jingle{file.name + "=" + file.ReadAll()});
}

}  // namespace

ENGINE_REGISTER_ASSET_LOADER(Jingle, LoadJingle, ".jingle", ".tune");

namespace {

TEST_F(AssetStoreTest, DefaultLoadersRegisteredAtStartServeEveryStore) {
    first.Write("Horn.tune", "toot");
    first.Write("Bell.jingle", "ding");
    first.Write("Bell.tune", "dong");
    // Horn has no .jingle file, so the second extension is tried and finds it.
    EXPECT_EQ(store.LoadNow<Jingle>("Horn")->notes, "Horn.tune=toot");
    EXPECT_EQ(store.LoadNow<Jingle>("Bell")->notes, "Bell.jingle=ding")
        << "within a root, the extensions are tried in the order given";
}

class NotesHolder : public Component {
public:
    AssetReference<TextAsset> notes;
    void DescribeFields(FieldVisitor& fields) override { fields.Field("notes", notes); }
};

TEST_F(AssetStoreTest, AssetReferenceLoadsLazilyAndLetsGoWithItsOwner) {
    first.Write("Notes/Lap.txt", "fast");
    first.Write("Notes/Pit.txt", "slow");
    auto& object = SceneObject::Create("Holder");
    auto& holder = object.AddComponent<NotesHolder>();
    holder.notes.SetAddress("Notes/Lap");
    // Loaded() only looks and gives null while nothing is there. Get() is the call that loads.
    EXPECT_EQ(holder.notes.Loaded(), nullptr);
    EXPECT_FALSE(store.IsLoaded<TextAsset>("Notes/Lap")) << "nothing loads until it is used";
    EXPECT_EQ(holder.notes.Get().Text(), "fast");
    EXPECT_EQ(store.UseCount<TextAsset>("Notes/Lap"), 1);

    holder.notes.SetAddress("Notes/Pit");
    EXPECT_EQ(store.UseCount<TextAsset>("Notes/Lap"), 0) << "a new address lets go of the old";
    AssetHandle<TextAsset> pending = holder.notes.LoadAsync();
    rig.Frame();
    EXPECT_EQ(holder.notes.Loaded()->Text(), "slow");
    // With this handle gone, the use held by the component's reference is the only one left, so
    // destroying the owner can bring the count to 0.
    pending = {};

    SceneObject::Destroy(object);
    rig.Frame();
    EXPECT_EQ(store.UseCount<TextAsset>("Notes/Pit"), 0);
    // Lap and Pit are both still loaded without a use, hence 2.
    EXPECT_EQ(store.UnloadUnusedAssets(), 2u);
}

TEST(AssetStoreShutdown, ALoadStillPendingWhenTheRunEndsIsLetGo) {
    Testing::TemporaryFolder folder;
    folder.Write("A.txt", "a");
    // The runtime is held by pointer, without the fixture, so that the test can end it while the
    // handle lives on.
    auto rig = std::make_unique<Testing::TestRuntime>();
    AssetStore::Current().SetRoots({folder.Path()});
    bool called = false;
    AssetHandle<TextAsset> handle = AssetStore::Current().Load<TextAsset>("A");
    handle.OnCompleted([&](const AssetHandle<TextAsset>&) { called = true; });
    rig.reset();  // under the leak checker, a handle kept alive by its own callback would show
    EXPECT_FALSE(handle.IsDone());
    EXPECT_FALSE(called);
}

}  // namespace
