// The frame end's work while players are given: the mode and leaving versus, the game's pad
// records 2-4 held, the select screen's picking slot and the royale team screen's passes.
#include <optional>
#include <string>

#include "kelprun/runtime.h"
#include "local_context.h"
#include "players/players_internal.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/pad_words.h"
#include "talvok/game_state/versus_screens.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using namespace local_players_detail;

namespace {

// One frame released, two with Circle and one released, as local_pad_override reads the countdown.
constexpr i32 kTeamHoldFrames = 4;
// How long a pass may wait for its slot to come up before it is given up and can be tried again.
constexpr u64 kTeamPassFrames = 90;

std::string frame_text() { return " (frame " + std::to_string(local_context::frame()) + ")"; }

void follow_mode(LocalPlayers& lp, u32 mode) {
  if (mode != lp.last_mode && lp.active) local_context::log_line("[local] mode " + std::to_string(mode));
  lp.last_mode = mode;
  if (lp.online) return;
  if (lp.active && mode == kVersusMode) {
    // Remembers that versus was entered. Without it, players given in an earlier mode would be let
    // go before versus begins.
    lp.in_versus = true;
  } else if (lp.in_versus && mode != kVersusMode) {
    lp.in_versus = false;
    lp.active = false;
    local_context::log_line("[local] out of versus: the players are let go");
  }
}

i32 record_count(const LocalPlayers& lp) {
  if (lp.online && online_royale_active()) return 3;
  // The highest slot with a device, not the number of devices: {0, -1, 1, -1} gives 2, so record 1
  // is held as well although its slot has none.
  for (i32 n = 3; n >= 1; --n) {
    if (lp.devices[static_cast<std::size_t>(n)] != -1) return n;
  }
  return 0;
}

void hold_pad_records(kelprun::GuestMemory& memory, LocalPlayers& lp) {
  const bool royale = online_royale_active();
  const bool any_taken = lp.records_taken[0] || lp.records_taken[1] || lp.records_taken[2];
  // Online outside a royale no records are held. With some still taken the call goes on, with take
  // false, to put them back.
  if (lp.online && !royale && !any_taken) return;
  take_pad_records(memory, lp.active && !(lp.online && !royale), record_count(lp));
}

bool stage_select_seen(const LocalPlayers& lp) {
  return lp.stage_pattern && (local_context::within(lp.stage_script_frame, 2) || lp.in_stage_region);
}

// A select-screen word that names a slot: 0-3, else none.
i32 slot_word(i32 word) { return word >= 0 && word < 4 ? word : -1; }

i32 picking_slot(kelprun::GuestMemory& memory, LocalPlayers& lp, u32 record) {
  // Both flags must be refreshed before the tests below, which read them.
  lp.stage_pattern = stage_select_script_loaded(memory);
  lp.team_pattern = team_screen_script_loaded(memory);
  if (stage_select_seen(lp)) return 0;
  if (battle_royale(memory)) return team_screen_seen(lp) ? 0 : slot_word(royale_picking_slot(memory, record));
  return slot_word(select_picking_slot(memory, record));
}

void team_passes(kelprun::GuestMemory& memory, LocalPlayers& lp, u32 record, i32 slot) {
  const u64 frame = local_context::frame();
  // team_state is 0 when idle, 1 while a passed slot has yet to become the picking slot, and 2
  // once it has, until the team screen is back.
  if (lp.team_state == 1) {
    if (slot == lp.team_pass_slot) {
      lp.team_state = 2;
    } else if (frame - lp.team_pass_frame > kTeamPassFrames) {
      lp.team_state = 0;
      // The pass did not take effect, so its mark is removed and the loop below can make it again.
      if (lp.team_pass_slot >= 0) lp.team_passed[static_cast<std::size_t>(lp.team_pass_slot)] = false;
    }
  }
  const bool seen = team_screen_seen(lp);
  if (lp.team_state == 2 && seen) lp.team_state = 0;
  if (!seen) {
    // Back at the first slot, away from both screens and with no pass under way, a new selection
    // starts and each slot may pass again.
    if (!stage_select_seen(lp) && slot == 0 && lp.team_hold == 0 && lp.team_state == 0) lp.team_passed = {};
    return;
  }
  const i32 own = royale_slot(lp);
  if (own >= 1) {
    if (lp.team_hold > 0) return;
    // After its pass this machine's slot is set again on each call while the team screen is up.
    // The pass itself comes from the loop below.
    if (lp.team_state == 0 && lp.team_passed[static_cast<std::size_t>(own)]) set_select_slot(memory, record, own);
  }
  if (lp.team_hold > 0 || lp.team_state != 0) return;
  // Makes at most one pass per call: with devices on slots 1 and 3, slot 1 goes first and slot 3
  // waits until team_state is 0 again.
  for (i32 q = 1; q <= 3; ++q) {
    const std::size_t i = static_cast<std::size_t>(q);
    if (lp.devices[i] == -1 || lp.team_passed[i]) continue;
    set_select_slot(memory, record, q);
    lp.team_passed[i] = true;
    lp.team_state = 1;
    lp.team_pass_slot = q;
    lp.team_pass_frame = frame;
    lp.team_hold = kTeamHoldFrames;
    local_context::log_line("[local] team screen: slot " + std::to_string(q) + "'s pass, " +
                            local_device_name(lp.devices[i]) + frame_text());
    return;
  }
}

void note_picking_slot(LocalPlayers& lp, i32 slot) {
  // pick_frame must move only when the slot changes, since the Circle pulses and the autopick
  // window are timed from it.
  if (slot == lp.pick_slot) return;
  if (slot >= 0) {
    // Slot 0 stands for the first player's pick, the stage select and the team screen alike; the
    // log tells the stage apart.
    const bool stage = slot == 0 && lp.stage_pattern && local_context::within(lp.stage_script_frame, 2);
    local_context::log_line(std::string("[local] select screen") + (stage ? " (stage)" : "") + ": slot " +
                            std::to_string(slot) + "'s pick, " +
                            local_device_name(lp.devices[static_cast<std::size_t>(slot)]) + frame_text());
  }
  lp.pick_slot = slot;
  lp.pick_frame = local_context::frame();
}

}  // namespace

void take_pad_records(kelprun::GuestMemory& memory, bool take, i32 count) {
  LocalPlayers& lp = local_players();
  for (i32 k = 1; k <= 3; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const u32 pad = static_cast<u32>(k);
    if (take && k <= count) {
      // Saved once, before the record is altered; saving again on a later frame would keep the
      // altered bytes in place of the game's.
      if (!lp.records_taken[i]) {
        const auto bytes = pad_record(memory, pad);
        // A record that cannot be read is passed over and tried again on the next call.
        if (!bytes) continue;
        lp.saved_records[i] = *bytes;
        lp.records_taken[i] = true;
      }
      make_pad_record_present(memory, pad);
    } else if (lp.records_taken[i]) {
      put_pad_record(memory, pad, lp.saved_records[i]);
      lp.records_taken[i] = false;
      const bool there = pad_record_presence(lp.saved_records[i]) != -1;
      local_context::log_line("[local] controller record " + std::to_string(k) + " put back (" +
                              (there ? "there" : "not there") + ")");
    }
  }
}

void local_multiplayer_frame(kelprun::Runtime& runtime) {
  kelprun::GuestMemory& memory = runtime.memory;
  LocalPlayers& lp = local_players();
  title_mailbox_frame(memory);
  const u32 mode = battle_mode(memory);
  // The mode comes first because it can end local play; the records are then put back in the same
  // frame.
  follow_mode(lp, mode);
  hold_pad_records(memory, lp);
  std::optional<u32> record;
  if (lp.active && mode == kVersusMode && !pad_routine_running()) {
    record = screen_work_record(memory, kSelectScreenTask, kSelectRecordBytes);
  }
  const i32 slot = record ? picking_slot(memory, lp, *record) : -1;
  // Counted down before team_passes, so that a hold set there begins at its full length.
  if (lp.team_hold > 0) --lp.team_hold;
  if (lp.active && record && battle_royale(memory)) team_passes(memory, lp, *record, slot);
  note_picking_slot(lp, slot);
}

}  // namespace talvok
