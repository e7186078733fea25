#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/Tasks.h"
#include "orvenna/base/Service.h"

namespace Orvenna::Protobuf {

// A title's loader of serialized save data: one file a path.
class IProtobufLoader {
public:
    virtual ~IProtobufLoader() = default;
    // The stored data; nullopt when the file cannot be read. This one keeps nothing: nullopt.
    virtual Engine::Task<std::optional<std::vector<std::uint8_t>>> LoadAsync(std::string path) {
        (void)path;
        return Engine::Tasks::FromResult(std::optional<std::vector<std::uint8_t>>{});
    }
    // True once the data is stored. This one keeps nothing: false.
    virtual Engine::Task<bool> SaveAsync(std::string path, std::vector<std::uint8_t> data) {
        (void)path;
        (void)data;
        return Engine::Tasks::FromResult(false);
    }
};

// The loader of a title that keeps no save data.
class DefaultProtobufLoader final : public IProtobufLoader {};

// Where the title installs its save-data loader.
class ProtobufService : public Base::Service::Service<ProtobufService> {
public:
    void Initialize(std::shared_ptr<IProtobufLoader> loader) { loader_ = std::move(loader); }
    IProtobufLoader* Loader() const { return loader_.get(); }

private:
    std::shared_ptr<IProtobufLoader> loader_;
};

}  // namespace Orvenna::Protobuf
