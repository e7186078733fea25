#include "engine/render/ProgramCache.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// A kept program: "RVPB", the layout's version, the key (driver and sources) it was made for,
// the driver's binary format and the binary; numbers are 32-bit, in the machine's order, since a
// binary is only ever read back by the machine that made it.
constexpr char kMagic[4] = {'R', 'V', 'P', 'B'};
constexpr std::uint32_t kLayout = 1;
// Far beyond any program's binary (some tens of kilobytes): a larger file is not read.
constexpr std::uintmax_t kLargestFile = 16u << 20;

std::filesystem::path& FolderSetting() {
    static std::filesystem::path folder;
    return folder;
}

CompileContext*& CompileContextSetting() {
    static CompileContext* context = nullptr;
    return context;
}

struct Binary {
    GLenum format = 0;
    std::vector<char> bytes;
};

// Binaries made in the compile context, by key, until the drawing context links them.
std::unordered_map<std::string, Binary>& Held() {
    static std::unordered_map<std::string, Binary> held;
    return held;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// What a binary must have been made for: the driver, its version, and both sources.
std::string KeyOf(std::string_view vertex, std::string_view fragment) {
    std::string key =
        GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n';
    key.append(vertex);
    key.push_back('\0');
    key.append(fragment);
    return key;
}

// The file for a key: its 64-bit FNV-1a hash; the key itself is checked in the file.
std::filesystem::path FileFor(const std::string& key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return FolderSetting() / fmt::format("{:016x}.program", hash);
}

void Put(std::string& out, std::uint32_t value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads a number at `at`, moving past it; false past the end.
bool Take(const std::vector<char>& bytes, std::size_t& at, std::uint32_t& value) {
    if (bytes.size() - at < sizeof value) return false;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

std::vector<char> ReadWhole(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size > kLargestFile) return {};
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

void ClearErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

bool LinkBinary(std::uint32_t program, GLenum format, const char* bytes, std::size_t length) {
    ClearErrors();
    glProgramBinary(program, format, bytes, static_cast<GLsizei>(length));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ClearErrors();
    return linked == GL_TRUE;
}

Binary Retrieve(std::uint32_t program) {
    Binary binary;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return binary;
    binary.bytes.resize(static_cast<std::size_t>(length));
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &binary.format, binary.bytes.data());
    ClearErrors();
    binary.bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return binary;
}

void Write(const std::string& key, const Binary& binary) {
    if (FolderSetting().empty() || binary.bytes.empty()) return;
    std::string file(kMagic, sizeof kMagic);
    Put(file, kLayout);
    Put(file, static_cast<std::uint32_t>(key.size()));
    file += key;
    Put(file, binary.format);
    Put(file, static_cast<std::uint32_t>(binary.bytes.size()));
    file.append(binary.bytes.data(), binary.bytes.size());

    // Written aside and moved into place, so that a reader never sees half a file.
    const std::filesystem::path target = FileFor(key);
    const std::filesystem::path aside = target.string() + fmt::format(".{}", ::getpid());
    std::error_code error;
    std::filesystem::create_directories(FolderSetting(), error);
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(aside, target, error);
    if (error) {
        std::filesystem::remove(aside, error);
        static bool told = false;
        if (!told) {
            told = true;
            Log::Info("Compiled programs are not kept in {}; each start compiles them.",
                      FolderSetting().string());
        }
    }
}

}  // namespace

void ProgramCache::SetFolder(std::filesystem::path folder) {
    FolderSetting() = std::move(folder);
}

const std::filesystem::path& ProgramCache::Folder() {
    return FolderSetting();
}

void ProgramCache::SetCompileContext(CompileContext* context) {
    // What the last one made was for its window's drawing context.
    if (context != CompileContextSetting()) Held().clear();
    CompileContextSetting() = context;
}

CompileContext* ProgramCache::GetCompileContext() {
    return CompileContextSetting();
}

bool ProgramCache::Load(std::uint32_t program, std::string_view vertex, std::string_view fragment) {
    const std::string key = KeyOf(vertex, fragment);
    if (auto held = Held().find(key); held != Held().end()) {
        const Binary binary = std::move(held->second);
        Held().erase(held);
        if (LinkBinary(program, binary.format, binary.bytes.data(), binary.bytes.size()))
            return true;
    }
    if (FolderSetting().empty()) return false;
    const std::vector<char> bytes = ReadWhole(FileFor(key));
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    std::size_t at = sizeof kMagic;
    std::uint32_t layout = 0, keyLength = 0, format = 0, length = 0;
    if (!Take(bytes, at, layout) || layout != kLayout || !Take(bytes, at, keyLength) ||
        bytes.size() - at < keyLength ||
        std::string_view(bytes.data() + at, keyLength) != std::string_view(key)) {
        return false;
    }
    at += keyLength;
    if (!Take(bytes, at, format) || !Take(bytes, at, length) || bytes.size() - at != length) {
        return false;
    }
    return LinkBinary(program, format, bytes.data() + at, length);
}

bool ProgramCache::Has(std::string_view vertex, std::string_view fragment) {
    const std::string key = KeyOf(vertex, fragment);
    if (Held().contains(key)) return true;
    std::error_code error;
    return !FolderSetting().empty() && std::filesystem::exists(FileFor(key), error);
}

void ProgramCache::Store(std::uint32_t program, std::string_view vertex,
                         std::string_view fragment) {
    if (FolderSetting().empty()) return;
    Write(KeyOf(vertex, fragment), Retrieve(program));
}

bool ProgramCache::Hold(std::uint32_t program, std::string_view vertex, std::string_view fragment) {
    Binary binary = Retrieve(program);
    if (binary.bytes.empty()) return false;
    const std::string key = KeyOf(vertex, fragment);
    Write(key, binary);
    Held()[key] = std::move(binary);
    return true;
}

}  // namespace Engine
