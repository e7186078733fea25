#pragma once

namespace Orvenna::Base {

// Something that holds on to a resource or a subscription until it is disposed. Disposing twice
// does nothing the second time.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Orvenna::Base
