#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace Engine {

class Model;

// Private to the drawing package: turns the bytes of a glTF file into a Model (see
// Model::Parse), checking every index and byte range before it is followed.
class ModelReader {
public:
    static std::shared_ptr<Model> Read(std::span<const std::uint8_t> bytes,
                                       const std::string& fileName, std::string name,
                                       const std::filesystem::path& folder);
};

}  // namespace Engine
