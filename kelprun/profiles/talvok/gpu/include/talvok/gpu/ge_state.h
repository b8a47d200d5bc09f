#pragma once
#include <array>
#include <deque>

#include "kelprun/types.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

inline constexpr u32 kGeCallbackSlots = 16;
inline constexpr u32 kGeLists = 64;
inline constexpr u32 kGeCallDepth = 32;
inline constexpr u32 kGeSnapshotSlots = 12;

enum GeListStatus : u32 {
  kGeListFree = 0,
  kGeListQueued = 1,   // waiting behind another list
  kGeListRunning = 2,  // at the head of the queue
  kGeListCompleted = 3,
};

const char* ge_list_status_name(u32 status);

struct GeCallbackSlot {
  u8 in_use = 0;
  u32 signal_function = 0;
  u32 signal_argument = 0;
  u32 finish_function = 0;
  u32 finish_argument = 0;
  bool operator==(const GeCallbackSlot&) const = default;
};

struct GeCallFrame {
  u32 return_address = 0;
  u32 saved_offset = 0;
  bool operator==(const GeCallFrame&) const = default;
};

struct GeList {
  u32 status = kGeListFree;
  u32 start = 0;
  u32 pc = 0;
  u32 stall = 0;  // 0: no stall (no command lies at address 0)
  i32 callback_slot = -1;
  u32 signal_behaviour = 0;
  u32 signal_data = 0;
  u8 started = 0;
  u8 handler_running = 0;
  u8 bounding_box_passed = 0;
  std::array<GeCallFrame, kGeCallDepth> call_stack{};
  u32 call_depth = 0;
  bool operator==(const GeList&) const = default;
};

// The display-list queue, one value: saved whole in the GE snapshot slots.
struct GeState {
  std::array<GeCallbackSlot, kGeCallbackSlots> callbacks{};
  std::array<GeList, kGeLists> lists{};
  std::deque<u32> queue;  // list ids in enqueue order; the front runs
  u32 next_list = 0;
  u32 base = 0;    // the last base command word; bits 16 to 23 are address bits 24 to 31
  u32 offset = 0;  // added to targets and address operands
  u64 commands_walked = 0;
  u64 lists_enqueued = 0;
  u64 lists_completed = 0;
  u64 finish_callbacks_raised = 0;
  u64 signal_callbacks_raised = 0;
  bool operator==(const GeState&) const = default;
};

GeState& ge_state();
// A fresh queue; the snapshot slots are dropped too.
void reset_ge_state();

// save: slot <- the live GeState; else the live state <- the slot. Slots 0 to 11, each a
// fresh GeState until saved.
void ge_snapshot(u32 slot, bool save);

}  // namespace talvok
