#include "engine/render/Image.h"

#include <cassert>
#include <fstream>
#include <iterator>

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

Image Image::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw LoadException(fmt::format("{}: cannot open the picture", path));
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return Decode(bytes, path);
}

Image Image::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.empty()) throw LoadException(fmt::format("{}: the picture is empty", name));
    int w = 0, h = 0, channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        throw LoadException(fmt::format("{}: the picture is damaged or not a picture ({})", name,
                                        stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    }
    Image image(w, h);
    std::copy(data, data + image.pixels.size(), image.pixels.begin());
    stbi_image_free(data);
    return image;
}

void Image::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) {
        throw IOException(fmt::format("{}: no picture to write ({}x{})", path, width, height));
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        throw IOException(fmt::format("{}: the picture could not be written", path));
    }
}

Color Image::ColorAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height);
    const std::uint8_t* p = At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace Engine
