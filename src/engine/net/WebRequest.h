#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/net/WebResponse.h"

namespace Engine {

enum class WebMethod { Get, Post };

// One HTTP exchange, described as a value and handed to the run's WebClient by Send(). Only http
// and https are fetched; certificates are checked against the system's store; redirects are
// followed up to a limit and only to http and https. Hosts under .example fail at once.
struct WebRequest {
    static constexpr double kDefaultTimeoutSeconds = 30;
    static constexpr std::size_t kDefaultMaxBodyBytes = 32u << 20;
    static constexpr int kDefaultMaxRedirects = 5;

    using Completion = std::function<void(WebResponse)>;

    WebMethod method = WebMethod::Get;
    std::string url;
    // Sent as given; a redirect to another host drops Authorization and Cookie.
    std::vector<WebHeader> headers;
    // The body of a POST.
    std::string body;
    // Real seconds for the whole exchange, redirects included.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // The largest body accepted, in bytes after content decoding.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    int maxRedirects = kDefaultMaxRedirects;

    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string_view contentType);
    WebRequest& SetHeader(std::string name, std::string value);

    // Starts the exchange on the current run. `done` runs exactly once, from the frame loop on a
    // later frame, never inside Send; it does not run when the run ends first.
    void Send(Completion done, CancellationToken token = {}) const;
};

// Fetches the bytes at `url`, a picture for instance, for the caller to decode.
void DownloadBytes(std::string url, WebRequest::Completion done, CancellationToken token = {},
                   std::size_t maxBytes = WebRequest::kDefaultMaxBodyBytes);

}  // namespace Engine
