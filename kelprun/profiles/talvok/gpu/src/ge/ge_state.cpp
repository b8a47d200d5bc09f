/*
 * Owns the live GeState and the snapshot slots, which hold whole copies of it, so saving and
 * loading are plain assignments.
 */
#include "talvok/gpu/ge_state.h"

#include <memory>
#include <string>

#include "kelprun/error.h"

namespace talvok {

namespace {

struct GeRecords {
  GeState live;
  std::unique_ptr<std::array<GeState, kGeSnapshotSlots>> slots;
};

// A plain object: the walker reaches it for every list (no static initializer uses it).
GeRecords g_records;

GeRecords& records() { return g_records; }

}  // namespace

const char* ge_list_status_name(u32 status) {
  static constexpr const char* kNames[] = {"none", "queued", "running", "completed"};
  return status < 4 ? kNames[status] : "unknown";
}

GeState& ge_state() { return records().live; }

// Also discards the snapshots, unlike assigning a fresh GeState through ge_state().
void reset_ge_state() {
  GeRecords& r = records();
  r.live = GeState{};
  r.slots.reset();
}

void ge_snapshot(u32 slot, bool save) {
  if (slot >= kGeSnapshotSlots) {
    throw kelprun::Error("GE snapshot slot " + std::to_string(slot) + " does not exist");
  }
  GeRecords& r = records();
  if (!r.slots) r.slots = std::make_unique<std::array<GeState, kGeSnapshotSlots>>();
  if (save) {
    (*r.slots)[slot] = r.live;
  } else {
    // The slots start out value-initialized, so loading one that was not saved since their
    // allocation gives a blank GeState.
    r.live = (*r.slots)[slot];
  }
}

}  // namespace talvok
