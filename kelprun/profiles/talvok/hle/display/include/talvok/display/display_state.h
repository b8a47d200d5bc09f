#pragma once
#include "kelprun/types.h"

namespace talvok {

inline constexpr kelprun::u32 kDisplaySnapshotSlots = 12;

// What the display calls keep; saved whole in the display snapshot slots.
struct DisplayState {
  bool mode_set = false;
  kelprun::u32 mode = 0;
  kelprun::u32 width = 0;
  kelprun::u32 height = 0;
  kelprun::u32 shown_address = 0;
  kelprun::u32 shown_stride = 0;  // pixels
  kelprun::u32 shown_format = 0;  // 0 to 3
  kelprun::u32 latched_address = 0;
  kelprun::u32 latched_stride = 0;
  kelprun::u32 latched_format = 0;
  bool pending = false;  // the latched address waits for the next vertical blank
  kelprun::u64 pending_vcount = 0;
  kelprun::u64 set_calls = 0;
  kelprun::u64 vblank_waits = 0;
  bool operator==(const DisplayState&) const = default;
};

// The process-wide record.
DisplayState& display_state();
// Zeroes the record and drops the snapshot slots; the frame hooks stay.
void reset_display_state();

// A latched framebuffer becomes shown the first time this runs in a later frame.
void latch_framebuffer();

// save: slot <- the live record; else the live record <- the slot. Slots 0 to 11.
void display_snapshot(kelprun::u32 slot, bool save);

}  // namespace talvok
