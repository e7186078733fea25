#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Testing {

// A real HTTP server on 127.0.0.1 at a free port, for tests of code that fetches. Add routes on
// Routes(), then Start(); the server stops and joins its threads with the fixture. With
// Tls::SelfSigned it speaks https with a certificate made for it that nobody trusts.
class LoopbackServer {
public:
    enum class Tls { Off, SelfSigned };
    explicit LoopbackServer(Tls tls = Tls::Off);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Routes() { return *server_; }
    void Start();
    // "http://127.0.0.1:PORT" (or https) followed by the path.
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }

    // For slow routes: waits that many seconds, or less when the server is stopping. Returns
    // false when cut short.
    bool Linger(double seconds);
    // Requests that reached a route so far.
    int Hits() const { return hits_.load(); }

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
};

}  // namespace Testing
