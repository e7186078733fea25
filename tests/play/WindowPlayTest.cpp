#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/engine/TemporaryFolder.h"
#include "support/launcher/VirtualDisplay.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The window's pixels, read back from the X server as 32-bit values.
std::vector<std::uint32_t> Capture(Display* display, Window window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
}

// The share of pixels that differ clearly between two captures of one size.
double Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int delta = 0;
        for (int shift : {0, 8, 16}) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xff);
            const int cb = static_cast<int>((b[i] >> shift) & 0xff);
            delta += ca > cb ? ca - cb : cb - ca;
        }
        if (delta > 40) ++changed;
    }
    return static_cast<double>(changed) / static_cast<double>(a.size());
}

// The rows [top, bottom) of a capture `width` pixels wide.
std::vector<std::uint32_t> Rows(const std::vector<std::uint32_t>& pixels, int width, int top,
                                int bottom) {
    if (pixels.size() < static_cast<std::size_t>(bottom) * static_cast<std::size_t>(width))
        return {};
    return {pixels.begin() + static_cast<std::ptrdiff_t>(top) * width,
            pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * width};
}

// Mean of the three channels, 0 to 255.
double Brightness(const std::vector<std::uint32_t>& pixels) {
    if (pixels.empty()) return 255;
    double sum = 0;
    for (std::uint32_t p : pixels) sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
    return sum / (3.0 * static_cast<double>(pixels.size()));
}

// What a window manager's close button sends.
void AskToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The real program in a real window: it opens, takes a click on Start, races (the picture keeps
// changing), and ends with status 0 when its window is closed.
TEST(WindowPlayTest, RovletOpensRacesAfterAClickOnStartAndClosesCleanly) {
    Testing::VirtualDisplay display;
    ASSERT_TRUE(display.Available()) << display.Problem();
    unsetenv("SDL_VIDEODRIVER");
    Testing::TemporaryFolder data;
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string program = (build / "rovlet").string();
    const std::string folder = data.Path().string();
    std::vector<std::string> argv = {program, "--data-dir", folder, "--country",
                                     "JP",    "--language", "en"};
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ), 0);

    std::string id;
    for (int i = 0; i < 200 && id.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        id = display.XdoTool({"search", "--name", "^Rovlet$"});
    }
    ASSERT_FALSE(id.empty()) << "no window appeared";
    const Window window = std::stoul(id.substr(0, id.find('\n')));
    Display* x = XOpenDisplay(display.Name().c_str());
    ASSERT_NE(x, nullptr);

    // The game screen is up once the banner (a dark band along the bottom) shows under the sky
    // (the covered screen of the fade is dark all over).
    int w = 0, h = 0;
    bool ready = false;
    for (int i = 0; i < 240 && !ready; ++i) {
        std::this_thread::sleep_for(250ms);
        const auto screen = Capture(x, window, w, h);
        ready = h > 100 && Brightness(Rows(screen, w, h - 40, h - 10)) < 90 &&
                Brightness(Rows(screen, w, 0, h / 10)) > 150;
    }
    ASSERT_TRUE(ready) << "the game screen never came";
    const auto waiting = Capture(x, window, w, h);

    // Start sits centred above the banner. After the countdown the rank and the progress bar
    // stand along the top, over the sky, and the road runs past. A slow machine gets time: the
    // click is repeated until the race display comes.
    bool racing = false;
    for (int attempt = 0; attempt < 4 && !racing; ++attempt) {
        display.XdoTool({"mousemove", "--window", id, "270", "760", "click", "1"});
        for (int i = 0; i < 60 && !racing; ++i) {
            std::this_thread::sleep_for(250ms);
            const auto now = Capture(x, window, w, h);
            racing = Changed(Rows(waiting, w, 0, h / 8), Rows(now, w, 0, h / 8)) > 0.02;
        }
    }
    EXPECT_TRUE(racing) << "no race display along the top";
    double moving = 0;
    for (int i = 0; i < 20 && moving <= 0.02; ++i) {
        const auto before = Capture(x, window, w, h);
        std::this_thread::sleep_for(500ms);
        moving = Changed(before, Capture(x, window, w, h));
    }
    EXPECT_GT(moving, 0.02) << "the picture stood still";

    AskToClose(x, window);
    XCloseDisplay(x);
    int status = -1;
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(100ms);
        status = -1;
    }
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the program did not end after its window was closed";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
