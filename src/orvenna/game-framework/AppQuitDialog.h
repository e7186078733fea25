#pragma once

#include "orvenna/view/ui/MessageDialog.h"

namespace Orvenna::GameFramework {

// Asks whether to leave the application. OK quits at once, without closing first; Cancel, the
// close button, the back key and a touch outside close it. It never counts as decided, so its
// buttons stay live until it is gone.
class AppQuitDialog : public View::UI::OkCancelDialog {
protected:
    void OnDecided(bool ok) override;
};

}  // namespace Orvenna::GameFramework
