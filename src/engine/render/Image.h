#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

// 8-bit RGBA pixels in memory, the top row first, as picture files store them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {}

    // Decodes a PNG (or any picture stb_image reads) into RGBA. A missing or damaged file throws
    // LoadException naming it; `name` stands for the file in messages about bytes in memory.
    static Image Load(const std::string& path);
    // The largest side a picture may have, in pixels.
    static constexpr int kMaximumSide = 8192;
    static Image Decode(std::span<const std::uint8_t> bytes, const std::string& name);
    // The picture in a file measured from its header alone, with the checks Load makes of it:
    // an image of its size without pixels. A body damaged past the header shows only when the
    // picture is decoded.
    static Image Measure(const std::string& path);

    // Writes a PNG; throws IOException when the file cannot be written.
    void SavePng(const std::string& path) const;

    // The pixel at column x, row y counted from the top; no bounds check beyond an assertion.
    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    Color ColorAt(int x, int y) const;
};

}  // namespace Engine
