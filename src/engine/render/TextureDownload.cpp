/*
 * Turns the response to a web request into either a texture or an exception, handed to the
 * caller's callback along with a null for the other.
 */
#include "engine/render/TextureDownload.h"

#include <cstdint>
#include <span>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace Engine {

void DownloadTexture(std::string url,
                     std::function<void(std::shared_ptr<Texture>, std::exception_ptr)> done,
                     CancellationToken token) {
    DownloadBytes(
        url,
        [url, done = std::move(done), token](WebResponse response) {
            // The token may have been cancelled while the response was on its way.
            if (token.IsCancellationRequested()) return;
            if (!response.IsSuccess()) {
                // A transport error's own message wins; without one, a status of 404 gives "the
                // server answered 404".
                const std::string why =
                    response.error != WebError::None
                        ? response.errorMessage
                        : fmt::format("the server answered {}", response.status);
                done(nullptr,
                     std::make_exception_ptr(LoadException(fmt::format("{}: {}", url, why))));
                return;
            }
            try {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
                Image image = Image::Decode(std::span(bytes, response.body.size()), url);
                // No GL call happens here: the upload waits for Name(). With no file or source to
                // reread, this texture keeps its pixels in memory afterwards.
                done(Texture::FromImage(std::move(image)), nullptr);
            } catch (...) {
                done(nullptr, std::current_exception());
            }
        },
        token);
}

}  // namespace Engine
