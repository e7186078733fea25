/*
 * Builds requests, names errors and looks up response headers. WebRequest::Send and DownloadBytes
 * both end in the run's WebClient, which does the actual exchange.
 */
#include "engine/net/WebRequest.h"

#include <strings.h>

#include "engine/net/WebClient.h"

namespace Engine {

// The views point at literals, so they stay valid for the whole program. "Unknown" is reached only
// by a value outside the enum.
std::string_view ToString(WebError error) {
    switch (error) {
        case WebError::None: return "None";
        case WebError::Network: return "Network";
        case WebError::Timeout: return "Timeout";
        case WebError::TooLarge: return "TooLarge";
        case WebError::RefusedScheme: return "RefusedScheme";
        case WebError::BadUrl: return "BadUrl";
        case WebError::ReservedHost: return "ReservedHost";
        case WebError::TooManyRedirects: return "TooManyRedirects";
        case WebError::Offline: return "Offline";
        case WebError::Canceled: return "Canceled";
    }
    return "Unknown";
}

// The pointer leads into this response's headers, so it must not outlive them.
const std::string* WebResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Equal lengths are required first, or "Content" would match "Content-Type"; the bound is
        // needed because a string_view may lack a terminating zero.
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0)
            return &value;
    }
    return nullptr;
}

WebRequest WebRequest::Get(std::string url) {
    WebRequest request;
    request.url = std::move(url);
    return request;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string_view contentType) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers.emplace_back("Content-Type", std::string(contentType));
    return request;
}

// Appends without replacing, so two calls with one name send two header lines.
WebRequest& WebRequest::SetHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// Sends a copy, so the caller may reuse or destroy this request at once.
void WebRequest::Send(Completion done, CancellationToken token) const {
    WebClient::Current().Send(*this, std::move(done), std::move(token));
}

void DownloadBytes(std::string url, WebRequest::Completion done, CancellationToken token,
                   std::size_t maxBytes) {
    WebRequest request = WebRequest::Get(std::move(url));
    request.maxBodyBytes = maxBytes;
    WebClient::Current().Send(std::move(request), std::move(done), std::move(token));
}

}  // namespace Engine
