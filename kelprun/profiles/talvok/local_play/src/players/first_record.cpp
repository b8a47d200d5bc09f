// The answer for the game's first controller record: the team screen's hold, this machine's
// royale slot on its team screen, the picking slot online, else the picking slot's or the
// first fighter's device.
#include "local_context.h"
#include "players/players_internal.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/pad_words.h"
#include "talvok/input/local_devices.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;

namespace local_players_detail {

void device_answer(i32 device, u32& buttons, u8& x, u8& y) {
  buttons = 0;
  x = y = 128;
  if (device < 0) {
    buttons = apply_menu_convention(0, 7);
  } else {
    // Macro buttons join before the menu convention and are converted with the rest; the
    // automation's buttons come after it and go in as they are.
    if (device_input(device, buttons, x, y)) buttons |= device_macro_buttons(device);
    buttons = apply_menu_convention(buttons, device + 1);
    local_developer_automation(buttons, x, y);
  }
  ++local_players().samples_by_port[0];
}

}  // namespace local_players_detail

using namespace local_players_detail;

namespace {

void nothing_pressed(u32& buttons, u8& x, u8& y) {
  buttons = 0;
  x = y = 128;
}

// Neither the fighter input routine nor the tick stream runs: a menu is up.
bool menus_running() { return !pad_routine_running() && local_context::replay_tick() < 0; }

}  // namespace

void device_for_record(i32 device, u32& buttons, u8& x, u8& y) {
  if (device_input(device, buttons, x, y)) buttons |= device_macro_buttons(device);
}

// False leaves the outputs untouched. The first case that applies answers, so the order of the
// cases matters: a team screen hold overrides each device.
bool local_pad_override(u32 address, u32& buttons, u8& x, u8& y) {
  const LocalPlayers& lp = local_players();
  if (!lp.active || !in_peek_buffer(address)) return false;
  if (lp.team_hold >= 1) {
    nothing_pressed(buttons, x, y);
    // The hold counts down from 4, one per frame: released at 4, Circle at 3 and 2, released again
    // at 1, which makes one clean press.
    if (lp.team_hold == 2 || lp.team_hold == 3) buttons = kPspCircle;
    return true;
  }
  const i32 s = royale_slot(lp);
  if (s >= 1 && lp.pick_slot == 0 && team_screen_seen(lp) && menus_running()) {
    device_answer(lp.devices[static_cast<std::size_t>(s)], buttons, x, y);
    // Start is withheld until this slot's own pass is finished, so the player cannot leave the
    // team screen before it.
    if (!(lp.team_passed[static_cast<std::size_t>(s)] && lp.team_state == 0)) buttons &= ~kPspStart;
    return true;
  }
  if (lp.online && lp.pick_slot >= 0 && menus_running()) {
    const i32 device = lp.devices[static_cast<std::size_t>(lp.pick_slot)];
    if (device != -1) {
      device_answer(device, buttons, x, y);
    } else {
      nothing_pressed(buttons, x, y);
      const kelprun::u64 since = local_context::frame() - lp.pick_frame;
      // A slot without a device here is picked by Circle on two frames of every six, counted from
      // the start of its pick.
      if (since % 6 == 4 || since % 6 == 5) buttons = kPspCircle;
    }
    return true;
  }
  // A slot without a device falls back to the first player's, who thus picks for the CPU fighters
  // as well.
  const bool slot_device = lp.pick_slot >= 1 && lp.devices[static_cast<std::size_t>(lp.pick_slot)] != -1;
  const i32 device = slot_device ? lp.devices[static_cast<std::size_t>(lp.pick_slot)] : lp.devices[0];
  if (device == -1 && !lp.online) return false;
  // Only live ticks take input from a device online; otherwise the record reads as nothing
  // pressed.
  if (lp.online && (local_context::replay_tick() < 0 || local_context::rollback_resimulating())) {
    nothing_pressed(buttons, x, y);
    return true;
  }
  device_answer(device, buttons, x, y);
  return true;
}

}  // namespace talvok
