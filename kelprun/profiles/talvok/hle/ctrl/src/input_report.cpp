/*
 * Records when the fighter routine last ran, prints an optional frame trace, and keeps snapshots
 * and statistics of the controller state. The state is one shared object; the latches sit in a
 * second one, so a restore leaves them as they are. input_trace stamps the current frame, and
 * pad_routine_running later compares that stamp with the frame counter to choose button
 * conventions, macros and sample numbers.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "input_internal.h"
#include "kelprun/guest_memory.h"
#include "talvok/input/input_scripts.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::u32;
using kelprun::u64;

namespace input_detail {

InputLatches& latches() {
  static InputLatches l;
  return l;
}

}  // namespace input_detail

namespace {

std::array<ControllerState, kInputSnapshotSlots>& snapshot_slots() {
  static std::array<ControllerState, kInputSnapshotSlots> slots;
  return slots;
}

void trace_frame(u64 frame) {
  input_detail::InputLatches& l = input_detail::latches();
  // Prints on frames divisible by 15, once each: the remembered frame stops repeated calls within
  // frame 30 from printing it again.
  if (frame % 15 != 0 || frame == l.traced_frame) return;
  l.traced_frame = frame;
  const kelprun::GuestMemory* memory = l.memory;
  const u32 pause = memory != nullptr && memory->in_range(TALVOK_GUEST_PAUSE_WORD, 4)
                        ? memory->load32(TALVOK_GUEST_PAUSE_WORD)
                        : 0;
  const InputHooks& h = input_hooks();
  std::printf("[input trace] %llu ms frame %llu battle %d pad-routine %d pause %08X menu %d swap %d\n",
              static_cast<unsigned long long>(virtual_time() / 1000),
              static_cast<unsigned long long>(frame), input_detail::ask(h.battle_in_progress) ? 1 : 0,
              pad_routine_running() ? 1 : 0, pause, input_detail::ask(h.game_menu_recent) ? 1 : 0,
              menu_buttons_western() ? 1 : 0);
  std::fflush(stdout);
}

}  // namespace

void input_trace(u32 pc) {
  // The stamp comes before the trace, so a line printed by this same call already shows the
  // routine as running.
  if (pc == TALVOK_GUEST_PAD_ROUTINE) {
    controller_state().pad_routine_frame = static_cast<kelprun::i64>(input_detail::gpu_frame());
  }
  if (input_detail::latches().swap_trace) trace_frame(input_detail::gpu_frame());
}

// A stamp of -1 means no run is recorded. A run at frame 100 counts through frame 102 and ends at
// 103.
bool pad_routine_running() {
  const kelprun::i64 frame = controller_state().pad_routine_frame;
  return frame != -1 && static_cast<kelprun::i64>(input_detail::gpu_frame()) - frame <= 2;
}

// Slots hold full copies. A slot past the end is ignored, and restoring one not yet saved loads a
// default-built state.
void save_restore_input_state(u32 slot, bool save) {
  if (slot >= kInputSnapshotSlots) return;
  if (save) {
    snapshot_slots()[slot] = controller_state();
  } else {
    controller_state() = snapshot_slots()[slot];
  }
}

std::string input_statistics_text() {
  const ControllerState& s = controller_state();
  std::ostringstream out;
  out << "Input: " << (s.analog_mode ? "analog" : "digital") << " mode, sampling ";
  if (s.cycle_us != 0) {
    out << "every " << s.cycle_us << " us";
  } else {
    out << "at vblank";
  }
  out << ", " << current_sample_index() << " samples taken, " << s.reads << " reads (" << s.waits
      << " waited), " << s.peeks << " peeks; " << input_scripts().input.size()
      << " scripted presses, no host input connected\n";
  return out.str();
}

void input_statistics() {
  std::cout << input_statistics_text();
  std::cout.flush();
}

}  // namespace talvok
