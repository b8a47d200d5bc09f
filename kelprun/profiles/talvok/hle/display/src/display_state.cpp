/*
 * Owns the process-wide display record and its snapshot slots, kept together in one function-local
 * static. The display calls change the live record through a reference, while snapshots copy it
 * whole to or from a slot. No timer moves a latched framebuffer to the shown fields, so code that
 * reads those must call latch_framebuffer first.
 */
#include "talvok/display/display_state.h"

#include <array>
#include <cstdio>
#include <string>

#include "kelprun/error.h"
#include "kelprun/format.h"
#include "talvok/display/display.h"
#include "talvok/display/vblank_clock.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

namespace {

struct DisplayRecords {
  DisplayState live;
  std::array<DisplayState, kDisplaySnapshotSlots> slots;
};

DisplayRecords& records() {
  static DisplayRecords instance;
  return instance;
}

}  // namespace

DisplayState& display_state() { return records().live; }

// Assigning in place keeps references to the live record valid.
void reset_display_state() { records() = DisplayRecords{}; }

void latch_framebuffer() {
  DisplayState& d = records().live;
  // An address set at count 5 stays pending while the count is 5 and becomes shown once it reads
  // 6.
  if (!d.pending || vcount_at(virtual_time()) == d.pending_vcount) return;
  d.shown_address = d.latched_address;
  d.shown_stride = d.latched_stride;
  d.shown_format = d.latched_format;
  d.pending = false;
}

void display_snapshot(kelprun::u32 slot, bool save) {
  if (slot >= kDisplaySnapshotSlots) {
    throw kelprun::Error("Display snapshot slot " + std::to_string(slot) + " does not exist");
  }
  DisplayRecords& r = records();
  if (save) {
    r.slots[slot] = r.live;
  } else {
    // A slot that was never saved holds a default record, so loading it zeroes the live one.
    r.live = r.slots[slot];
  }
}

std::string display_statistics_text() {
  latch_framebuffer();
  const DisplayState& d = records().live;
  return "Display: mode " + std::string(d.mode_set ? "set" : "not set") + ", vcount " +
         std::to_string(vcount_at(virtual_time())) + ", " + std::to_string(d.vblank_waits) +
         " vblank waits, " + std::to_string(d.set_calls) +
         " sceDisplaySetFrameBuf calls, framebuffer " + kelprun::format_hex32(d.shown_address) +
         " stride " + std::to_string(d.shown_stride) + " format " + std::to_string(d.shown_format) +
         "\n";
}

void print_display_statistics() { std::fputs(display_statistics_text().c_str(), stdout); }

}  // namespace talvok
