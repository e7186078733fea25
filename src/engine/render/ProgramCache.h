#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Engine {

// Linked programs kept on disk as the driver's own binaries, so that a later start links them
// from those and never starts the shading-language compiler: on the software rasteriser its
// first use holds some 6.5 MiB for as long as the context lives. A binary is kept for the
// driver and both sources it came from; a file that is missing, damaged, from another driver
// or for other sources is passed over, and the program is compiled and kept again. Nothing
// depends on it: with no folder, or one that cannot be read or written, programs are compiled
// as they would be without. Needs a current context.
class ProgramCache {
public:
    // Where the binaries are kept; empty (the default) keeps none.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& Folder();

    // Links `program` (made and not yet linked) from the binary kept for these sources; false
    // when there is none that links, leaving `program` to be built from the sources.
    static bool Load(std::uint32_t program, std::string_view vertex, std::string_view fragment);
    // Keeps the binary of `program` (linked with the retrievable hint) for these sources.
    static void Store(std::uint32_t program, std::string_view vertex, std::string_view fragment);
};

}  // namespace Engine
