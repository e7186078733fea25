#pragma once

namespace Orvenna::Privacy {

// The consenter's side of the asking and waiting algorithms (ConsenterExtensions), over its own
// state type.
template <class State>
class IConsenter {
public:
    virtual ~IConsenter() = default;
    // In memory only: the last asking ended without a yes.
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool canceled) = 0;
    // The question must be asked now.
    virtual bool Needed() = 0;
    // The stored state allows the use of personal data.
    virtual bool Truthy() = 0;
    // Stores a yes.
    virtual void Consent() = 0;
    // An answer is stored.
    virtual bool Consented() = 0;
};

}  // namespace Orvenna::Privacy
