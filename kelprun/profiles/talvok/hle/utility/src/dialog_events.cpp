/*
 * Applies dialog status changes at a later virtual time, with at most one pending per dialog kind.
 * Scheduling cancels the kind's earlier change first.
 */
#include "dialog_events.h"

#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace {

// References into the shared state, so writing through a returned copy changes the dialog itself.
struct Pending {
  DialogStatus& status;
  u64& event;
  bool& pending;
};

Pending pending_of(DialogKind kind) {
  UtilityState& state = utility_state();
  if (kind == DialogKind::kSavedata) {
    return {state.savedata.status, state.savedata.pending_event, state.savedata.pending};
  }
  if (kind == DialogKind::kInstall) return {state.install.status, state.install.pending_event, state.install.pending};
  return {state.msg.status, state.msg.pending_event, state.msg.pending};
}

}  // namespace

void cancel_dialog_change(DialogKind kind) {
  Pending p = pending_of(kind);
  if (p.pending) cancel_timed_event(p.event);
  p.pending = false;
}

void schedule_dialog_change(DialogKind kind, u64 time, DialogStatus from, DialogStatus to) {
  cancel_dialog_change(kind);
  Pending p = pending_of(kind);
  p.event = schedule_timed_event(time, [kind, from, to](kelprun::Runtime&, u64) {
    Pending now = pending_of(kind);
    now.pending = false;
    // A status that moved on meanwhile wins: a change from kInitialize to kRunning does nothing
    // once the dialog is at kNone.
    if (now.status == from) now.status = to;
  });
  p.pending = true;
}

}  // namespace talvok
