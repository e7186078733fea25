/*
 * Starts an Xvfb server on an unused display number and points DISPLAY at it for the object's
 * lifetime, restoring the earlier value afterwards. The constructor does not throw when this
 * fails: it leaves pid_ negative and a reason in problem_. XdoTool runs xdotool, which inherits
 * that environment, and returns its output.
 */
#include "support/launcher/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace Testing {
namespace {

// Runs `argv` with its output into `out` (when given); returns the child's pid, or -1.
int Spawn(const std::vector<std::string>& argv, int out) {
    std::vector<char*> raw;
    for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null, so it cannot take the test's own standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0) {
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting errno; zero means the child was
    // started.
    return failed ? -1 : pid;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    // Copied at once, because the string getenv points to may not survive the later setenv.
    if (const char* display = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = display;
    }
    // A display number no other test run is likely to take at the same moment.
    for (int attempt = 0; attempt < 20 && pid_ < 0; ++attempt) {
        // Numbers fall in 300 to 899. With pid 1000, attempt 0 gives 7000 % 600 = 400, so display
        // 700, and attempt 1 gives 713.
        const int number = 300 + static_cast<int>((::getpid() * 7 + attempt * 13) % 600);
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        // An existing socket means the number is in use, or was left behind; either way the next
        // one is tried.
        if (std::filesystem::exists(socket)) continue;
        name_ = ":" + std::to_string(number);
        const int pid =
            Spawn({"Xvfb", name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, -1);
        if (pid < 0) {
            problem_ = "Xvfb could not be started (is the xvfb package installed?)";
            return;
        }
        // The socket's appearance is the sign that the server is up; 200 waits of 25 ms allow
        // about five seconds for each number.
        for (int wait = 0; wait < 200; ++wait) {
            if (std::filesystem::exists(socket)) {
                pid_ = pid;
                break;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it gave up: try another number
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (pid_ < 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (pid_ < 0) {
        if (problem_.empty()) problem_ = "no display number was free for Xvfb";
        return;
    }
    // Set only on success and for the whole process, so programs started from here on use the
    // virtual display.
    setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // An unset DISPLAY is told apart from an empty one, so each is put back as it was.
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

std::string VirtualDisplay::XdoTool(const std::vector<std::string>& arguments) const {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const int pid = Spawn(argv, pipeFds[1]);
    // The parent's write end must be closed before reading, or the loop below would never see end
    // of file.
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    // Output is read to its end before waiting, so a full pipe cannot stall the child. A failed
    // start or nonzero exit discards it and returns an empty string.
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    return output;
}

}  // namespace Testing
