#include "support/engine/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace Testing {

namespace {

// A certificate for 127.0.0.1, signed by its own key, valid for a day.
std::unique_ptr<httplib::Server> SelfSignedServer() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("No key or certificate for the test server.");
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    if (X509_sign(cert, key, EVP_sha256()) <= 0)
        throw std::runtime_error("The test certificate could not be signed.");
    auto server = std::make_unique<httplib::SSLServer>(cert, key);
    // The server's TLS context holds its own references, so both can be released here.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!server->is_valid()) throw std::runtime_error("The https test server is not valid.");
    return server;
}

}  // namespace

LoopbackServer::LoopbackServer(Tls tls)
    : server_(tls == Tls::SelfSigned ? SelfSignedServer() : std::make_unique<httplib::Server>()),
      tls_(tls == Tls::SelfSigned) {}

LoopbackServer::~LoopbackServer() {
    {
        // Setting the flag under the lock keeps a handler that is about to wait in Linger from
        // missing the wake-up, which would hold up the join below.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void LoopbackServer::Start() {
    server_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++hits_;
        // Unhandled lets the request go on to its normal route after being counted.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("The loopback server found no free port.");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(const std::string& path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

bool LoopbackServer::Linger(double seconds) {
    std::unique_lock lock(mutex_);
    // The predicate's value is negated: true means the full time passed, false that the server is
    // shutting down. Linger(5) returns false after about one second if destruction starts then.
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds),
                               [this] { return stopped_; });
}

}  // namespace Testing
