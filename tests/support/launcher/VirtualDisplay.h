#pragma once

#include <string>
#include <vector>

namespace Testing {

// An X server of our own (Xvfb) for tests that open a real window, made current for this process
// through DISPLAY, and stopped with the fixture. Available() says whether it could start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Available() const { return pid_ > 0; }
    const std::string& Name() const { return name_; }
    const std::string& Problem() const { return problem_; }

    // Runs xdotool on this display; its standard output, or empty when it failed.
    std::string XdoTool(const std::vector<std::string>& arguments) const;

private:
    int pid_ = -1;
    std::string name_;
    std::string problem_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace Testing
