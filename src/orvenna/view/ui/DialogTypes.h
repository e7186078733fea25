#pragma once

#include <array>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/CancellationToken.h"
#include "engine/reactive/Unit.h"

namespace Orvenna::View::UI {

// A dialog's band of sorting orders and back-key priorities; higher levels lie above.
enum class DialogLevel : int { Normal = 0, Warning = 1, Critical = 2 };
inline constexpr std::array<std::string_view, 3> kDialogLevelNames{"Normal", "Warning", "Critical"};

// The point at which ShowAsync or CloseAsync completes.
enum class DialogCompletionTiming : int {
    ShowingStarted = 0,
    ShowingFinished = 1,
    ClosingStarted = 2,
    ClosingFinished = 3,
    Default = 3,
};
std::string_view ToString(DialogCompletionTiming timing);

// A dialog as the per-scene dialog handler sees it.
class IDialog {
public:
    virtual ~IDialog() = default;
    virtual DialogLevel GetDialogLevel() const = 0;
    virtual void SetDialogLevel(DialogLevel level) = 0;
    virtual int SortingLayerID() const = 0;
    virtual void SetSortingLayerID(int layer) = 0;
    virtual int SortingOrder() const = 0;
    virtual void SetSortingOrder(int order) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual void OnAndroidBackKeyDown(Engine::Unit unit) = 0;
};

// A dialog as a caller that awaits it sees it. Both give true when the timing was reached and
// false when the wait was cancelled (by the token, or by the dialog's destruction).
class IAsyncDialog {
public:
    virtual ~IAsyncDialog() = default;
    virtual Engine::Task<bool> ShowAsync(DialogCompletionTiming timing,
                                         Engine::CancellationToken token = {}) = 0;
    virtual Engine::Task<bool> CloseAsync(DialogCompletionTiming timing,
                                          Engine::CancellationToken token = {}) = 0;
};

}  // namespace Orvenna::View::UI
