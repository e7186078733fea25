#pragma once

#include <memory>

#include "orvenna/base/Service.h"

namespace Orvenna::Protobuf {

// Marks a title's loader of serialized save data.
class IProtobufLoader {
public:
    virtual ~IProtobufLoader() = default;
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
