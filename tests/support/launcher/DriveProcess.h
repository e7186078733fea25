#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Testing {

// What the child may not do, set between fork and exec.
struct DriveLimits {
    // Files it writes may grow to this many bytes; a write past it fails with EFBIG (the signal
    // that would kill it is ignored), the way a full disk fails a write with ENOSPC.
    std::optional<std::uint64_t> fileSizeBytes;
    // Permission bits bind it even when it runs as root: the capabilities that override them
    // are dropped, so a folder without write permission is read-only to it.
    bool boundByPermissions = false;
};

// The real rovlet-drive program, built beside the tests, as a child process on a data folder,
// spoken to one command a line. Log() holds what it writes to standard error. The child is
// killed, if still running, when the fixture goes.
class DriveProcess {
public:
    DriveProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments = {},
                 const DriveLimits& limits = {});
    ~DriveProcess();
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;

    // Sends one command and waits for its answer, at most two minutes; an answer of
    // {"ok":false,"error":"no answer"} when the child ended or hung.
    nlohmann::json Ask(const std::string& command);
    // Sends one command without waiting for its answer; the answers are read by later Asks in
    // order, so call Drain() before the next Ask.
    void Send(const std::string& command);
    // Reads and drops the answers of every command sent but not yet answered.
    void Drain();
    // SIGKILL, at once, wherever the child is; then reaps it.
    void Kill();
    // Closes its input and waits for it to end: its exit status, or 128 plus the signal.
    int Finish();
    // Everything it wrote to standard error so far.
    std::string Log();

    static std::filesystem::path Program();

private:
    std::string ReadLine();
    // Waits up to `timeoutMs` for either output and takes what came.
    void Pump(int timeoutMs);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    int pending_ = 0;
    std::string buffered_;
    std::string log_;
};

}  // namespace Testing
