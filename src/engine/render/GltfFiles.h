#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tinygltf {
struct Image;
}

// What the model reader checks of a glTF file before and while the library parses it.
namespace Engine::Gltf {

[[noreturn]] void Fail(const std::string& file, std::string_view what);

// A little-endian 32-bit number.
std::uint32_t ReadU32(const std::uint8_t* p);

// The library trusts a binary container's chunk lengths a little too far; they are checked here,
// so that a cut or padded file is told as such.
void CheckContainer(std::span<const std::uint8_t> bytes, const std::string& file);

// Files a .gltf names, read only from its own folder or below it, with no path expansion. The
// static operations are the library's file callbacks; `user` is the FileAccess.
struct FileAccess {
    std::filesystem::path folder;

    bool Allows(const std::string& path) const;
    static bool Exists(const std::string& path, void* user);
    static std::string Expand(const std::string& path, void*);
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                     void* user);
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&,
                      void*);
};

// The library's picture callback: keeps a picture's encoded bytes for decoding after the parse.
// Pictures in a buffer view are left alone here: their range is checked first.
bool KeepPicture(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                 const unsigned char* bytes, int size, void*);

}  // namespace Engine::Gltf
