/*
 * Keeps one exception handler per run and routes every OVException through it: construction lets
 * the handler configure the new exception, and Message() asks the handler's formatter afresh at
 * each call. All access goes through Slot(), which can give null, so each caller has its own
 * answer for that case. Only SetHandler treats it as an error.
 */
#include "orvenna/base/OVException.h"

#include <mutex>

#include "engine/async/Tasks.h"
#include "engine/scene/Runtime.h"
#include "orvenna/base/DefaultOVExceptionHandler.h"

namespace Orvenna::Base {

namespace {
// The run's handler slot. Made with a default handler, the way the framework starts; the task
// library's event is touched first so that it outlives every handler of the run.
struct HandlerSlot {
    HandlerSlot() {
        Engine::Tasks::UnobservedException();
        handler = std::make_shared<DefaultOVExceptionHandler>();
    }
    std::mutex lock;
    std::shared_ptr<IOVExceptionHander> handler;
    bool autoDisposed = true;
};

HandlerSlot* Slot() {
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    // While the run is tearing down the slot is only looked up, so an exception raised that late
    // does not create a new one.
    if (!runtime || runtime->IsTearingDown())
        return runtime ? runtime->FindStatic<HandlerSlot>() : nullptr;
    return &runtime->Static<HandlerSlot>();
}
}  // namespace

OVException::OVException(std::string message, std::exception_ptr inner)
    : Engine::Exception(std::move(message), inner) {
    // At this point only the OVException part exists, so the handler sees the base type: a
    // dynamic_cast to OVCoreException fails here even when one is being constructed.
    Configure();
}

void OVException::Configure() {
    if (auto handler = Handler()) handler->Configure(*this);
}

std::string OVException::Message() const {
    // The shared pointer is held until the text is formatted, because the formatter is a raw
    // pointer obtained from a handler that may be replaced meanwhile.
    auto handler = Handler();
    IOVExceptionFormatter* formatter = handler ? handler->OVExceptionFormatter() : nullptr;
    if (!formatter) return PlainMessage();
    return formatter->FormatMessage(PlainMessage());
}

std::shared_ptr<IOVExceptionHander> OVException::Handler() {
    HandlerSlot* slot = Slot();
    if (!slot) return nullptr;
    std::lock_guard lock(slot->lock);
    return slot->handler;
}

void OVException::SetHandler(std::shared_ptr<IOVExceptionHander> handler) {
    HandlerSlot* slot = Slot();
    if (!slot) throw Engine::InvalidOperationException("No run to install a handler in.");
    std::lock_guard lock(slot->lock);
    // Without this check, reinstalling the current handler would dispose it and then keep it in
    // use.
    if (slot->handler == handler) return;
    if (slot->autoDisposed && slot->handler) slot->handler->Dispose();
    slot->handler = std::move(handler);
}

bool OVException::IsHandlerAutoDisposed() {
    HandlerSlot* slot = Slot();
    return slot ? slot->autoDisposed : true;
}

void OVException::SetIsHandlerAutoDisposed(bool disposed) {
    if (HandlerSlot* slot = Slot()) slot->autoDisposed = disposed;
}

}  // namespace Orvenna::Base
