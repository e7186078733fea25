#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Engine {

// A context beside the drawing one, in which programs with no kept binary are compiled: what
// the compiler holds goes with it when it ends, and the drawing context links the binaries.
class CompileContext {
public:
    virtual ~CompileContext() = default;
    // Makes it current, made first if need be; false, with the drawing context current, when
    // there can be none.
    virtual bool Enter() = 0;
    // Makes the drawing context current again and ends this one.
    virtual void End() = 0;
};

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

    // The context that programs are compiled in when none is kept for them, or null (the
    // default: they are compiled in the drawing context). The window gives its own, and takes
    // it back as it closes; the binaries held from the last one are let go.
    static void SetCompileContext(CompileContext* context);
    static CompileContext* GetCompileContext();

    // Links `program` (made and not yet linked) from the binary held or kept for these sources;
    // false when there is none that links, leaving `program` to be built from the sources.
    static bool Load(std::uint32_t program, std::string_view vertex, std::string_view fragment);
    // Whether a binary is held or kept for these sources (it may yet fail to link).
    static bool Has(std::string_view vertex, std::string_view fragment);
    // Keeps the binary of `program` (linked with the retrievable hint) for these sources.
    static void Store(std::uint32_t program, std::string_view vertex, std::string_view fragment);
    // Keeps it, and also holds it in memory for the next Load of these sources, which may be in
    // another context of the driver and with no folder; false when the driver gives no binary.
    static bool Hold(std::uint32_t program, std::string_view vertex, std::string_view fragment);
};

}  // namespace Engine
