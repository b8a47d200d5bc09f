#pragma once
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
class GuestMemory;
}  // namespace kelprun

// The PSP controller calls (sceCtrl): a sample clock in virtual time and the 16-byte
// samples written into guest memory, each built at the moment it is written.
namespace talvok {

inline constexpr kelprun::u32 kInputSnapshotSlots = 12;

struct PadSample {
  kelprun::u32 buttons = 0;
  kelprun::u8 x = 128;
  kelprun::u8 y = 128;
  bool operator==(const PadSample&) const = default;
};

struct ControllerState {
  bool analog_mode = false;
  kelprun::u32 cycle_us = 0;  // 0: one sample a vertical blank
  kelprun::u64 base_index = 1;
  kelprun::u64 base_time_us = 0;
  kelprun::u64 last_read_index = 0;
  kelprun::u64 reads = 0;
  kelprun::u64 peeks = 0;
  kelprun::u64 waits = 0;
  PadSample last_sample;
  PadSample forced;
  bool force_on = false;
  kelprun::i64 pad_routine_frame = -1;
  bool operator==(const ControllerState&) const = default;
};

ControllerState& controller_state();

// Resets the state and the input script (from TALVOK_INPUT_SCRIPT) and registers the calls.
void install_input(kelprun::Runtime& runtime);
// TALVOK_DEV_MACRO_TRACE begins with 1 (read by install_input): macros and the training
// tools' stick log what they do.
bool macro_trace_on();

kelprun::u64 current_sample_index();
kelprun::u64 sample_time(kelprun::u64 n);
void write_pad_sample(kelprun::GuestMemory& memory, kelprun::u32 address, kelprun::u64 n);
// `count` samples ending at the current one, oldest first; 0 without writing when the
// buffer is not wholly in guest memory.
kelprun::u32 write_pad_samples(kelprun::GuestMemory& memory, kelprun::u32 address, kelprun::u32 count);

// Circle and cross swapped while the game shows menus to a Western player; a circle or
// cross held across a change of convention is dropped until released. Ports 0-7.
kelprun::u32 apply_menu_convention(kelprun::u32 buttons, kelprun::i32 port);
bool menu_buttons_western();
// A device's macro buttons (-1 the host's own, 0-3 pads, 4 keyboard), given only in a live
// battle and only once released since it became live.
kelprun::u32 device_macro_buttons(kelprun::i32 device);

// The before-call fan-out's entry: notes the frame in which the fighter input routine ran.
void input_trace(kelprun::u32 pc);
bool pad_routine_running();
void last_pad_sample(kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);
void force_pad_input(bool on, kelprun::u32 buttons, kelprun::u8 x, kelprun::u8 y);

void save_restore_input_state(kelprun::u32 slot, bool save);
std::string input_statistics_text();
void input_statistics();

}  // namespace talvok
