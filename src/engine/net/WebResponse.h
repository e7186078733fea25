#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Why a request has no answer from its server. A server's own error status (404, 500) is not one
// of these: it comes back as a response with that status.
enum class WebError {
    None,
    Network,        // no connection, name not found, certificate refused, connection dropped
    Timeout,        // the whole exchange, redirects included, took longer than allowed
    TooLarge,       // the body passed the request's size limit
    RefusedScheme,  // not http or https, first or after a redirect
    BadUrl,         // the address cannot be parsed
    ReservedHost,   // a host under the reserved .example domain, refused without any traffic
    TooManyRedirects,
    Offline,   // the device is offline
    Canceled,  // the request's token was cancelled
};
std::string_view ToString(WebError error);

using WebHeader = std::pair<std::string, std::string>;

// The outcome of one request. With an error, status is 0 and body and headers are empty.
struct WebResponse {
    WebError error = WebError::None;
    // Says what went wrong in words, for the log; empty without an error.
    std::string errorMessage;
    int status = 0;
    // The headers of the last response, in the order received.
    std::vector<WebHeader> headers;
    std::vector<std::uint8_t> body;
    // The address that answered, after redirects.
    std::string url;

    // An answer with a status in 200..299.
    bool IsSuccess() const { return error == WebError::None && status >= 200 && status < 300; }
    // The first header of that name, any case; nullptr when there is none.
    const std::string* Header(std::string_view name) const;
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(body.data()), body.size()};
    }
};

}  // namespace Engine
