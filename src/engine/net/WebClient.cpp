/*
 * Drives HTTP transfers through libcurl's multi interface. Send checks the address, the device's
 * state and the token, then either records an early error or has Start configure an easy handle.
 * Poll later moves the bytes, and Completed sorts each result into a redirect, an answer or an
 * error. Finish only marks a Transfer and releases its curl handles; Poll collects the marked ones
 * and runs their completions. Each Transfer lives on the heap because curl holds raw pointers into
 * it while its handle is in use.
 */
#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

#include "engine/core/Exception.h"
#include "engine/core/Guarded.h"
#include "engine/net/Reachability.h"
#include "engine/scene/Runtime.h"

namespace Engine {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// The class keeps the handle as void*, so its header needs no curl include.
CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

// The host is filled in for an accepted address and for a reserved one; with the other errors it
// stays empty.
struct UrlCheck {
    WebError error = WebError::None;
    std::string message;
    std::string host;
};

// Matches whole labels only: "shop.example" has its dot at index 12 - 7 - 1 = 4 and is reserved,
// while "myexample" has a 'y' at index 1 and is not.
bool IsReservedHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A fully qualified name may end in a dot; dropping it makes "shop.example." match too.
    if (!host.empty() && host.back() == '.') host.pop_back();
    constexpr std::string_view kReserved = "example";
    if (host == kReserved) return true;
    return host.size() > kReserved.size() && host.ends_with(kReserved) &&
           host[host.size() - kReserved.size() - 1] == '.';
}

// Decides, without any traffic, whether an address may be fetched at all.
UrlCheck CheckUrl(const std::string& url) {
    UrlCheck check;
    CURLU* parsed = curl_url();
    if (!parsed) throw SystemException("Out of memory parsing an address.");
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        check.error = WebError::BadUrl;
        check.message = fmt::format("'{}' is not an address.", url);
    } else if (std::string_view s = scheme; s != "http" && s != "https") {
        check.error = WebError::RefusedScheme;
        check.message = fmt::format("The scheme of '{}' is not http or https.", url);
    } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        check.error = WebError::BadUrl;
        check.message = fmt::format("'{}' has no host.", url);
    } else if (IsReservedHost(host)) {
        check.error = WebError::ReservedHost;
        check.message = fmt::format("'{}' is on the reserved .example domain.", url);
        check.host = host;
    } else {
        check.host = host;
    }
    // curl allocated both strings. Either may still be null on an early failure, which curl_free
    // accepts.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return check;
}

// Ignores ASCII case, and serves header names too through IsNamed. Lengths are compared first
// because std::equal reads as many characters from b as a has.
bool SameHost(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsNamed(const WebHeader& header, std::string_view name) {
    return SameHost(header.first, name);
}

}  // namespace

// The state of one request across all its hops. url and host follow the current hop, while
// request.url keeps the first address. curl borrows the POST body, headerList and errorText, so
// they must stay in place while the handle uses them.
struct WebClient::Transfer {
    WebRequest request;
    WebRequest::Completion done;
    CancellationToken token;
    SteadyTime deadline;
    std::string url;
    std::string host;
    WebResponse response;
    // A failure decided before any traffic, reported on the next poll.
    WebError early = WebError::None;
    std::string earlyMessage;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    int redirects = 0;
    // Lets Completed tell a body over the limit from any other write error.
    bool tooLarge = false;
    // Once set, later calls to Finish do nothing, so the first outcome stands.
    bool finished = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        auto& body = transfer.response.body;
        // A body of exactly the limit is accepted: with a limit of 10 and 8 bytes held, 2 more fit
        // and 3 do not.
        if (body.size() + bytes > transfer.request.maxBodyBytes) {
            transfer.tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        body.insert(body.end(), data, data + bytes);
        return bytes;
    }

    // curl calls this once for each complete header line, the status line and the closing blank
    // line included. Returning anything but the full byte count would abort the transfer.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& headers = static_cast<Transfer*>(self)->response.headers;
        const std::size_t bytes = size * count;
        std::string_view line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        // Each status line starts a new response (an interim 100, say): keep only the last.
        if (line.starts_with("HTTP/")) {
            headers.clear();
            return bytes;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return bytes;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        return bytes;
    }
};

WebClient& WebClient::Current() {
    return Runtime::Current().Static<WebClient>();
}

WebClient::WebClient() {
    // curl's global set-up belongs to the process, while a client belongs to a run, so it happens
    // once however many clients are made.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) throw SystemException("The web client could not be made.");
    // Made first, so that it outlives this client among the run's statics.
    reachability_ = &Reachability::Current();
    // The frame step holds only a weak pointer to this cell. After the client is destroyed the
    // lock fails, and the step returns false instead of polling a dead object.
    self_ = std::make_shared<WebClient*>(this);
    Runtime::Current().Scheduler().AddStep(Phase::Input, [weak = std::weak_ptr<WebClient*>(self_)] {
        const auto self = weak.lock();
        if (!self) return false;
        (*self)->Poll();
        return true;
    });
}

WebClient::~WebClient() {
    // Easy handles have to leave the multi handle before that is cleaned up.
    for (auto& transfer : transfers_) Detach(*transfer);
    transfers_.clear();
    curl_multi_cleanup(Multi(multi_));
}

// A transfer refused early never gets an easy handle, and Finish takes it away from the others, so
// a handle marks work in progress.
std::size_t WebClient::OnNetworkCount() const {
    return static_cast<std::size_t>(std::count_if(
        transfers_.begin(), transfers_.end(), [](const auto& t) { return t->easy != nullptr; }));
}

// Even a refused request joins the list, so its error reaches the completion through Poll like any
// other outcome. The checks run in the order address, offline, cancelled, and the first failure is
// the one reported.
void WebClient::Send(WebRequest request, WebRequest::Completion done, CancellationToken token) {
    if (!done) throw ArgumentNullException("A web request needs a completion.");
    auto transfer = std::make_unique<Transfer>();
    transfer->url = request.url;
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    transfer->token = std::move(token);
    const auto timeout =
        std::chrono::duration<double>(std::max(0.0, transfer->request.timeoutSeconds));
    // The clock starts here and is not restarted by redirects, so all hops share one deadline. A
    // negative timeout counts as zero and ends as Timeout in Start.
    transfer->deadline = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);

    UrlCheck check = CheckUrl(transfer->url);
    transfer->host = std::move(check.host);
    transfer->early = check.error;
    transfer->earlyMessage = std::move(check.message);
    if (transfer->early == WebError::None && !reachability_->IsOnline()) {
        transfer->early = WebError::Offline;
        transfer->earlyMessage = "The device is offline.";
    }
    if (transfer->early == WebError::None && transfer->token.IsCancellationRequested()) {
        transfer->early = WebError::Canceled;
        transfer->earlyMessage = "The request was cancelled before it started.";
    }
    // The reference stays valid when the vector grows, since only the owning pointers move.
    Transfer& added = *transfers_.emplace_back(std::move(transfer));
    if (added.early == WebError::None) Start(added);
}

// Begins one hop, the first or a redirected one. Every option is set each time because
// FollowRedirect resets the handle.
void WebClient::Start(Transfer& transfer) {
    using namespace std::chrono;
    // With a 30 second limit and 12 seconds spent on earlier hops, this one gets 18000 ms. Zero
    // must not reach curl, which takes it to mean no time limit.
    const auto left = duration_cast<milliseconds>(transfer.deadline - steady_clock::now()).count();
    if (left <= 0) return Finish(transfer, WebError::Timeout, "The request ran out of time.");
    if (!transfer.easy) transfer.easy = curl_easy_init();
    CURL* easy = transfer.easy;
    if (!easy) throw SystemException("A web transfer could not be made.");
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    // Poll finds the Transfer again from a finished handle through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, so each is checked like the first address.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(left));
    // Lets curl refuse a body whose declared size is too large before reading it; OnBody covers
    // bodies that declare no size or grow when decoded.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(transfer.request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
    // The list is rebuilt for each hop, since a redirect may have removed headers from the
    // request.
    if (transfer.headerList) curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
    for (const auto& [name, value] : transfer.request.headers) {
        std::string line = name;
        // curl sends a header with an empty value only when it is written "Name;". Written
        // "Name:", it would be left out.
        line += value.empty() ? ";" : ": ";
        line += value;
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    if (transfer.request.method == WebMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size keeps zero bytes in the body from ending it early. curl does not copy
        // the data, so request.body must not change during the hop.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer.request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.request.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(Multi(multi_), easy);
}

// May be called repeatedly, as the pointers are nulled. The header list is freed after the handle
// that refers to it.
void WebClient::Detach(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(Multi(multi_), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headerList) curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
}

// Fills in the response and drops partial data when there is an error. The easy handle is gone
// afterwards, so callers must not touch it.
void WebClient::Finish(Transfer& transfer, WebError error, std::string message) {
    if (transfer.finished) return;
    transfer.finished = true;
    Detach(transfer);
    WebResponse& response = transfer.response;
    response.url = transfer.url;
    response.error = error;
    response.errorMessage = std::move(message);
    if (error != WebError::None) {
        response.status = 0;
        response.headers.clear();
        response.body.clear();
    }
}

// Returns false when the answer names no target; Completed then delivers the 3xx answer itself.
// True means the transfer was restarted or already finished with an error.
bool WebClient::FollowRedirect(Transfer& transfer) {
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    // Copied because curl owns the string and frees it with the handle's state.
    std::string next = location;
    // With a limit of 5, five redirects are followed and the sixth fails; a limit of 0 refuses the
    // first.
    if (transfer.redirects >= transfer.request.maxRedirects) {
        Finish(transfer, WebError::TooManyRedirects,
               fmt::format("'{}' redirected more than {} times.", transfer.request.url,
                           transfer.request.maxRedirects));
        return true;
    }
    UrlCheck check = CheckUrl(next);
    if (check.error != WebError::None) {
        Finish(transfer, check.error, "Redirected: " + check.message);
        return true;
    }
    // Credentials stay with the host they were meant for.
    if (!SameHost(check.host, transfer.host)) {
        // Erased from the stored request, so they do not come back if a later hop returns to the
        // first host.
        std::erase_if(transfer.request.headers, [](const WebHeader& header) {
            return IsNamed(header, "Authorization") || IsNamed(header, "Cookie");
        });
    }
    const int status = transfer.response.status;
    // These statuses turn a POST into a GET without a body, as browsers do; 307 and 308 repeat the
    // method and body unchanged.
    if (status == 303 ||
        ((status == 301 || status == 302) && transfer.request.method == WebMethod::Post)) {
        transfer.request.method = WebMethod::Get;
        transfer.request.body.clear();
    }
    ++transfer.redirects;
    transfer.url = std::move(next);
    transfer.host = std::move(check.host);
    // The redirect's own body must not precede the next answer's or count toward its size limit.
    transfer.response.body.clear();
    transfer.response.headers.clear();
    // The handle has to leave the multi handle before Start can add it again. The reset also drops
    // its reference to headerList, which Start frees.
    curl_multi_remove_handle(Multi(multi_), transfer.easy);
    curl_easy_reset(transfer.easy);
    Start(transfer);
    return true;
}

void WebClient::Completed(Transfer& transfer, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.response.status = static_cast<int>(status);
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (redirect && FollowRedirect(transfer)) return;
        return Finish(transfer, WebError::None, {});
    }
    // curl does not fill the buffer for every failure; the general text for the code stands in.
    const std::string detail =
        transfer.errorText[0] ? std::string(transfer.errorText.data()) : curl_easy_strerror(code);
    const std::string message = fmt::format("{}: {}", transfer.url, detail);
    if (code == CURLE_OPERATION_TIMEDOUT) return Finish(transfer, WebError::Timeout, message);
    // Covers both routes to the limit: a declared size that curl refused, and bytes counted by
    // OnBody.
    if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && transfer.tooLarge)) {
        return Finish(transfer, WebError::TooLarge,
                      fmt::format("{}: the body is larger than {} bytes.", transfer.url,
                                  transfer.request.maxBodyBytes));
    }
    if (code == CURLE_UNSUPPORTED_PROTOCOL)
        return Finish(transfer, WebError::RefusedScheme, message);
    Finish(transfer, WebError::Network, message);
}

void WebClient::Poll() {
    if (transfers_.empty()) return;
    const bool online = reachability_->IsOnline();
    // Runs before any bytes move, so a cancelled or offline request does no more network work.
    // Transfers that Start already finished pass through unchanged.
    for (auto& transfer : transfers_) {
        if (transfer->early != WebError::None) {
            Finish(*transfer, transfer->early, std::move(transfer->earlyMessage));
        } else if (transfer->token.IsCancellationRequested()) {
            Finish(*transfer, WebError::Canceled, "The request was cancelled.");
        } else if (!online) {
            Finish(*transfer, WebError::Offline, "The device went offline.");
        }
    }
    int running = 0;
    // Does what can be done at once and returns without waiting for sockets.
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is passed by value, because the message is no longer valid once Completed
        // removes the handle.
        if (transfer) Completed(*transfer, message->data.result);
    }
    // Taken out first: a completion may send new requests.
    for (auto& transfer : transfers_) {
        if (transfer->finished) finished_.push_back(std::move(transfer));
    }
    // Moving a transfer out left a null in its place. The rest keep their order, so completions of
    // one frame run in the order of sending.
    std::erase(transfers_, nullptr);
    for (auto& transfer : finished_) {
        RunGuarded([&] { transfer->done(std::move(transfer->response)); });
    }
    finished_.clear();
}

}  // namespace Engine
