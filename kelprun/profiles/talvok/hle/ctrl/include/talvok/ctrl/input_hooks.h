#pragma once
#include <functional>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"

// What the controller calls ask of other host services. Each is filled in by its service
// when that lands; an empty one stands for the feature being absent (false, no tick, frame
// 0, no override, host input none).
namespace talvok {

struct InputHooks {
  std::function<bool()> battle_in_progress;
  std::function<bool()> game_paused;
  std::function<bool()> game_menu_recent;
  std::function<bool()> replay_stream_active;
  std::function<bool()> viewer_battle_active;
  std::function<bool()> online_versus_active;
  std::function<bool()> rollback_resimulating;
  std::function<bool()> battle_recording_active;
  std::function<bool()> sixty_hz_even_frame;
  std::function<bool()> host_window_open;
  // While the match just played can be saved, SELECT saves it and the game does not see it.
  std::function<bool()> replay_save_holds_select;
  std::function<kelprun::i64()> replay_current_tick;  // empty: -1
  std::function<kelprun::u64()> gpu_frame;            // the GPU's frame number
  // Local multiplayer's answer for a sample at `address`; false: the host's input is used.
  std::function<bool(kelprun::u32 address, kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y)>
      local_pad_override;
  // The determinism module's controller-read record or replay.
  std::function<void(kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y)> input_replay_sample;
  // The host's keyboard and controller: buttons with the menu convention applied, the stick,
  // and the macro buttons of a device (-1 host, 0-3 pad, 4 keyboard) before battle gating.
  std::function<kelprun::u32()> host_buttons;
  std::function<void(kelprun::u8& x, kelprun::u8& y)> host_stick;
  std::function<kelprun::u32(kelprun::i32 device)> macro_buttons;
};

inline InputHooks& input_hooks() { return kelprun::HookRegistry<InputHooks>::calls(); }
inline void reset_input_hooks() { kelprun::HookRegistry<InputHooks>::reset(); }

}  // namespace talvok
