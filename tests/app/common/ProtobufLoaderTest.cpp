#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <numeric>

#include "app/common/ProtobufLoader.h"
#include "support/engine/TemporaryFolder.h"
#include "support/orvenna/FrameworkRun.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

template <class T>
T Finish(Testing::FrameworkRun& run, Engine::Task<T> task) {
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) run.Rig().Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    return task.Result();
}

Bytes Counting(std::size_t size) {
    Bytes data(size);
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    return data;
}

// Short data is padded to 128 bytes before sealing; the file is the ciphertext and the
// 21-byte trailer, and reads back whole on this device.
TEST(ProtobufLoaderTest, SavedDataReadsBackOnTheSameDevice) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run(folder.Path() / "data");
    App::ProtobufLoader loader;
    const struct {
        std::size_t size;
        std::uintmax_t fileSize;
    } cases[] = {{10, 165}, {128, 165}, {200, 229}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path path = folder.Path() / "saves" / "deep" / "slot.bin";
        EXPECT_TRUE(Finish(run, loader.SaveAsync(path.string(), Counting(c.size))));
        EXPECT_EQ(fs::file_size(path), c.fileSize);
        EXPECT_EQ(Finish(run, loader.LoadAsync(path.string())), Counting(c.size));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "saves" / "deep"), {}), 1)
        << "nothing but the save file is left beside it";
}

TEST(ProtobufLoaderTest, EmptyDataIsNotSavedAndAMissingFileIsNoData) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run(folder.Path() / "data");
    App::ProtobufLoader loader;
    const fs::path path = folder.Path() / "slot.bin";
    EXPECT_FALSE(Finish(run, loader.SaveAsync(path.string(), {})));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Finish(run, loader.LoadAsync(path.string())), std::nullopt);
    EXPECT_EQ(Finish(run, loader.LoadAsync(folder.Path().string())), std::nullopt)
        << "a folder is no file";
}

// Another device's file is there but does not open: some data (as a rule none), never the data
// that was saved, and never "no file".
TEST(ProtobufLoaderTest, AnotherDevicesFileDoesNotOpenHere) {
    Testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "slot.bin";
    {
        Testing::FrameworkRun one(folder.Path() / "one");
        App::ProtobufLoader loader;
        ASSERT_TRUE(Finish(one, loader.SaveAsync(path.string(), Counting(10))));
    }
    Testing::TemporaryFolder::WriteFile(folder.Path() / "two" / "device-id",
                                        "6ba7b810-9dad-41d1-80b4-00c04fd430c8\n");
    Testing::FrameworkRun two(folder.Path() / "two");
    App::ProtobufLoader loader;
    const auto loaded = Finish(two, loader.LoadAsync(path.string()));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_NE(*loaded, Counting(10));
}

// A write that fails half way (here the process may not write past 200 bytes of a file)
// reports false and leaves the previous save whole.
TEST(ProtobufLoaderTest, AFailedSaveKeepsThePreviousFile) {
    Testing::TemporaryFolder folder;
    Testing::FrameworkRun run(folder.Path() / "data");
    App::ProtobufLoader loader;
    const fs::path path = folder.Path() / "slot.bin";
    ASSERT_TRUE(Finish(run, loader.SaveAsync(path.string(), Counting(10))));

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = Finish(run, loader.SaveAsync(path.string(), Counting(1000)));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(Finish(run, loader.LoadAsync(path.string())), Counting(10));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
        << "the save file and the run's data folder, no half-written file";
}

}  // namespace
