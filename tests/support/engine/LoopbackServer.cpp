#include "support/engine/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace Testing {

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    if (thread_.joinable()) {
        server_.stop();
        thread_.join();
    }
}

void LoopbackServer::Start() {
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++hits_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("The loopback server found no free port.");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LoopbackServer::Linger(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds),
                               [this] { return stopped_; });
}

}  // namespace Testing
