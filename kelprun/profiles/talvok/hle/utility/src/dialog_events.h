#pragma once
#include "talvok/utility/utility_state.h"

// The one pending status change each dialog may have. The timed action finds its dialog by
// kind when it runs (it holds no pointer), so a kernel snapshot can copy it freely.
namespace talvok {

enum class DialogKind : u32 { kSavedata, kMsg, kInstall };

// Cancels the dialog's pending change, then schedules `from` -> `to` at `time`.
void schedule_dialog_change(DialogKind kind, u64 time, DialogStatus from, DialogStatus to);
void cancel_dialog_change(DialogKind kind);

}  // namespace talvok
