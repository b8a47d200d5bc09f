/*
 * Builds 16-byte pad samples in guest memory, oldest first. Each sample number gives a time, and
 * that time selects the scripted buttons. Those are joined with the override's input or, if it
 * declines, with host and macro input; forced input may then replace the result, and the replay
 * hook gets the last word. What remains is both stored for the guest and kept as the last sample.
 */
#include <algorithm>

#include "input_internal.h"
#include "kelprun/guest_memory.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;
using input_detail::ask;

void write_pad_sample(kelprun::GuestMemory& memory, u32 address, u64 n) {
  const InputHooks& hooks = input_hooks();
  ControllerState& state = controller_state();
  const u64 time = sample_time(n);
  memory.store32(address, static_cast<u32>(time));
  PadSample sample;
  const u32 scripted = input_script_buttons(time);
  const bool answered = hooks.local_pad_override &&
                        hooks.local_pad_override(address, sample.buttons, sample.x, sample.y);
  if (answered) {
    sample.buttons |= scripted;
  } else {
    u32 host = hooks.host_buttons ? hooks.host_buttons() : 0;
    // Only the host's Select is masked; a scripted or macro Select still reaches the game.
    if (ask(hooks.replay_save_holds_select)) host &= ~kPspSelect;
    sample.buttons = scripted | host | device_macro_buttons(-1);
    if (ask(hooks.host_window_open) && hooks.host_stick) hooks.host_stick(sample.x, sample.y);
  }
  // During an online match whose tick stream runs, the override's input is the match's own.
  const bool keep_override = answered && ask(hooks.online_versus_active) && input_detail::replay_tick() >= 0;
  if (state.force_on && !keep_override) sample = state.forced;
  // This runs after forcing, so the replay hook sees the forced values and can still change them
  // before they are stored.
  if (hooks.input_replay_sample) hooks.input_replay_sample(sample.buttons, sample.x, sample.y);
  state.last_sample = sample;
  memory.store32(address + 4, sample.buttons);
  memory.store8(address + 8, sample.x);
  memory.store8(address + 9, sample.y);
  memory.store8(address + 10, 128);
  memory.store8(address + 11, 128);
  memory.store32(address + 12, 0);
}

u32 write_pad_samples(kelprun::GuestMemory& memory, u32 address, u32 count) {
  // The size is computed in 64 bits, so a huge count cannot wrap around and pass the range check.
  // On failure nothing is written.
  if (count == 0 || !memory.in_range(address, static_cast<u64>(count) * 16)) return 0;
  const u64 c = current_sample_index();
  // In the 60 fps mode's even frames the fighter routine reads the sample before the newest.
  const u64 s = ask(input_hooks().sixty_hz_even_frame) && pad_routine_running() && c > 1 ? 1 : 0;
  const i64 newest = static_cast<i64>(c - s);
  for (u32 i = 0; i < count; ++i) {
    // Numbers below 1 become 1, so early reads repeat the first sample: a count of 4 with newest 2
    // gives 1, 1, 1, 2.
    const i64 number = std::max<i64>(newest - static_cast<i64>(count - 1 - i), 1);
    write_pad_sample(memory, address + 16 * i, static_cast<u64>(number));
  }
  return count;
}

void last_pad_sample(u32& buttons, u8& x, u8& y) {
  const PadSample& s = controller_state().last_sample;
  buttons = s.buttons;
  x = s.x;
  y = s.y;
}

void force_pad_input(bool on, u32 buttons, u8 x, u8 y) {
  ControllerState& state = controller_state();
  state.force_on = on;
  state.forced = {buttons, x, y};
}

}  // namespace talvok
