/*
 * Decides whether menus use cross to confirm, swaps circle and cross to match, and turns held
 * macros into battle buttons. Both button paths depend on the hooks and on whether the fighter
 * routine ran lately. Both also keep latches per port or device, so a button held across a change
 * of mode does not act in the new one.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "input_internal.h"
#include "kelprun/guest_memory.h"
#include "talvok/input/psp_buttons.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using input_detail::ask;
using input_detail::latches;

namespace {

constexpr u32 kMatchDecided = 0x8;
constexpr u32 kCircleCross = kPspCircle | kPspCross;

bool match_decided() {
  const kelprun::GuestMemory* memory = latches().memory;
  return memory != nullptr && memory->in_range(TALVOK_GUEST_MATCH_FLAGS, 4) &&
         (memory->load32(TALVOK_GUEST_MATCH_FLAGS) & kMatchDecided) != 0;
}

}  // namespace

// The order of the tests matters: replay, viewer and resimulation win over everything, so a paused
// replay still gets the game's own buttons. In a battle only a pause, a recent menu or the decided
// bit gives Western; outside one, a running fighter routine or a recording prevents it.
bool menu_buttons_western() {
  const InputHooks& h = input_hooks();
  if (ask(h.replay_stream_active) || ask(h.viewer_battle_active)) return false;
  if (ask(h.online_versus_active) && ask(h.rollback_resimulating)) return false;
  if (ask(h.battle_in_progress)) return ask(h.game_paused) || ask(h.game_menu_recent) || match_decided();
  return !ask(h.battle_recording_active) && !pad_routine_running();
}

u32 apply_menu_convention(u32 buttons, i32 port) {
  input_detail::InputLatches& l = latches();
  const i32 western = menu_buttons_western() ? 1 : 0;
  if (western != l.logged_convention) {
    std::printf("[input] menu buttons %s (frame %llu)\n",
                western ? "Western (cross confirms)" : "the game's own (battle, replay or online)",
                static_cast<unsigned long long>(input_detail::gpu_frame()));
    std::fflush(stdout);
    l.logged_convention = western;
  }
  const std::size_t p = static_cast<std::size_t>(std::clamp(port, 0, 7));
  // A circle or cross down while the convention flips is dropped until it is released.
  if (l.port_convention[p] != western) {
    // A port at -1 has seen no input yet, so its first call sets the convention without dropping
    // anything.
    if (l.port_convention[p] != -1) l.port_held[p] = buttons & kCircleCross;
    l.port_convention[p] = western;
  }
  // The mask can only shrink here, so a released button works again at its next press. This runs
  // before the swap because the mask holds unswapped buttons.
  l.port_held[p] &= buttons;
  buttons &= ~l.port_held[p];
  // The XOR turns circle alone into cross and the reverse. With both down it would clear both, so
  // that case passes unchanged.
  if (western && (buttons & kCircleCross) != 0 && (buttons & kCircleCross) != kCircleCross) {
    buttons ^= kCircleCross;
  }
  return buttons;
}

u32 device_macro_buttons(i32 device) {
  const InputHooks& h = input_hooks();
  input_detail::InputLatches& l = latches();
  // Device -1 uses latch 0 and device 4 uses latch 5; numbers beyond share the end latches.
  const std::size_t index = static_cast<std::size_t>(std::clamp(device + 1, 0, 5));
  const u32 m = h.macro_buttons ? h.macro_buttons(device) : 0;
  const bool live = pad_routine_running() && ask(h.battle_in_progress) && !ask(h.game_paused) &&
                    !ask(h.game_menu_recent) && !ask(h.replay_stream_active) &&
                    !ask(h.viewer_battle_active);
  u32 result = 0;
  if (!live) {
    l.macro_held[index] = m;  // what is held as the battle turns live gives nothing
  } else {
    // Only bits held since before the battle went live stay blocked, each until its release. A
    // macro pressed later gives its buttons for as long as it is held.
    const u32 held = l.macro_held[index];
    l.macro_held[index] = m & held;
    result = m & ~held;
  }
  if (l.macro_trace && static_cast<kelprun::i64>(result) != l.macro_logged[index]) {
    std::printf("[macro] device %d gives %04X (frame %llu)\n", device, result,
                static_cast<unsigned long long>(input_detail::gpu_frame()));
    std::fflush(stdout);
    l.macro_logged[index] = result;
  }
  return result;
}

}  // namespace talvok
