/*
 * Checks a binary glTF container before it is parsed and supplies the callbacks through which the
 * library reaches files and pictures. The container check walks the header and then the chunks,
 * and throws at the first mismatch. The file callbacks that touch the disk first ask one shared
 * folder test, and report refusal through their return value instead of throwing.
 */
#include "engine/render/GltfFiles.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <tiny_gltf.h>

#include "engine/core/Exception.h"

namespace Engine::Gltf {
namespace {

constexpr std::uint32_t kJsonChunk = 0x4E4F534A;

}  // namespace

void Fail(const std::string& file, std::string_view what) {
    throw LoadException(fmt::format("{}: {}", file, what));
}

// Each byte is widened before its shift, as a plain byte would become a signed int and could
// overflow at 24. Needs four readable bytes at any alignment: 2C 01 00 00 gives 300.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

void CheckContainer(std::span<const std::uint8_t> bytes, const std::string& file) {
    if (bytes.size() < 12) {
        Fail(file,
             fmt::format("a binary glTF header takes 12 bytes, the file has {}", bytes.size()));
    }
    if (const std::uint32_t version = ReadU32(bytes.data() + 4); version != 2) {
        Fail(file, fmt::format("binary glTF version {}, expected 2", version));
    }
    const std::uint32_t length = ReadU32(bytes.data() + 8);
    if (length != bytes.size()) {
        Fail(file, fmt::format("the header declares {} bytes, the file has {}{}", length,
                               bytes.size(), length > bytes.size() ? " (truncated)" : ""));
    }
    std::size_t at = 12;
    int chunk = 0;
    while (at < length) {
        if (length - at < 8) Fail(file, fmt::format("chunk {} is cut short", chunk));
        const std::uint32_t size = ReadU32(bytes.data() + at);
        const std::uint32_t type = ReadU32(bytes.data() + at + 4);
        // Compared by subtraction, which cannot wrap since at least 8 bytes remain here. With
        // length 40 and at 12, a size of 20 is the largest accepted and ends the walk exactly at
        // 40.
        if (size > length - at - 8) {
            Fail(file, fmt::format("chunk {} declares {} bytes, {} remain", chunk, size,
                                   length - at - 8));
        }
        if (chunk == 0 && type != kJsonChunk) Fail(file, "the first chunk is not JSON");
        at += 8 + std::size_t{size};
        ++chunk;
    }
    // Reached with no chunk when the file is the 12-byte header alone.
    if (chunk == 0) Fail(file, "no JSON chunk");
}

bool FileAccess::Allows(const std::string& path) const {
    if (folder.empty()) return false;
    std::error_code error;
    // Resolves links and ".." on both sides, so the comparison sees real locations; the tail of a
    // path need not exist.
    const auto base = std::filesystem::weakly_canonical(folder, error);
    const auto file = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    const auto relative = file.lexically_relative(base);
    // From /m/a, /m/a/t/x.bin becomes t/x.bin and passes, while /m/b.bin becomes ../b.bin and is
    // refused. Paths with no relative form come out empty.
    return !relative.empty() && *relative.begin() != "..";
}

bool FileAccess::Exists(const std::string& path, void* user) {
    std::error_code error;
    return static_cast<FileAccess*>(user)->Allows(path) &&
           std::filesystem::is_regular_file(path, error);
}

std::string FileAccess::Expand(const std::string& path, void*) {
    return path;
}

bool FileAccess::Read(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                      void* user) {
    if (!static_cast<FileAccess*>(user)->Allows(path)) {
        if (err) *err += fmt::format("{} is outside the model's folder\n", path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err += fmt::format("cannot read {}\n", path);
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool FileAccess::Write(std::string* err, const std::string&, const std::vector<unsigned char>&,
                       void*) {
    if (err) *err += "models are read only\n";
    return false;
}

bool KeepPicture(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    // A negative bufferView means the picture is not in a buffer view.
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    return true;
}

}  // namespace Engine::Gltf
