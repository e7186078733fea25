#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/async/Tasks.h"
#include "orvenna/privacy/IConfirmer.h"
#include "orvenna/privacy/IConsenter.h"

namespace Orvenna::Privacy {

// The asking and the waiting algorithms, written once for every consenter.
class ConsenterExtensions {
public:
    // Asks through the confirmer when the consenter needs an answer; a yes is stored through
    // Consent(), a no only marks Canceled (the consenter stores it if it wants). A null
    // confirmer does nothing. An exception of the confirmer faults the task; nothing is stored.
    // The consenter must outlive the task.
    template <class State>
    static Engine::Task<> ConfirmDefaultAsync(IConsenter<State>* consenter,
                                              std::shared_ptr<IConfirmer> confirmer) {
        if (!confirmer) co_return;
        consenter->SetCanceled(false);
        if (!consenter->Needed()) co_return;
        const bool accepted = co_await confirmer->ConfirmAsync();
        if (accepted) {
            consenter->Consent();
        } else {
            consenter->SetCanceled(true);
        }
    }

    // Whether personal data may be used: at once when no answer is needed (the stored state) or
    // the last asking was cancelled (false); otherwise once an answer is stored or an asking is
    // cancelled, tested once a frame in the Update phase, with no time-out.
    template <class State>
    static Engine::Task<bool> HasConsentedDefaultAsync(IConsenter<State>* consenter) {
        if (!consenter->Needed()) co_return consenter->Truthy();
        if (consenter->Canceled()) co_return false;
        co_await Engine::Tasks::WaitWhile(
            [consenter] { return !consenter->Consented() && !consenter->Canceled(); });
        co_return consenter->Canceled() ? false : consenter->Truthy();
    }
};

}  // namespace Orvenna::Privacy
