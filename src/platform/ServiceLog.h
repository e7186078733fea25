#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Platform {

// The record of every stand-in call and opened address: services.jsonl in the data folder, one
// JSON object a line, {"sdk":"tenjin","call":"OptOut","args":[]}. The file starts anew with each
// log; once the next line would take it past the limit, one last line says so and nothing more
// is written. Arguments marked Secret are written as "<redacted>", so no key or token reaches the
// file. Safe from any thread.
class ServiceLog {
public:
    static constexpr std::size_t kDefaultLimitBytes = 4u << 20;
    static constexpr std::string_view kFileName = "services.jsonl";
    static constexpr std::string_view kRedacted = "<redacted>";

    // One argument of a call: nothing, a truth value, a number or a text. An argument lives
    // only as long as the call that writes it, so a text the caller holds is looked at where it
    // is rather than copied (a revenue report comes in the middle of play); a text made for the
    // call is kept in the argument.
    struct Arg {
        using Value =
            std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, std::string_view>;

        Arg(std::nullptr_t) : value(nullptr) {}
        Arg(bool b) : value(b) {}
        template <class T>
            requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
        Arg(T number) : value(static_cast<std::int64_t>(number)) {}
        Arg(double number) : value(number) {}
        Arg(const char* text) : value(std::string_view(text)) {}
        Arg(std::string_view text) : value(text) {}
        Arg(const std::string& text) : value(std::string_view(text)) {}
        Arg(std::string&& text) : value(std::move(text)) {}

        Value value;
        bool secret = false;
    };
    // An argument whose value must never be written.
    static Arg Secret(Arg arg) {
        arg.secret = true;
        return arg;
    }

    // Creates or empties the file; throws Engine::IOException naming it when it cannot.
    // `limitBytes` bounds the whole file, the last line included.
    explicit ServiceLog(std::filesystem::path file, std::size_t limitBytes = kDefaultLimitBytes);
    // The same, except that a file that cannot be written (a read-only data folder) gives a log
    // that records nothing, after one warning naming the file.
    static std::unique_ptr<ServiceLog> OpenOrDiscard(std::filesystem::path file,
                                                     std::size_t limitBytes = kDefaultLimitBytes);
    ~ServiceLog();
    ServiceLog(const ServiceLog&) = delete;
    ServiceLog& operator=(const ServiceLog&) = delete;

    // Appends one line. `call` is the operation's own name. Texts that are not UTF-8 are
    // written with replacement characters.
    void Write(std::string_view sdk, std::string_view call, std::initializer_list<Arg> args = {});

    const std::filesystem::path& Path() const { return path_; }
    std::size_t BytesWritten() const;
    // True once the limit was reached.
    bool IsFull() const;

private:
    struct Discarding {};
    ServiceLog(Discarding, std::filesystem::path file);
    void Append(const std::string& line);

    std::filesystem::path path_;
    std::size_t limit_;
    std::string lastLine_;
    // The line being written, kept so that its room is reused.
    std::string line_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::size_t written_ = 0;
    bool full_ = false;
};

}  // namespace Platform
