#include "platform/ServiceLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"

namespace Platform {

namespace {

// Keys in the order written, sdk first.
using Json = nlohmann::ordered_json;

std::string Line(std::string_view sdk, std::string_view call, Json args) {
    Json line = {{"sdk", sdk}, {"call", call}, {"args", std::move(args)}};
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

ServiceLog::ServiceLog(std::filesystem::path file, std::size_t limitBytes)
    : path_(std::move(file)), limit_(limitBytes) {
    lastLine_ = Line("serviceLog", "LimitReached", Json::array({limit_}));
    if (limit_ < lastLine_.size()) {
        throw Engine::ArgumentOutOfRangeException(fmt::format(
            "A service log limit of {} bytes leaves no room for its last line.", limit_));
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw Engine::IOException(
            fmt::format("{}: cannot be written: {}", path_.string(), std::strerror(errno)));
    }
}

ServiceLog::ServiceLog(Discarding, std::filesystem::path file)
    : path_(std::move(file)), limit_(0) {}

std::unique_ptr<ServiceLog> ServiceLog::OpenOrDiscard(std::filesystem::path file,
                                                      std::size_t limitBytes) {
    try {
        return std::make_unique<ServiceLog>(file, limitBytes);
    } catch (const Engine::IOException& error) {
        Engine::Log::Warning("{}; the services' calls go unrecorded.", error.Message());
        return std::unique_ptr<ServiceLog>(new ServiceLog(Discarding{}, std::move(file)));
    }
}

ServiceLog::~ServiceLog() {
    if (fd_ >= 0) ::close(fd_);
}

void ServiceLog::Write(std::string_view sdk, std::string_view call,
                       std::initializer_list<Arg> args) {
    Json values = Json::array();
    for (const Arg& arg : args) {
        if (arg.secret) {
            values.push_back(kRedacted);
            continue;
        }
        std::visit([&](const auto& value) { values.push_back(value); }, arg.value);
    }
    const std::string line = Line(sdk, call, std::move(values));

    std::lock_guard lock(mutex_);
    if (full_ || fd_ < 0) return;
    if (written_ + line.size() + lastLine_.size() <= limit_) {
        Append(line);
    } else {
        full_ = true;
        Append(lastLine_);
    }
}

void ServiceLog::Append(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Engine::Log::Warning("{}: writing stopped: {}", path_.string(), std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += done;
}

std::size_t ServiceLog::BytesWritten() const {
    std::lock_guard lock(mutex_);
    return written_;
}

bool ServiceLog::IsFull() const {
    std::lock_guard lock(mutex_);
    return full_;
}

}  // namespace Platform
