/*
 * Collects textured quads between Begin and End and sends them to OpenGL in one pass. The drawing
 * methods append packed vertices to one list, four to a quad, and CommandFor groups neighbouring
 * quads that share texture, clip and stencil state into commands. The clip and mask methods change
 * the state that later commands copy, so the order of calls decides what each quad is drawn under.
 * End hands everything to Flush, which uploads the vertices once and replays the commands in
 * order.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Exception.h"
#include "engine/render/GlState.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {

std::uint32_t Pack(Color c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Memory order r, g, b, a on a little-endian machine.
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// The common part of both; zero-sized, never negative, where they do not meet.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    // Spans of 0 to 100 and 150 to 200 give min 150 and max 100: a width of -50, which the clamp
    // below turns into 0.
    const glm::vec2 min = glm::max(a.Min(), b.Min()), max = glm::min(a.Max(), b.Max());
    return {min.x, min.y, std::max(0.0f, max.x - min.x), std::max(0.0f, max.y - min.y)};
}

}  // namespace

SpriteBatch::SpriteBatch() = default;

// The GL names mean something only in the generation they were made in. After a change the same
// numbers could belong to other objects, so they are dropped without a delete.
SpriteBatch::~SpriteBatch() {
    if (vertexArray_ && generation_ == GpuResource::Generation()) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &vertexBuffer_);
    }
}

// Clearing the stacks and stencil state here keeps anything left open in the last batch out of
// this one. The vectors keep their capacity, so a steady interface soon stops allocating.
void SpriteBatch::Begin(const ScreenMapping& mapping) {
    if (drawing_) throw InvalidOperationException("SpriteBatch: Begin while drawing");
    drawing_ = true;
    mapping_ = mapping;
    vertices_.clear();
    commands_.clear();
    clips_.clear();
    clipStack_.clear();
    maskStack_.clear();
    stencilLevel_ = 0;
    stencil_ = Stencil::Content;
}

void SpriteBatch::DrawRect(const ScreenRect& rect, Color color) {
    DrawTexture(nullptr, rect, color);
}

void SpriteBatch::DrawTexture(const Texture* texture, const ScreenRect& rect, Color color,
                              const ScreenRect& uv) {
    DrawQuad(texture,
             {glm::vec2{rect.x, rect.y}, glm::vec2{rect.x, rect.Max().y},
              glm::vec2{rect.Max().x, rect.Max().y}, glm::vec2{rect.Max().x, rect.y}},
             {glm::vec2{uv.x, uv.y}, glm::vec2{uv.x, uv.Max().y}, glm::vec2{uv.Max().x, uv.Max().y},
              glm::vec2{uv.Max().x, uv.y}},
             color);
}

void SpriteBatch::DrawQuad(const Texture* texture, const std::array<glm::vec2, 4>& corners,
                           const std::array<glm::vec2, 4>& uvs, Color color) {
    if (!drawing_) throw InvalidOperationException("SpriteBatch: drawing outside Begin and End");
    if (!texture) texture = Texture::White().get();
    const std::uint32_t packed = Pack(color);
    // The test uses the packed byte, so an alpha that rounds to 0, such as 0.001, counts as clear
    // too.
    if (stencil_ == Stencil::Content && (packed >> 24) == 0) return;  // draws nothing
    // This must come before the vertices are added: a new command takes its first quad from the
    // current size of vertices_.
    CommandFor(texture).quadCount++;
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], packed, uvs[i]});
}

void SpriteBatch::DrawQuads(const Texture* texture, std::span<const SpriteVertex> vertices) {
    if (!drawing_) throw InvalidOperationException("SpriteBatch: drawing outside Begin and End");
    if (vertices.size() % 4 != 0) {
        throw ArgumentException(
            fmt::format("SpriteBatch::DrawQuads: {} vertices is not whole quads", vertices.size()));
    }
    if (!texture) texture = Texture::White().get();
    // A quad clear at all four corners blends to nothing, but the rasteriser would still shade
    // every pixel of it: interfaces lay such quads over the screen to catch touches. A mask's
    // shape marks the stencil whatever its colour.
    const bool content = stencil_ == Stencil::Content;
    for (std::size_t quad = 0; quad < vertices.size(); quad += 4) {
        std::uint32_t packed[4];
        std::uint32_t alpha = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            packed[i] = Pack(vertices[quad + i].color);
            // OR-ing the four alphas leaves 0 only if every corner is clear, so a gradient that
            // fades out at one side is kept.
            alpha |= packed[i] >> 24;
        }
        if (content && alpha == 0) continue;
        CommandFor(texture).quadCount++;
        for (std::size_t i = 0; i < 4; ++i) {
            const SpriteVertex& v = vertices[quad + i];
            vertices_.push_back({v.position, packed[i], v.uv});
        }
    }
}

// Only the last command can be extended, since joining an earlier one would change the drawing
// order. With three quads of one texture collected, a quad of another starts a command with
// firstQuad 3. The reference is good only until the next command is added, so callers use it at
// once.
SpriteBatch::Command& SpriteBatch::CommandFor(const Texture* texture) {
    const int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Clips compare by index, not by rectangle: popping a clip and pushing an equal one starts
        // a new command.
        if (last.texture == texture && last.clipIndex == clip &&
            last.stencilLevel == stencilLevel_ && last.stencil == stencil_) {
            return last;
        }
    }
    Command command;
    command.firstQuad = static_cast<int>(vertices_.size() / 4);
    command.texture = texture;
    command.clipIndex = clip;
    command.stencilLevel = stencilLevel_;
    command.stencil = stencil_;
    commands_.push_back(command);
    return commands_.back();
}

void SpriteBatch::PushClipRect(const ScreenRect& screenRect) {
    ScreenRect clip = mapping_.ScreenToDrawable(screenRect);
    // The top of the stack is already cut to everything beneath it, so one intersection is enough.
    if (!clipStack_.empty())
        clip = Intersect(clip, clips_[static_cast<std::size_t>(clipStack_.back())]);
    // Entries stay in clips_ after PopClipRect, because commands refer to them by index until
    // Flush.
    clips_.push_back(clip);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void SpriteBatch::PopClipRect() {
    if (clipStack_.empty()) throw InvalidOperationException("SpriteBatch: PopClipRect with none");
    clipStack_.pop_back();
}

void SpriteBatch::BeginMask() {
    if (stencil_ != Stencil::Content) {
        throw InvalidOperationException("SpriteBatch: BeginMask inside a mask's shape");
    }
    // The level is compared with an 8-bit stencil value, which ends at 255.
    if (stencilLevel_ >= 255) throw InvalidOperationException("SpriteBatch: masks nest too deep");
    // The shape starts at the next quad to be added. Its commands carry the enclosing level, so
    // they mark only pixels inside the outer mask.
    maskStack_.push_back({static_cast<int>(vertices_.size() / 4), -1});
    stencil_ = Stencil::Write;
}

void SpriteBatch::EndMask() {
    if (stencil_ != Stencil::Write || maskStack_.empty()) {
        throw InvalidOperationException("SpriteBatch: EndMask without BeginMask");
    }
    maskStack_.back().quadEnd = static_cast<int>(vertices_.size() / 4);
    stencil_ = Stencil::Content;
    // Content from here on is tested against the raised level: a first mask turns 0 into 1 where
    // it marks, and its content draws where the stencil equals 1.
    ++stencilLevel_;
}

void SpriteBatch::PopMask() {
    if (maskStack_.empty() || stencil_ != Stencil::Content) {
        throw InvalidOperationException("SpriteBatch: PopMask without a finished mask");
    }
    const Mask mask = maskStack_.back();
    maskStack_.pop_back();
    // Draw the shape again, taking its mark away, so the outer mask's area is as it was.
    stencil_ = Stencil::Erase;
    // The range holds only shape quads, as BeginMask and PopMask both throw while a shape is open.
    // Quads appended here land past quadEnd and are not visited.
    for (int quad = mask.firstQuad; quad < mask.quadEnd; ++quad) {
        const std::size_t first = static_cast<std::size_t>(quad) * 4;
        // The texture this quad used: found through the command that holds it.
        const Texture* texture = nullptr;
        for (const Command& command : commands_) {
            if (quad >= command.firstQuad && quad < command.firstQuad + command.quadCount) {
                texture = command.texture;
                break;
            }
        }
        CommandFor(texture).quadCount++;
        for (int i = 0; i < 4; ++i) vertices_.push_back(vertices_[first + i]);
    }
    stencil_ = Stencil::Content;
    --stencilLevel_;
}

void SpriteBatch::End() {
    if (!drawing_) throw InvalidOperationException("SpriteBatch: End without Begin");
    // Drawing comes before the throw, and drawing_ is already false by then, so the batch can
    // begin again after the exception.
    const bool open = !clipStack_.empty() || !maskStack_.empty() || stencil_ != Stencil::Content;
    Flush();
    drawing_ = false;
    if (open) throw InvalidOperationException("SpriteBatch: clip rectangles or masks left open");
}

void SpriteBatch::Flush() {
    lastDrawCalls_ = 0;
    lastQuads_ = static_cast<int>(vertices_.size() / 4);
    SetViewport(mapping_.DrawableViewport());
    // glClear obeys the scissor, so a rectangle left on would limit the stencil clear below. An
    // empty batch still sets the viewport and turns the scissor off.
    glDisable(GL_SCISSOR_TEST);
    if (vertices_.empty()) return;
    // Masks count up from a clear stencil. Clearing it alone rewrites every sample of the depth
    // buffer it shares, so it is done only for a batch that has masks.
    if (std::any_of(commands_.begin(), commands_.end(), [](const Command& command) {
            return command.stencilLevel > 0 || command.stencil != Stencil::Content;
        })) {
        // The stencil mask limits glClear as well as drawing, so all eight bits are opened first.
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }

    // Made on the first batch with quads, and again when the generation changes. The attribute
    // layout is stored in the vertex array, so it is set only here.
    if (!vertexArray_ || generation_ != GpuResource::Generation()) {
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &vertexBuffer_);
        generation_ = GpuResource::Generation();
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        EnableAttribute(0, 2, false, sizeof(Vertex), offsetof(Vertex, position));
        EnableAttribute(2, 4, true, sizeof(Vertex), offsetof(Vertex, color));
        EnableAttribute(3, 2, false, sizeof(Vertex), offsetof(Vertex, uv));
    }
    Shader& shader = *Shader::Find("Sprite");
    glUseProgram(shader.Program());
    // The element buffer binding belongs to the vertex array, so this comes before indices_.Bind.
    // The array buffer binding does not, so it is bound again for the upload.
    glBindVertexArray(vertexArray_);
    indices_.Bind(lastQuads_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);

    const glm::vec2 screen = mapping_.ScreenSize();
    // Maps screen pixels to clip space: on a screen 800 wide, x = 400 lands at 0. Scissor
    // rectangles are in drawable pixels and do not pass through this.
    const glm::mat4 projection = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: half alpha over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUniform1i(shader.Uniform("uTexture"), 0);
    glUniformMatrix4fv(shader.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    const int cutoff = shader.Uniform("uAlphaCutoff");
    glActiveTexture(GL_TEXTURE0);
    for (const Command& command : commands_) {
        if (command.clipIndex >= 0) {
            SetScissor(clips_[static_cast<std::size_t>(command.clipIndex)]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const bool marking = command.stencil != Stencil::Content;
        if (command.stencilLevel == 0 && !marking) {
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_STENCIL_TEST);
            // Erasing runs one level up: on the pixels its own shape marked.
            const int level = command.stencilLevel + (command.stencil == Stencil::Erase ? 1 : 0);
            glStencilFunc(GL_EQUAL, level, 0xFF);
            const GLenum op = command.stencil == Stencil::Write   ? GL_INCR
                              : command.stencil == Stencil::Erase ? GL_DECR
                                                                  : GL_KEEP;
            // With the depth test off every fragment counts as passing it, so the third operation
            // applies wherever the stencil test passes.
            glStencilOp(GL_KEEP, GL_KEEP, op);
        }
        // A mask's shape must leave no colour; the colour mask does not hold back stencil writes.
        glColorMask(!marking, !marking, !marking, !marking);
        glUniform1f(cutoff, marking ? 0.5f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, command.texture->Name());
        // Six 32-bit indices a quad: firstQuad 3 starts at index 18, byte 72.
        glDrawElements(GL_TRIANGLES, command.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstQuad) *
                                                     6 * sizeof(std::uint32_t)));
        ++lastDrawCalls_;
    }
    // The colour mask would also affect later clears, so it is opened again. Blending stays on,
    // and depth testing, depth writes and culling stay off, for whatever draws next.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace Engine
