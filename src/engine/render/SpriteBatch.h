#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/QuadIndexBuffer.h"
#include "engine/render/ScreenMapping.h"
#include "engine/scene/Screen.h"

namespace Engine {

class Texture;

// A corner of a quad for SpriteBatch::DrawQuads: screen pixels, uv, and its own colour.
struct SpriteVertex {
    glm::vec2 position{0};
    glm::vec2 uv{0};
    Color color;
};

// The 2D drawer of the interface and of text: textured, coloured quads in screen pixels (origin
// bottom left), drawn in the order they are given, later over earlier, with no depth test.
// Quads collect between Begin() and End() and go out in as few draw calls as the state allows:
// a call ends where the texture or the clipping changes. Textures must stay alive until End().
//
// Clipping: PushClipRect narrows drawing to a rectangle (nested rectangles intersect). Masks clip
// to any shape: quads between BeginMask() and EndMask() draw nothing but mark where the content
// may go (texels under half opacity do not mark), until the matching PopMask(). Masks nest; the
// content of an inner one stays inside the outer.
class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts collecting for a screen with this mapping; clears the stencil when drawing begins.
    void Begin(const ScreenMapping& mapping);
    // Draws what was collected. Throws InvalidOperationException when clip rectangles or masks
    // are still open, after drawing.
    void End();
    bool IsDrawing() const { return drawing_; }

    // A plain coloured rectangle.
    void DrawRect(const ScreenRect& rect, Color color);
    // A picture in `rect`; `uv` picks the part of it, in 0..1 from its lower left (the default
    // is all of it). A null texture draws white, tinted by `color`.
    void DrawTexture(const Texture* texture, const ScreenRect& rect, Color color = Color::White(),
                     const ScreenRect& uv = {0, 0, 1, 1});
    // Any four corners, in the order bottom left, top left, top right, bottom right.
    void DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                  const std::array<glm::vec2, 4>& uvs, Color color);
    // Quads with one texture, four corners each in the order above, colours per corner (for
    // gradients and text). A count that is not a multiple of four throws ArgumentException.
    // Outside a mask's shape, a quad whose corners are all fully clear is left out (QuadCount
    // does not count it): it would change no pixel.
    void DrawQuads(const Texture* texture, std::span<const SpriteVertex> vertices);

    void PushClipRect(const ScreenRect& screenRect);
    void PopClipRect();
    void BeginMask();
    void EndMask();
    void PopMask();

    // Of the last End(): draw calls made and quads drawn (mask quads included).
    int DrawCalls() const { return lastDrawCalls_; }
    int QuadCount() const { return lastQuads_; }

private:
    enum class Stencil : std::uint8_t { Content, Write, Erase };
    struct Vertex {
        glm::vec2 position;
        std::uint32_t color;
        glm::vec2 uv;
    };
    // One texture a call: a shader that picks among several runs every lookup in every pixel
    // on the software rasteriser, which costs far more than the calls saved.
    struct Command {
        int firstQuad = 0;
        int quadCount = 0;
        const Texture* texture = nullptr;
        int clipIndex = -1;  // into clips_, -1 for none
        int stencilLevel = 0;
        Stencil stencil = Stencil::Content;
    };
    struct Mask {
        int firstQuad = 0;
        int quadEnd = -1;  // -1 while the mask is being drawn
    };

    Command& CommandFor(const Texture* texture);
    void Flush();

    bool drawing_ = false;
    ScreenMapping mapping_;
    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<ScreenRect> clips_;  // every clip state used this frame, in drawable pixels
    std::vector<int> clipStack_;     // indices into clips_
    std::vector<Mask> maskStack_;
    int stencilLevel_ = 0;
    Stencil stencil_ = Stencil::Content;
    int lastDrawCalls_ = 0;
    int lastQuads_ = 0;

    std::uint32_t generation_ = 0;
    std::uint32_t vertexArray_ = 0;
    std::uint32_t vertexBuffer_ = 0;
    QuadIndexBuffer indices_;
};

}  // namespace Engine
