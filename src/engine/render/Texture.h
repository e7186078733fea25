#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

namespace Engine {

// How pixels kept outside a texture are laid out: 8-bit RGBA, or one byte of coverage, which
// draws as white with that alpha.
enum class TexelFormat { Rgba8, Coverage8 };

struct TextureOptions {
    // Mipmaps, for pictures seen at a slant in 3D; the interface draws without.
    bool mipmaps = false;
    // Repeat beyond 0..1 in uv, else clamp to the edge.
    bool repeat = false;
};

// A 2D RGBA picture for drawing, filtered linearly. The GL texture is made on first use in a
// context and follows changes made with SetPixels. A picture read from a file (or made by a
// source) lets go of its pixels in memory once they are on the GPU, unless it has been changed
// with SetPixels, and reads the file (asks the source) again when they are needed (Pixels(), a new
// context); one over its owner's pixels (a view) holds none; other textures keep theirs. In
// uv, (0, 0) is the picture's lower left corner and (1, 1) its upper right.
class Texture : public GpuResource {
public:
    // `rgba` is width * height * 4 bytes, the top row first.
    static std::shared_ptr<Texture> FromPixels(int width, int height,
                                               std::span<const std::uint8_t> rgba,
                                               TextureOptions options = {});
    static std::shared_ptr<Texture> FromImage(Image image, TextureOptions options = {});
    // A PNG or another picture; a missing or damaged file throws LoadException naming it.
    static std::shared_ptr<Texture> FromFile(const std::string& path, TextureOptions options = {});
    // A picture from a file that is only measured now (a missing file or a damaged header throws
    // LoadException naming it) and decoded at its first use or Prefetch: for one loaded ahead
    // that may never show. A body damaged past the header fails at that use.
    static std::shared_ptr<Texture> FromFileWhenUsed(const std::string& path,
                                                     TextureOptions options = {});
    // A picture whose pixels `make` gives (an image of width x height) whenever they are needed,
    // held only until the GPU has them: for pixels kept elsewhere in another form. `make` runs on
    // the drawing thread, in the first use after creation or Invalidate().
    static std::shared_ptr<Texture> FromSource(int width, int height, std::function<Image()> make,
                                               TextureOptions options = {});
    // A picture whose pixels its owner keeps, in `format`, the top row first, tightly packed: the
    // texture holds no copy and reads them through `view` when the GPU needs them (the first use
    // in a context, and the rows marked changed), on the drawing thread. A coverage picture takes
    // a quarter of an RGBA one's room on the GPU. Pixels() gives an RGBA copy, held until the
    // next upload.
    static std::shared_ptr<Texture> FromView(int width, int height, TexelFormat format,
                                             std::function<std::span<const std::uint8_t>()> view,
                                             TextureOptions options = {});
    // One opaque white pixel: what "no texture" draws with.
    static std::shared_ptr<Texture> White();

    explicit Texture(Image image, TextureOptions options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    // The pixels; a picture from a file whose pixels were let go reads its file again, and throws
    // LoadException naming it when that fails.
    const Image& Pixels() const;
    const TextureOptions& Options() const { return options_; }
    // The bytes this texture holds in memory for its pixels (not the GPU's copy): 0 once let go.
    std::size_t HeldBytes() const { return image_.pixels.capacity(); }

    // Replaces a block of pixels (x, y from the top left; `rgba` is w * h * 4 bytes). Sent to the
    // GPU at the next use, the changed rows only. Throws ArgumentOutOfRangeException outside, and
    // InvalidOperationException for a texture from a view, whose pixels are its owner's.
    void SetPixels(int x, int y, int width, int height, std::span<const std::uint8_t> rgba);
    // Has a texture from a source make its pixels again, or one from a view read them again, and
    // send them whole at the next use. Throws InvalidOperationException for any other.
    void Invalidate();
    // Rows [top, bottom) of a texture from a view changed: they, and they alone, are read and sent
    // at the next use, with no copy on the way. Throws ArgumentOutOfRangeException outside and
    // InvalidOperationException for any other texture.
    void MarkRowsChanged(int top, int bottom);
    // Lets go of the pixels of an unchanged picture from a file now rather than on upload, for one
    // loaded long before it is drawn, if ever: its first use decodes the file again (a picture of
    // a megapixel takes some 10 ms). Other textures keep theirs.
    void LetGoOfPixels();
    // Starts decoding the file of a picture whose pixels were let go or not read yet, on a thread
    // of its own, so that its first use waits less or not at all; for a picture about to be
    // shown. Does nothing when the pixels are there, on their way or already on the GPU. A failure
    // to read the file comes at that use.
    void Prefetch() const;

    // The GL texture, made or brought up to date first. Needs a current context.
    std::uint32_t Name() const;

private:
    // Reads the file, or asks the source, again when its pixels were let go.
    void Reload() const;
    // The changed rows, to the bound GL texture, whole at the first upload.
    void SendImage(bool fresh) const;
    void SendView(bool fresh, std::span<const std::uint8_t> pixels) const;
    // The view's pixels; throws LoadException when they are not the texture's size.
    std::span<const std::uint8_t> Viewed() const;
    // Adds rows [top, bottom) to those to send.
    void MarkDirty(int top, int bottom);
    // Lets go of the pixels of a picture from a file or a source that has not been changed.
    void DropPixels() const;

    mutable Image image_;
    mutable std::future<Image> decoding_;  // started by Prefetch, taken by Reload
    TextureOptions options_;
    std::string file_;               // the picture's file, for one read from a file
    std::function<Image()> source_;  // what makes the pixels, for one from a source
    std::function<std::span<const std::uint8_t>()>
        view_;                                 // its owner's pixels, for one from a view
    TexelFormat format_ = TexelFormat::Rgba8;  // theirs
    bool changed_ = false;                     // SetPixels has been called: the pixels stay
    // The GPU copy, a cache of the pixels above.
    mutable std::uint32_t name_ = 0;
    mutable std::uint32_t generation_ = 0;
    mutable int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows [top, bottom) changed since the upload
};

}  // namespace Engine
