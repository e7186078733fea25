#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/net/WebRequest.h"

namespace Engine {

// Carries the run's web requests. Transfers advance once a frame, in the Input phase, without
// ever waiting on the network, and their completions run there. Requests that fail before any
// traffic (bad address, refused scheme, reserved host, offline, cancelled) complete on the next
// frame. Ending the run drops what is in flight without running its completions. Use it from the
// frame loop's thread only.
class Reachability;

class WebClient {
public:
    // The current run's client, made on first use.
    static WebClient& Current();

    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    void Send(WebRequest request, WebRequest::Completion done, CancellationToken token = {});
    // Requests not yet completed.
    std::size_t PendingCount() const { return transfers_.size(); }
    // Requests that have opened, or are opening, a connection.
    std::size_t OnNetworkCount() const;

private:
    struct Transfer;
    void Poll();
    void Finish(Transfer& transfer, WebError error, std::string message);
    void Completed(Transfer& transfer, int curlCode);
    bool FollowRedirect(Transfer& transfer);
    void Start(Transfer& transfer);
    void Detach(Transfer& transfer);

    void* multi_ = nullptr;
    Reachability* reachability_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> finished_;
    std::shared_ptr<WebClient*> self_;
};

}  // namespace Engine
