/*
 * Checks that a linked GL program can be kept as a binary on disk and linked from it later, and
 * that a missing, damaged or foreign binary leads to compiling instead. The free functions drive
 * the cache directly with raw GL programs, while the later tests go through Shader, which uses the
 * same cache. The cache folder and compile context are set by static calls and shared by the whole
 * process, so a test that changes them puts them back before its locals go.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "support/engine/RenderRig.h"
#include "support/engine/TemporaryFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Store and Load are both given these texts, and a kept binary is found only for the same pair.
constexpr const char* kVertex =
    "#version 300 es\nlayout(location = 0) in vec3 aPosition;\n"
    "void main() { gl_Position = vec4(aPosition, 1.0); }\n";
constexpr const char* kFragment =
    "#version 300 es\nprecision highp float;\nuniform vec4 uTint;\nout vec4 fragColor;\n"
    "void main() { fragColor = uTint; }\n";

// The compile status is not read here, so a source that fails shows only as a failed link later.
// The caller owns the shader and deletes it.
GLuint Stage(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A program linked from the sources, as a shader links one, and kept.
void LinkAndStore() {
    const GLuint program = glCreateProgram();
    const GLuint vertex = Stage(GL_VERTEX_SHADER, kVertex);
    const GLuint fragment = Stage(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // The hint acts at the next link, so it has to come before glLinkProgram for the binary to be
    // retrievable.
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // An attached shader is only marked for deletion; GL frees it once the program is deleted
    // below.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    ProgramCache::Store(program, kVertex, kFragment);
    glDeleteProgram(program);
}

// Starts from a program with no stages attached, so a good link status can only come from the kept
// binary. Each call uses a program of its own and leaves nothing behind.
bool LoadsAndLinks(const char* fragment = kFragment) {
    const GLuint program = glCreateProgram();
    const bool loaded = ProgramCache::Load(program, kVertex, fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The order of the tests matters: asking for a uniform of a program that is not linked is
    // itself a GL error, which the check below would report.
    const bool usable = loaded && linked == GL_TRUE && glGetUniformLocation(program, "uTint") >= 0;
    glDeleteProgram(program);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return usable;
}

// A folder that does not exist gives an empty list instead of an exception, which matters before
// the first program is kept. The order of the entries is unspecified.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder)) files.assign(fs::directory_iterator(folder), {});
    return files;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The members are built before SetUp, so the rig is already running when the folder is set.
// TearDown runs before they are destroyed, so the cache stops using the folder before it goes.
class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ProgramCache::SetFolder(folder.Path() / "programs"); }
    void TearDown() override { ProgramCache::SetFolder({}); }

    Testing::RenderRig rig;
    Testing::TemporaryFolder folder;
};

TEST_F(ProgramCacheTest, AProgramLinkedOnceIsLinkedFromItsKeptBinaryAfterwards) {
    EXPECT_FALSE(LoadsAndLinks()) << "nothing kept yet";
    LinkAndStore();
    ASSERT_EQ(Files(ProgramCache::Folder()).size(), 1u);
    EXPECT_TRUE(LoadsAndLinks());
    // The vertex source is the same and only the fragment source differs, so matching one stage is
    // not enough for a hit.
    EXPECT_FALSE(
        LoadsAndLinks("#version 300 es\nprecision highp float;\nuniform vec4 uTint;\n"
                      "out vec4 fragColor;\nvoid main() { fragColor = uTint * 0.5; }\n"))
        << "a binary is only for the sources it came from";
}

TEST_F(ProgramCacheTest, DamagedFilesArePassedOverAndAShaderMakesTheProgramAgain) {
    LinkAndStore();
    const fs::path file = Files(ProgramCache::Folder()).at(0);
    const std::string good = Read(file);
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // XOR with a value that is not zero always changes the byte, and the file keeps its size, so
    // the size alone cannot give this damage away.
    flipped[flipped.size() - 20] = static_cast<char>(flipped[flipped.size() - 20] ^ 0x5a);
    std::string longer = good;
    // The file holds the fragment source as plain text, so searching for it finds where it ends,
    // and the byte is counted from there.
    longer[good.find(kFragment) + std::string(kFragment).size() + 4] = '\x7f';  // its length
    const Damage damages[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a byte of the binary changed", flipped},
        {"a length past the end", longer},
        {"not a kept program", std::string(good.size(), 'x')},
    };
    // Each round overwrites the whole file, so the damages do not add up.
    for (const Damage& damage : damages) {
        Write(file, damage.bytes);
        EXPECT_FALSE(LoadsAndLinks()) << damage.name;
    }

    // A shader whose kept program is damaged compiles it and keeps it again.
    Shader shader("Tint", "void main() { gl_Position = vec4(0.0); }\n",
                  "uniform vec4 uTint;\nout vec4 fragColor;\nvoid main() { fragColor = uTint; }\n");
    ASSERT_NE(shader.Program(), 0u);
    // Its file names both its sources (the built-in programs were kept beside it).
    fs::path tint;
    for (const fs::path& each : Files(ProgramCache::Folder())) {
        const std::string bytes = Read(each);
        if (bytes.find("gl_Position = vec4(0.0)") != std::string::npos &&
            bytes.find("fragColor = uTint;") != std::string::npos)
            tint = each;
    }
    ASSERT_FALSE(tint.empty());
    Write(tint, "damaged");
    // A second shader with the same sources has to look for the kept file anew, and finds the
    // damaged one.
    Shader again("Tint", "void main() { gl_Position = vec4(0.0); }\n",
                 "uniform vec4 uTint;\nout vec4 fragColor;\nvoid main() { fragColor = uTint; }\n");
    EXPECT_NE(again.Program(), 0u);
    EXPECT_GE(again.Uniform("uTint"), 0);
    // The damaged file was 7 bytes long, so a size above 100 shows that it was replaced.
    EXPECT_GT(fs::file_size(tint), 100u) << "kept again whole";
}

// Counts its uses of the window's compile context, or stands for one that cannot be made.
struct CountingContext final : CompileContext {
    // Not owned. While it is null, Enter returns false, which is how a context that cannot be made
    // looks to the cache.
    CompileContext* real = nullptr;
    int enters = 0, ends = 0;
    // Counts before trying, so a failed attempt is counted too.
    bool Enter() override {
        ++enters;
        return real && real->Enter();
    }
    void End() override {
        ++ends;
        if (real) real->End();
    }
};

// The first program with no kept binary starts the compiler once, in the compile context, for
// it and every built-in program; the drawing context links them all from their binaries, with
// or without a folder to keep them in.
TEST(CompileContextTest, TheFirstMissCompilesEveryBuiltInProgramOnceInTheCompileContext) {
    for (const bool keeping : {true, false}) {
        SCOPED_TRACE(keeping);
        Testing::TemporaryFolder folder;
        ProgramCache::SetFolder(keeping ? folder.Path() / "programs" : fs::path());
        // A new context, with no program linked in it yet.
        WindowOptions options;
        options.offscreen = true;
        options.width = 108;
        options.height = 192;
        std::string error;
        const std::unique_ptr<Window> window = Window::Open(options, error);
        ASSERT_NE(window, nullptr) << error;
        CountingContext counting;
        // Fetched before it is replaced, because it both does the real work behind the counter and
        // has to be put back at the end.
        counting.real = ProgramCache::GetCompileContext();
        ASSERT_NE(counting.real, nullptr) << "the window gives one";
        ProgramCache::SetCompileContext(&counting);
        // Each with a uniform of its own stages, found in the program linked from its binary.
        const std::pair<const char*, const char*> uniforms[] = {
            {"Sprite", "uAlphaCutoff"}, {"Lit", "uLightColor"}, {"Unlit untextured", "uModel"},
            {"Water", "u_WaterColor"},  {"Sky", "uSkyTop"},
        };
        for (const auto& [name, uniform] : uniforms) {
            Shader& shader = *Shader::Find(name);
            EXPECT_NE(shader.Program(), 0u) << name;
            EXPECT_GE(shader.Uniform(uniform), 0) << name;
        }
        // Five programs were asked for and the context was entered once, so the first miss also
        // made the binaries that the other four link from.
        EXPECT_EQ(counting.enters, 1);
        EXPECT_EQ(counting.ends, 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // When not keeping, the folder was never handed to the cache, so the list is empty and
        // both sides are true.
        EXPECT_EQ(Files(folder.Path() / "programs").empty(), !keeping);
        // The cache holds a plain pointer to the local counter, so the window's own context goes
        // back before the counter and the window are destroyed.
        ProgramCache::SetCompileContext(counting.real);
        ProgramCache::SetFolder({});
    }
}

// A compile context that cannot be made is let go, and programs are compiled where they are
// drawn; one whose sources do not compile says so from there, and the context stays.
TEST_F(ProgramCacheTest, WithoutACompileContextOrWithBadSourcesProgramsAreCompiledHere) {
    CompileContext* real = ProgramCache::GetCompileContext();
    CountingContext broken;
    ProgramCache::SetCompileContext(&broken);
    Shader shader("Tint", "void main() { gl_Position = vec4(0.0); }\n",
                  "uniform vec4 uTint;\nout vec4 fragColor;\nvoid main() { fragColor = uTint; }\n");
    EXPECT_NE(shader.Program(), 0u);
    EXPECT_EQ(broken.enters, 1);
    // After one failed Enter the cache drops the pointer, so later programs do not try that
    // context again.
    EXPECT_EQ(ProgramCache::GetCompileContext(), nullptr);

    CountingContext counting;
    counting.real = real;
    ProgramCache::SetCompileContext(&counting);
    Shader bad("Bad", "void main() { gl_Position = vec4(0.0); }\n", "void main() { oops }\n");
    // Caught by hand because the message is checked as well as the type: it has to name the shader
    // and the stage.
    try {
        bad.Program();
        ADD_FAILURE() << "a program that does not compile";
    } catch (const LoadException& error) {
        EXPECT_NE(std::string(error.what()).find("shader Bad: the fragment stage"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(counting.enters, 1);
    // Here Enter succeeded and only the sources were bad, so unlike the broken context above this
    // one stays in use.
    EXPECT_EQ(ProgramCache::GetCompileContext(), &counting);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ProgramCache::SetCompileContext(real);
}

// SetUp only names the folder and does not create it, so a plain file can take its place.
TEST_F(ProgramCacheTest, WithoutAFolderToKeepThemInProgramsAreCompiledAsBefore) {
    // A file where the folder should be: nothing can be kept there.
    Write(folder.Path() / "programs", "not a folder");
    Shader shader("Tint", "void main() { gl_Position = vec4(0.0); }\n",
                  "uniform vec4 uTint;\nout vec4 fragColor;\nvoid main() { fragColor = uTint; }\n");
    EXPECT_NE(shader.Program(), 0u);
    EXPECT_GE(shader.Uniform("uTint"), 0);
    // Looking for a binary below a plain file has to be an ordinary miss, with no exception.
    EXPECT_FALSE(LoadsAndLinks());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
