#include "engine/render/Texture.h"

#include <algorithm>
#include <string_view>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/core/Exception.h"

namespace Engine {

namespace {

// The next mipmap level of `rgba` (width x height, in any row order) into `out`: each pixel the
// mean of the two by two it covers, an odd last row or column left out, as GL halves a level.
void HalveInto(const std::uint8_t* rgba, int width, int height, std::uint8_t* out) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const auto at = [&](int x, int y) {
        return rgba + (static_cast<std::size_t>(std::min(y, height - 1)) * width +
                       std::min(x, width - 1)) *
                          4;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = at(2 * x, 2 * y);
            const std::uint8_t* b = at(2 * x + 1, 2 * y);
            const std::uint8_t* c = at(2 * x, 2 * y + 1);
            const std::uint8_t* d = at(2 * x + 1, 2 * y + 1);
            std::uint8_t* o = out + (static_cast<std::size_t>(y) * w + x) * 4;
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
}

// The levels of a full mipmap chain for a picture of that size, the picture itself included.
int MipmapLevels(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

// Sends every level below the first into the texture's storage, made here from the first as it lies
// in GL's row order. The software rasteriser would make them by drawing each level with a program
// it builds the first time, which took tens of milliseconds in the frame that first showed a
// picture. The levels are made one after another in a buffer kept from upload to upload (a third of
// the largest picture with mipmaps so far), so that a picture first shown in a race allocates
// nothing.
void UploadMipmaps(const std::uint8_t* rgba, int width, int height) {
    static std::vector<std::uint8_t> levels;
    std::size_t total = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        total += static_cast<std::size_t>(w) * h * 4;
    }
    if (levels.size() < total) levels.resize(total);
    const std::uint8_t* source = rgba;
    std::uint8_t* next = levels.data();
    for (int index = 1; width > 1 || height > 1; ++index) {
        HalveInto(source, width, height, next);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, next);
        source = next;
        next += static_cast<std::size_t>(width) * height * 4;
    }
}

int BytesPerTexel(TexelFormat format) {
    return format == TexelFormat::Coverage8 ? 1 : 4;
}

// The size of a texture whose pixels come later, from its source or view.
Image Unfilled(std::string_view factory, int width, int height, bool given, std::string_view what) {
    if (width <= 0 || height <= 0 || width > Image::kMaximumSide || height > Image::kMaximumSide ||
        !given) {
        throw ArgumentException(fmt::format("Texture::{}: {}x{}{}{}", factory, width, height,
                                            given ? "" : ", no ", given ? "" : what));
    }
    Image empty;
    empty.width = width;
    empty.height = height;
    return empty;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(int width, int height,
                                             std::span<const std::uint8_t> rgba,
                                             TextureOptions options) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw ArgumentException(fmt::format("Texture::FromPixels: {}x{} needs {} bytes, got {}",
                                            width, height, std::max(width * height * 4, 0),
                                            rgba.size()));
    }
    Image image(width, height);
    std::copy(rgba.begin(), rgba.end(), image.pixels.begin());
    return std::make_shared<Texture>(std::move(image), options);
}

std::shared_ptr<Texture> Texture::FromImage(Image image, TextureOptions options) {
    return FromPixels(image.width, image.height, image.pixels, options);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, TextureOptions options) {
    auto texture = std::make_shared<Texture>(Image::Load(path), options);
    texture->file_ = path;
    return texture;
}

std::shared_ptr<Texture> Texture::FromFileWhenUsed(const std::string& path,
                                                   TextureOptions options) {
    auto texture = std::make_shared<Texture>(Image::Measure(path), options);
    texture->file_ = path;
    return texture;
}

std::shared_ptr<Texture> Texture::FromSource(int width, int height, std::function<Image()> make,
                                             TextureOptions options) {
    auto texture = std::make_shared<Texture>(
        Unfilled("FromSource", width, height, static_cast<bool>(make), "source"), options);
    texture->source_ = std::move(make);
    return texture;
}

std::shared_ptr<Texture> Texture::FromView(int width, int height, TexelFormat format,
                                           std::function<std::span<const std::uint8_t>()> view,
                                           TextureOptions options) {
    auto texture = std::make_shared<Texture>(
        Unfilled("FromView", width, height, static_cast<bool>(view), "view"), options);
    texture->view_ = std::move(view);
    texture->format_ = format;
    return texture;
}

std::shared_ptr<Texture> Texture::White() {
    static const std::uint8_t white[4] = {255, 255, 255, 255};
    static const std::shared_ptr<Texture> texture = FromPixels(1, 1, white);
    return texture;
}

Texture::Texture(Image image, TextureOptions options)
    : image_(std::move(image)), options_(options), dirtyBottom_(image_.height) {}

Texture::~Texture() {
    if (name_ && IsCurrent(generation_)) glDeleteTextures(1, &name_);
}

const Image& Texture::Pixels() const {
    Reload();
    return image_;
}

std::span<const std::uint8_t> Texture::Viewed() const {
    const std::span<const std::uint8_t> pixels = view_();
    const std::size_t expected = static_cast<std::size_t>(image_.width) * image_.height *
                                 static_cast<std::size_t>(BytesPerTexel(format_));
    if (pixels.size() != expected) {
        throw LoadException(fmt::format("a texture's view holds {} bytes, not the {} of {}x{}",
                                        pixels.size(), expected, image_.width, image_.height));
    }
    return pixels;
}

void Texture::Reload() const {
    if (!image_.pixels.empty() || image_.width == 0) return;
    if (view_) {
        const std::span<const std::uint8_t> pixels = Viewed();
        Image rgba(image_.width, image_.height);
        if (format_ == TexelFormat::Coverage8) {
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                std::fill_n(rgba.pixels.data() + i * 4, 3, std::uint8_t{255});
                rgba.pixels[i * 4 + 3] = pixels[i];
            }
        } else {
            std::copy(pixels.begin(), pixels.end(), rgba.pixels.begin());
        }
        image_ = std::move(rgba);
        return;
    }
    Image again = source_ ? source_() : decoding_.valid() ? decoding_.get() : Image::Load(file_);
    if (again.width != image_.width || again.height != image_.height ||
        again.pixels.size() != static_cast<std::size_t>(again.width) * again.height * 4) {
        throw LoadException(fmt::format("{}: the picture changed size from {}x{} to {}x{}",
                                        source_ ? "a texture's source" : file_, image_.width,
                                        image_.height, again.width, again.height));
    }
    image_ = std::move(again);
}

void Texture::SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> rgba) {
    if (view_) {
        throw InvalidOperationException(
            "Texture::SetPixels: the pixels of a texture from a view are its owner's");
    }
    Reload();
    changed_ = true;
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > image_.width ||
        y + height > image_.height ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw ArgumentOutOfRangeException(
            fmt::format("Texture::SetPixels: block {}x{} at {},{} of {} bytes in a {}x{} texture",
                        width, height, x, y, rgba.size(), image_.width, image_.height));
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        std::copy_n(
            rgba.data() + row * r, row,
            image_.pixels.data() + (static_cast<std::size_t>(y + r) * image_.width + x) * 4);
    }
    MarkDirty(y, y + height);
}

void Texture::MarkDirty(int top, int bottom) {
    if (top == bottom) return;
    if (dirtyTop_ == dirtyBottom_) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

void Texture::MarkRowsChanged(int top, int bottom) {
    if (!view_) {
        throw InvalidOperationException("Texture::MarkRowsChanged: the texture has no view");
    }
    if (top < 0 || bottom > image_.height || top > bottom) {
        throw ArgumentOutOfRangeException(
            fmt::format("Texture::MarkRowsChanged: rows {} to {} of a texture {} high", top, bottom,
                        image_.height));
    }
    // A copy that Pixels() made is out of date now.
    std::vector<std::uint8_t>().swap(image_.pixels);
    MarkDirty(top, bottom);
}

void Texture::LetGoOfPixels() {
    DropPixels();
}

void Texture::DropPixels() const {
    // Swapped out, as assigning {} would empty the vector but keep its memory.
    if (!changed_ && (!file_.empty() || source_ || view_)) {
        std::vector<std::uint8_t>().swap(image_.pixels);
    }
}

void Texture::Invalidate() {
    if (!source_ && !view_) {
        throw InvalidOperationException("Texture::Invalidate: the texture has no source or view");
    }
    std::vector<std::uint8_t>().swap(image_.pixels);
    dirtyTop_ = 0;
    dirtyBottom_ = image_.height;
}

void Texture::Prefetch() const {
    if (!image_.pixels.empty() || file_.empty() || decoding_.valid()) return;
    if (name_ && IsCurrent(generation_)) return;
    decoding_ = std::async(std::launch::async, [file = file_] { return Image::Load(file); });
}

std::uint32_t Texture::Name() const {
    const bool fresh = !name_ || !IsCurrent(generation_);
    if (!fresh && dirtyTop_ >= dirtyBottom_) return name_;
    // The pixels first: a failure to get them leaves no GL texture without storage behind.
    std::span<const std::uint8_t> viewed;
    if (view_) {
        viewed = Viewed();
    } else {
        Reload();
    }
    // A picture's levels below the first are made from the whole of it: a change sends it all.
    if (fresh || (options_.mipmaps && !view_)) {
        dirtyTop_ = 0;
        dirtyBottom_ = image_.height;
    }
    if (fresh) {
        glGenTextures(1, &name_);
        generation_ = Generation();
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (view_) {
        SendView(fresh, viewed);
    } else {
        SendImage(fresh);
    }
    if (fresh) {
        const GLint wrap = options_.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Filtered within the nearest mipmap level: blending two levels doubles the texels the
        // rasteriser reads, and the step between levels does not show on this game's pictures.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        options_.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    }
    // A view's pixels are its owner's, in its own format: the rasteriser makes its levels.
    if (options_.mipmaps && view_) glGenerateMipmap(GL_TEXTURE_2D);
    dirtyTop_ = dirtyBottom_ = 0;
    // Uploaded once and for all, a picture from a file or a source is held by the GPU alone.
    DropPixels();
    return name_;
}

void Texture::SendImage(bool fresh) const {
    // GL's first row is the bottom one; the picture's is its top. The changed rows are turned
    // upside down in place for the upload and back after it, so that no copy is needed.
    const std::size_t row = static_cast<std::size_t>(image_.width) * 4;
    const int rows = dirtyBottom_ - dirtyTop_;
    std::uint8_t* block = image_.pixels.data() + row * static_cast<std::size_t>(dirtyTop_);
    const auto turn = [&] {
        for (int r = 0; r < rows / 2; ++r) {
            std::swap_ranges(block + row * r, block + row * (r + 1), block + row * (rows - 1 - r));
        }
    };
    turn();
    const int glRow = image_.height - dirtyBottom_;
    if (fresh && options_.mipmaps) {
        // Storage for the whole chain at once, which the levels are then written into.
        glTexStorage2D(GL_TEXTURE_2D, MipmapLevels(image_.width, image_.height), GL_RGBA8,
                       image_.width, image_.height);
    }
    if (fresh && !options_.mipmaps) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width, image_.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, block);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, glRow, image_.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        block);
    }
    if (options_.mipmaps) UploadMipmaps(block, image_.width, image_.height);
    turn();
}

void Texture::SendView(bool fresh, std::span<const std::uint8_t> pixels) const {
    const bool coverage = format_ == TexelFormat::Coverage8;
    const GLenum layout = coverage ? GL_RED : GL_RGBA;
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, image_.width, image_.height, 0,
                     layout, GL_UNSIGNED_BYTE, nullptr);
        if (coverage) {
            // Sampled as white with the coverage for alpha, as an RGBA picture of it would be.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
    }
    // GL's first row is the bottom one, the view's its top: each changed row goes to its own
    // place, straight from the owner's pixels.
    const std::size_t row = static_cast<std::size_t>(image_.width) * BytesPerTexel(format_);
    for (int r = dirtyTop_; r < dirtyBottom_; ++r) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, image_.height - 1 - r, image_.width, 1, layout,
                        GL_UNSIGNED_BYTE, pixels.data() + row * static_cast<std::size_t>(r));
    }
}

}  // namespace Engine
