// Runs a fuzz target once over each file in the folders (or files) named on the command line, in
// name order, as libFuzzer would feed them, so that every seed and every past finding is checked
// by the ordinary test run. A missing folder counts as empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path place = argv[i];
        if (std::filesystem::is_directory(place)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(place))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(place)) {
            files.push_back(place);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            std::fprintf(stderr, "Cannot read %s\n", file.c_str());
            return 1;
        }
        std::fprintf(stderr, "Running %s (%zu bytes)\n", file.c_str(), bytes.size());
        // A copy of its own, so that a read past the end is caught as with libFuzzer.
        const std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    if (files.empty()) {
        std::fprintf(stderr, "No inputs to replay.\n");
        return 1;
    }
    std::fprintf(stderr, "Replayed %zu inputs.\n", files.size());
    return 0;
}
