// Before the game's calls while players are given: the script machine's position tells the
// stage select and the team screen, the pad copy feeds fighters 2-4, and fighter creation
// decides CPU or human.
#include <string>

#include "kelprun/runtime.h"
#include "local_context.h"
#include "players/players_internal.h"
#include "talvok/game_state/fighter_setup.h"
#include "talvok/game_state/pad_words.h"
#include "talvok/game_state/versus_screens.h"
#include "talvok_guest_addresses.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;
using namespace local_players_detail;

namespace {

void script_position(LocalPlayers& lp, u32 position) {
  // A position counts only while picking_slot has found the matching script loaded.
  if (lp.stage_pattern) {
    if (in_stage_select_script(position)) lp.stage_script_frame = local_context::frame();
    if (in_stage_script_region(position)) {
      // Stays set between the region's positions until a script from before the stage select runs,
      // whereas the frame stamp goes stale after two frames.
      lp.in_stage_region = true;
    } else if (in_scripts_before_stage(position)) {
      lp.in_stage_region = false;
    }
  }
  if (lp.team_pattern && in_team_screen_script(position)) lp.team_script_frame = local_context::frame();
}

// The buffers of fighters 2-4, written after the game's copy of the first one's.
void feed_pad_buffers(kelprun::GuestMemory& memory, LocalPlayers& lp) {
  // Online, the buffers are fed for live ticks only; in menus and while ticks are resimulated they
  // keep what the game has.
  if (lp.online && (local_context::replay_tick() < 0 || local_context::rollback_resimulating())) return;
  for (u32 pad = 1; pad <= 3; ++pad) {
    const i32 device = lp.devices[pad];
    // A pad is fed when its record is held by take_pad_records or, online, when it has a device
    // here. Pads count from 1 here, the record array from 0.
    if (!lp.records_taken[pad - 1] && !(lp.online && device != -1)) continue;
    ++lp.samples_by_port[pad];
    u32 buttons = 0;
    // 128 is the stick's centre.
    u8 x = 128, y = 128;
    device_for_record(device, buttons, x, y);
    if (lp.online) local_developer_automation(buttons, x, y);
    write_pad_buffer(memory, pad, buttons, x, y);
  }
}

const char* control_name(i32 flag) { return flag == 1 ? "CPU" : "human"; }

void fighter_created(kelprun::GuestMemory& memory, LocalPlayers& lp, u32 fighter, u32 record) {
  const auto old = setup_cpu_flag(memory, record);
  // A record whose flag is neither 0 nor 1 is not written to, nor is a fighter beyond the four
  // slots.
  if (fighter > 3 || !old || (*old != 0 && *old != 1)) return;
  // In a tag pair the fighter belongs to the player of the same parity: with its bit set, fighter
  // 2 goes to player 0 and fighter 3 to player 1. Without the bit, fighter and player are the same
  // number.
  const u32 player = (tag_pair_bits(memory) >> fighter) & 1 ? fighter & 1 : fighter;
  const i32 device = lp.devices[player];
  const bool remote = lp.online && (((lp.local_mask | lp.remote_mask) >> fighter) & 1) != 0;
  // An online slot in either mask is human even with no device here, because a peer may play it.
  // Elsewhere no device means CPU.
  const i32 flag = remote ? 0 : device == -1 ? 1 : 0;
  const char* who = remote && device == -1 ? "peer" : local_device_name(device);
  set_setup_cpu_flag(memory, record, flag);
  // Kept for local_fighter_cpu, which answers from it later.
  lp.cpu_flags[fighter] = flag;
  ++lp.fighters_given;
  std::string line = "[local] fighter " + std::to_string(fighter) + ": controller " + std::to_string(player) + ", " +
                     who + " (" + control_name(flag);
  if (flag != *old) line += std::string(", was ") + control_name(*old);
  local_context::log_line(line + ")");
}

}  // namespace

void local_players_watch_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  LocalPlayers& lp = local_players();
  // pc is the function about to run, so a0 and a1 still hold its arguments; the script position is
  // taken from t0 instead.
  if (pc == TALVOK_GUEST_SEQ_FETCH2) {
    script_position(lp, ctx.words[kelprun::AllegrexContext::kT0]);
  } else if (pc == TALVOK_GUEST_SDK_MEMCPY) {
    if (is_pad_buffer_copy(ctx.a0(), ctx.a1())) feed_pad_buffers(runtime.memory, lp);
  } else if (pc == TALVOK_GUEST_CREATE_FIGHTER) {
    fighter_created(runtime.memory, lp, ctx.a0(), ctx.a1());
  }
}

}  // namespace talvok
