#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ServiceLog;

// Opens addresses with the system's opener, as a phone hands them to its browser, mail, store or
// social apps. Only these schemes pass, in any case:
//   http, https, mailto                          the web and mail
//   market, itms-apps, itms-appss                the stores
//   fb, fb-messenger, twitter, instagram,
//   whatsapp, line, youtube                      the social apps
// The address goes to the opener as one argument of its own, never through a shell. Every call is
// one "url" "OpenURL" line in the service log, with the address and how it went: "opened",
// "refused" or "failed".
class UrlOpener {
public:
    // Starts argv[0] (found on PATH) with these arguments and does not wait for it; true when it
    // started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static std::span<const std::string_view> AllowedSchemes();
    // True for an address of an allowed scheme with something after the colon, and free of
    // control characters.
    static bool IsAllowed(std::string_view url);
    // The real launcher: posix_spawnp, input from /dev/null, in a process group of its own so
    // that a Ctrl-C meant for the game spares it. Finished children are reaped at later launches.
    static Launcher SpawnLauncher();

    explicit UrlOpener(ServiceLog& log, Launcher launcher = SpawnLauncher(),
                       std::string program = "xdg-open");

    // False when the address is refused or the opener could not start.
    bool Open(std::string_view url);

private:
    ServiceLog& log_;
    Launcher launcher_;
    std::string program_;
};

}  // namespace Platform
