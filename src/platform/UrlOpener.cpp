/*
 * Checks an address against a fixed list of schemes, starts an opener program with it and logs the
 * outcome. Open asks IsAllowed first and only then calls the launcher; the default one runs Spawn,
 * which does not wait for the child. Copies of such a launcher share one list of running children,
 * which each later launch clears of finished ones.
 */
#include "platform/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "platform/ServiceLog.h"

extern char** environ;

namespace Platform {

namespace {

constexpr std::array<std::string_view, 13> kSchemes = {
    "http",         "https",   "mailto",    "market",   "itms-apps", "itms-appss", "fb",
    "fb-messenger", "twitter", "instagram", "whatsapp", "line",      "youtube",
};

bool SameScheme(std::string_view a, std::string_view b) {
    // The size test comes first, as std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Children that have not been reaped yet.
struct Children {
    std::mutex mutex;
    std::vector<pid_t> pids;

    void Reap() {
        // 0 means still running, and the pid is kept. A positive result means reaped and -1 that
        // there is nothing to wait for; both are dropped.
        std::erase_if(pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    }
};

bool Spawn(const std::vector<std::string>& argv, Children& children) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Signals the game ignores or blocks would stay so in the child, hence the default actions and
    // the empty mask.
    for (int sig : {SIGINT, SIGTERM, SIGPIPE, SIGCHLD}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    // Returns the error number itself, which is why errno is not read below.
    const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    std::lock_guard lock(children.mutex);
    // Runs on a failed start as well, and before the new pid is added.
    children.Reap();
    if (error != 0) {
        Engine::Log::Warning("{} could not start: {}", argv[0], std::strerror(error));
        return false;
    }
    children.pids.push_back(pid);
    return true;
}

}  // namespace

std::span<const std::string_view> UrlOpener::AllowedSchemes() {
    return kSchemes;
}

bool UrlOpener::IsAllowed(std::string_view url) {
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return false;
    }
    const auto colon = url.find(':');
    // "https:" is refused for having nothing after the colon, and "example" for having no colon.
    if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
    const std::string_view scheme = url.substr(0, colon);
    return std::any_of(kSchemes.begin(), kSchemes.end(),
                       [&](std::string_view allowed) { return SameScheme(scheme, allowed); });
}

UrlOpener::Launcher UrlOpener::SpawnLauncher() {
    // Held by shared_ptr because copying a std::function copies its target, and each copy must see
    // the same children.
    auto children = std::make_shared<Children>();
    return [children](const std::vector<std::string>& argv) { return Spawn(argv, *children); };
}

UrlOpener::UrlOpener(ServiceLog& log, Launcher launcher, std::string program)
    : log_(log), launcher_(std::move(launcher)), program_(std::move(program)) {}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        log_.Write("url", "OpenURL", {url, "refused"});
        return false;
    }
    const bool started = launcher_({program_, std::string(url)});
    log_.Write("url", "OpenURL", {url, started ? "opened" : "failed"});
    return started;
}

}  // namespace Platform
