/*
 * Keeps save data encrypted on disk. LoadAsync reads the whole file and then deciphers it;
 * SaveAsync enciphers first and then replaces the file by way of a temporary one. Neither awaits
 * anything, so the file work blocks the thread that runs the coroutine.
 */
#include "app/common/ProtobufLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "orvenna/base/ServiceLocator.h"
#include "orvenna/security/CryptoService.h"

namespace App {

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Orvenna::Security::CryptoService& Crypto() {
    return *Orvenna::Base::Service::ServiceLocator::Get<Orvenna::Security::CryptoService>();
}

// The whole file, or nullopt when it cannot be opened, is no plain file or reads short.
std::optional<Bytes> ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<Bytes> result;
    struct stat info {};
    // Asks the open descriptor, not the path, so the size belongs to the file being read even if a
    // save renames a new one into place meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        Bytes buffer(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
            if (got < 0 && errno == EINTR) continue;
            // Zero here means the file ended before its stated size; `done` then stays short and
            // no result is set. An empty file never enters the loop and gives an empty array, not
            // nullopt.
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        if (done == buffer.size()) result = std::move(buffer);
    }
    ::close(fd);
    return result;
}

bool WriteAll(int fd, const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        // A write may take fewer bytes than asked: if 4096 of 5000 go out, the next turn starts at
        // 4096 with 904 left.
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Writes `data` to a new file beside `path`, syncs it and renames it over `path`.
bool ReplaceAtomically(const fs::path& path, const Bytes& data) {
    std::error_code error;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
        if (error) return false;
    }
    // mkstemp overwrites the six X in place, so `staging` then holds the real name. The file sits
    // in the target's own folder because rename does not work across file systems.
    std::string staging = (path.parent_path() / (path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(staging.data());
    if (fd < 0) return false;
    // The data must be on the disk before the rename; otherwise a power loss could leave the
    // save's name on a file with missing content.
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Closes after a failed write too, so the descriptor does not leak; an error reported by close
    // also fails the save.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(staging.c_str(), path.c_str()) != 0) {
        ::unlink(staging.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place by now, so a folder that cannot be opened does not turn the
    // save into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

Engine::Task<std::optional<Bytes>> ProtobufLoader::LoadAsync(std::string path) {
    std::optional<Bytes> stored = ReadWhole(path);
    if (!stored) co_return std::nullopt;
    co_return Crypto().DecryptWithinDevice(*stored);
}

Engine::Task<bool> ProtobufLoader::SaveAsync(std::string path, std::vector<std::uint8_t> data) {
    const Bytes sealed = Crypto().EncryptWithinDevice(data);
    // Leaves before the disk is touched; going on would replace a good save with an empty file.
    if (sealed.empty()) co_return false;
    if (!ReplaceAtomically(path, sealed)) {
        Engine::Log::Warning(fmt::format("save file {} could not be written", path));
        co_return false;
    }
    co_return true;
}

}  // namespace App
