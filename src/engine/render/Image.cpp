/*
 * Turns PNG and JPEG bytes into RGBA pixels with stb_image, and writes pixels back out as PNG.
 * Load and Measure both read the whole file first and pass through the same header check as
 * Decode, so a picture of a wrong format or size is refused before pixel memory is allocated.
 * Failures to read or decode surface as LoadException carrying the path or name, failures to write
 * as IOException.
 */
#include "engine/render/Image.h"

#include <cassert>
#include <fstream>
#include <iterator>
#include <utility>

#include <fmt/format.h>

// Private copies, so that another part of the program may build the same headers its own way.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Exception.h"

namespace Engine {

namespace {

// An empty file comes back as an empty vector, which CheckedSize then refuses.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LoadException(fmt::format("{}: cannot open the picture", path));
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The width and height from a picture's header, checked; throws LoadException naming `name`.
std::pair<int, int> CheckedSize(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty()) throw LoadException(fmt::format("{}: the picture is empty", name));
    // Only the two formats the game uses; the decoder's others are slow to refuse garbage.
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    const auto startsWith = [&](std::span<const std::uint8_t> magic) {
        // The length is tested first, so a file of two bytes is not compared past its end.
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (!startsWith(kPng) && !startsWith(kJpeg)) {
        throw LoadException(fmt::format("{}: not a PNG or JPEG picture", name));
    }
    int w = 0, h = 0, channels = 0;
    // The size first: a damaged or hostile header must not make us allocate gigabytes.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        throw LoadException(fmt::format("{}: the picture is damaged ({})", name,
                                        stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    }
    // A side of 8192 passes and 8193 does not, which holds the RGBA pixels to 8192 * 8192 * 4
    // bytes, 256 MiB.
    if (w <= 0 || h <= 0 || w > Image::kMaximumSide || h > Image::kMaximumSide) {
        throw LoadException(fmt::format("{}: a picture of {}x{} is too large (at most {} a side)",
                                        name, w, h, Image::kMaximumSide));
    }
    return {w, h};
}

}  // namespace

Image Image::Load(const std::string& path) {
    return Decode(ReadFile(path), path);
}

// The result serves for its size alone: pixels stays empty, so At and ColorAt have nothing to
// read.
Image Image::Measure(const std::string& path) {
    const auto [w, h] = CheckedSize(ReadFile(path), path);
    Image image;
    image.width = w;
    image.height = h;
    return image;
}

Image Image::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto [w, h] = CheckedSize(bytes, name);
    // The final 4 makes the decoder deliver RGBA whatever the file holds; channels receives the
    // file's own count and is not used.
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    // A sound header does not vouch for the body, so decoding can still fail here.
    if (!data) {
        throw LoadException(fmt::format("{}: the picture is damaged or not a picture ({})", name,
                                        stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    }
    Image image(w, h);
    // The decoder's buffer holds width * height * 4 bytes, exactly the size Image(w, h) gives
    // pixels. It belongs to stb and goes back through its own free function.
    std::copy(data, data + image.pixels.size(), image.pixels.begin());
    stbi_image_free(data);
    return image;
}

void Image::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) {
        throw IOException(fmt::format("{}: no picture to write ({}x{})", path, width, height));
    }
    // The last argument is the stride: rows lie width * 4 bytes apart, without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        throw IOException(fmt::format("{}: the picture could not be written", path));
    }
}

// Maps each byte from 0..255 to 0..1, so 51 becomes 0.2.
Color Image::ColorAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    const std::uint8_t* p = At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace Engine
