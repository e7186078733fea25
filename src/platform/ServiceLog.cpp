/*
 * Writes service calls as JSON lines to a file whose size stays within a limit. Write builds a
 * line in a reused buffer, checks that it and the closing line both fit, and hands it to Append,
 * which loops over ::write. One mutex guards the buffer, the descriptor and the counters. A
 * descriptor of -1 means that nothing is recorded, either from the start or after a failed write.
 */
#include "platform/ServiceLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace Platform {

namespace {

// Declared ahead because AppendValue needs it for texts.
void AppendQuoted(std::string& out, std::string_view text);

// One argument as JSON: a number that is not finite as null, as JSON has no such numbers.
void AppendValue(std::string& out, const ServiceLog::Arg::Value& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                fmt::format_to(std::back_inserter(out), "{}", v);
            } else if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(v)) {
                    out += "null";
                    return;
                }
                // The shortest text that reads back as the same number, with ".0" on whole ones.
                std::array<char, 64> digits;
                const char* end =
                    nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), v);
                out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
            } else {
                AppendQuoted(out, v);
            }
        },
        value);
}

// How many more bytes the sequence that `lead` starts takes, and the range its second byte must
// lie in (overlong forms, surrogates and code points past U+10FFFF are not UTF-8). -1: no lead.
struct Lead {
    int more;
    unsigned char low = 0x80, high = 0xBF;
};
Lead LeadOf(unsigned char c) {
    if (c < 0x80) return {0};
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms.
    if (c < 0xC2) return {-1};
    if (c < 0xE0) return {1};
    if (c == 0xE0) return {2, 0xA0, 0xBF};
    // 0xED followed by 0xA0 or more would encode the surrogates U+D800 to U+DFFF.
    if (c == 0xED) return {2, 0x80, 0x9F};
    if (c < 0xF0) return {2};
    if (c == 0xF0) return {3, 0x90, 0xBF};
    if (c < 0xF4) return {3};
    if (c == 0xF4) return {3, 0x80, 0x8F};
    return {-1};
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A JSON string. A byte that cannot go on the sequence before it ends that sequence as one U+FFFD
// and is read again on its own; a byte that starts nothing is one U+FFFD as well.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    // For the bytes E2 82 41, 82 fits and 41 does not, so E2 82 becomes one U+FFFD and the loop
    // goes on at 41, an "A".
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const Lead lead = LeadOf(c);
        if (lead.more < 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (lead.more == 0) {
            Engine::AppendJsonEscaped(out, c);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        bool whole = true;
        for (int k = 0; k < lead.more; ++k, ++end) {
            // Only the second byte can have a narrowed range; the later ones take 0x80 to 0xBF.
            const unsigned char low = k == 0 ? lead.low : 0x80, high = k == 0 ? lead.high : 0xBF;
            if (end >= text.size() || static_cast<unsigned char>(text[end]) < low ||
                static_cast<unsigned char>(text[end]) > high) {
                whole = false;
                break;
            }
        }
        if (whole) {
            out.append(text.substr(i, end - i));
        } else {
            out += kReplacement;
        }
        i = end;
    }
    out += '"';
}

// {"sdk":...,"call":...,"args":[...]} and a line break, after what `out` holds.
void AppendLine(std::string& out, std::string_view sdk, std::string_view call,
                std::initializer_list<ServiceLog::Arg> args) {
    out += "{\"sdk\":";
    AppendQuoted(out, sdk);
    out += ",\"call\":";
    AppendQuoted(out, call);
    out += ",\"args\":[";
    bool first = true;
    for (const ServiceLog::Arg& arg : args) {
        if (!first) out += ',';
        first = false;
        // The value is not looked at, so its type and length stay out of the file as well.
        if (arg.secret) {
            AppendQuoted(out, ServiceLog::kRedacted);
        } else {
            AppendValue(out, arg.value);
        }
    }
    out += "]}\n";
}

}  // namespace

ServiceLog::ServiceLog(std::filesystem::path file, std::size_t limitBytes)
    : path_(std::move(file)), limit_(limitBytes) {
    // Built before the file is opened, so a limit that is too small throws without emptying an
    // existing file. The line takes 53 bytes plus the digits of the limit: 55 is the smallest
    // limit that passes, as 54 would also need 55 bytes.
    AppendLine(lastLine_, "serviceLog", "LimitReached", {limit_});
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

// fd_ keeps its -1, on which Write returns at once.
ServiceLog::ServiceLog(Discarding, std::filesystem::path file)
    : path_(std::move(file)), limit_(0) {}

std::unique_ptr<ServiceLog> ServiceLog::OpenOrDiscard(std::filesystem::path file,
                                                      std::size_t limitBytes) {
    try {
        // Passes a copy, as the handler still needs `file`. A limit that is too small is not
        // caught here and its exception goes on to the caller.
        return std::make_unique<ServiceLog>(file, limitBytes);
    } catch (const Engine::IOException& error) {
        Engine::Log::Warning("{}; the services' calls go unrecorded.", error.Message());
        // std::make_unique cannot reach the private constructor.
        return std::unique_ptr<ServiceLog>(new ServiceLog(Discarding{}, std::move(file)));
    }
}

ServiceLog::~ServiceLog() {
    if (fd_ >= 0) ::close(fd_);
}

void ServiceLog::Write(std::string_view sdk, std::string_view call,
                       std::initializer_list<Arg> args) {
    std::lock_guard lock(mutex_);
    if (full_ || fd_ < 0) return;
    line_.clear();
    AppendLine(line_, sdk, call, args);
    // Keeps written_ + lastLine_.size() <= limit_, so the closing line has room when it is needed.
    // With a limit of 100 the closing line takes 56 bytes, which leaves 44 for calls.
    if (written_ + line_.size() + lastLine_.size() <= limit_) {
        Append(line_);
    } else {
        // Set for good: a shorter line that would still fit is turned away too, so the closing
        // line stays last.
        full_ = true;
        Append(lastLine_);
    }
}

// Called with mutex_ held. ::write may take only part of the line, so the rest is offered again.
void ServiceLog::Append(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Comes before ::close, which may change errno.
            Engine::Log::Warning("{}: writing stopped: {}", path_.string(), std::strerror(errno));
            ::close(fd_);
            // Makes later Write calls return early. written_ does not count the part of this line
            // that got out.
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
