/*
 * Runs the driver program as a child joined by three pipes and exchanges newline-ended commands
 * and answers with it. The constructor forks and execs; Ask sends a command and takes one line
 * through ReadLine, which calls Pump for more bytes. Pump empties both output pipes together, so a
 * child busy writing to standard error cannot block while an answer is awaited. A descriptor of -1
 * marks a closed pipe, and a pid of -1 a child already reaped.
 */
#include "support/launcher/DriveProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/capability.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace Testing {
namespace {

constexpr int kAnswerTimeoutMs = 120'000;

// A pipe may accept only part of the text, so this loops until nothing is left, and retries when a
// signal interrupts the call.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the child is gone: its answers will say so
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // The shell's convention: a child ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::filesystem::path DriveProcess::Program() {
    // Tests live in the build's tests/ folder; the programs one level up.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "rovlet-drive";
}

DriveProcess::DriveProcess(const std::filesystem::path& data,
                           const std::vector<std::string>& arguments, const DriveLimits& limits) {
    // A child that has ended must not take the test with it when the next command is sent.
    ::signal(SIGPIPE, SIG_IGN);
    const std::string program = Program().string();
    const auto build = Program().parent_path();
    std::vector<std::string> argv = {program,
                                     "--data-dir",
                                     data.string(),
                                     "--assets",
                                     (build / "assets").string(),
                                     "--assets",
                                     (build / "generated").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers lead into argv's strings, so argv must not change before exec. The list is
    // built before the fork because allocating memory is not async-signal-safe.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    // Standard error is a pipe, not a file, so that a file-size limit cannot cut it short.
    int in[2], out[2], err[2];
    // Close-on-exec drops the child's spare copies of the pipe ends at exec, while the dup2 copies
    // on 0, 1 and 2 stay open. If the child kept the write end of its own input, closing ours
    // would never give it end of file.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipes for the child");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // An ignored signal stays ignored across exec, so the program sees EFBIG. Setup failures
        // leave by their own exit codes: 121 here, 122 for capabilities and 127 for exec.
        if (limits.fileSizeBytes) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(121);
        }
        if (limits.boundByPermissions && ::geteuid() == 0) {
            // Gone from the bounding set, they are not given back by exec.
            if (::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
                ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0)
                ::_exit(122);
        }
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input_ = in[1];
    output_ = out[0];
    error_ = err[0];
}

DriveProcess::~DriveProcess() {
    if (pid_ > 0) Kill();
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    if (error_ >= 0) ::close(error_);
}

// Each command sent adds one owed answer, which Drain later uses to know how many lines to
// discard.
void DriveProcess::Send(const std::string& command) {
    WriteAll(input_, command + "\n");
    ++pending_;
}

void DriveProcess::Drain() {
    // An empty line is no answer: the child ended or hung, and nothing more will come.
    while (pending_ > 0 && !ReadLine().empty()) --pending_;
    pending_ = 0;
}

nlohmann::json DriveProcess::Ask(const std::string& command) {
    // Answers owed to earlier Sends come first in the pipe, so they are dropped before this
    // command's answer can be read.
    Drain();
    Send(command);
    // The answer is read right below, so it must not be left for a later Drain to wait for.
    pending_ = 0;
    const std::string line = ReadLine();
    if (line.empty()) return {{"ok", false}, {"error", "no answer"}};
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes an error
    // answer quoting the line.
    nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.is_discarded()) return {{"ok", false}, {"error", "not JSON: " + line}};
    return answer;
}

std::string DriveProcess::ReadLine() {
    // One deadline covers the whole line, so a child that keeps writing to standard error cannot
    // extend the wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    for (;;) {
        // Buffered text is searched before any waiting: one read may bring several lines, and
        // those after the first stay for later calls.
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        if (output_ < 0) return {};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        Pump(static_cast<int>(left.count()));
    }
}

void DriveProcess::Pump(int timeoutMs) {
    // poll skips negative descriptors, so a pipe already closed needs no special case.
    pollfd ready[2] = {{output_, POLLIN, 0}, {error_, POLLIN, 0}};
    const int polled = ::poll(ready, 2, timeoutMs);
    if (polled <= 0) return;
    const auto take = [](int& fd, std::string& into) {
        char chunk[65536];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) return;
        // End of file or a read error closes the pipe and stores -1 through the reference, which
        // ends the loops that test output_ or error_.
        if (n <= 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        into.append(chunk, static_cast<std::size_t>(n));
    };
    // Any event counts, not just POLLIN: a hang-up must reach read as well, to be noticed as end
    // of file.
    if (ready[0].revents != 0) take(output_, buffered_);
    if (ready[1].revents != 0) take(error_, log_);
}

void DriveProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Reap(pid_);
    // Clearing the pid makes a second Kill, or the destructor's, do nothing. The pipes stay open,
    // so Log can still collect what was written.
    pid_ = -1;
}

int DriveProcess::Finish() {
    if (pid_ <= 0) return -1;
    ::close(input_);
    // Marked closed so that the destructor does not close the same number again.
    input_ = -1;
    // Its answers must not fill the pipe while it winds down; one that hangs is killed.
    while (output_ >= 0 && !ReadLine().empty()) {
    }
    if (output_ >= 0) ::kill(pid_, SIGKILL);
    while (error_ >= 0) Pump(kAnswerTimeoutMs);
    // Reaped only after standard error reached its end, since a child blocked on a full pipe could
    // not exit.
    const int status = Reap(pid_);
    pid_ = -1;
    return status;
}

std::string DriveProcess::Log() {
    while (error_ >= 0) {
        pollfd ready{error_, POLLIN, 0};
        // A zero timeout takes just what is already waiting. Pump may also pick up answers here;
        // they stay in buffered_ for ReadLine.
        if (::poll(&ready, 1, 0) <= 0) break;
        Pump(0);
    }
    return log_;
}

}  // namespace Testing
