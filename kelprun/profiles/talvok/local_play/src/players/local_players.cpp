/*
 * Changes and reads the shared state that says which device plays each of the four slots and
 * whether play is local or online. A choice on the assignment screen and an online start both set
 * the devices and then go through hand_over, which makes the players active and answers 1; backing
 * out answers 2. The developer switches are read from the environment at a reset only and hold
 * until the next one.
 */
#include <ostream>
#include <string>

#include "kelprun/env.h"
#include "local_context.h"
#include "players/players_internal.h"
#include "talvok/local_play/local_players.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;
using local_context::log_line;

namespace local_players_detail {

LocalSwitches& switches() {
  static LocalSwitches s;
  return s;
}

i32 royale_slot(const LocalPlayers& lp) {
  // A value and itself minus one share no bits only when one bit is set: 0100 & 0011 is 0, but
  // 0110 & 0101 is 0100. A machine with several local slots, or none, has no single royale slot.
  if (!lp.online || !online_royale_active() || lp.local_mask == 0 || (lp.local_mask & (lp.local_mask - 1)) != 0) {
    return -1;
  }
  // A lone bit above the fourth slot matches nothing and ends in -1.
  for (i32 s = 0; s < 4; ++s) {
    if (lp.local_mask == (1u << s)) return s;
  }
  return -1;
}

bool team_screen_seen(const LocalPlayers& lp) {
  // Two frames of slack, as the script's position is noted only when it fetches.
  return lp.team_pattern && local_context::within(lp.team_script_frame, 2);
}

void print_players_line(const LocalPlayers& lp) {
  std::string line = "[local] players:";
  for (std::size_t p = 0; p < 4; ++p) {
    line += " " + std::to_string(p + 1) + " " + local_device_name(lp.devices[p]) + (p < 3 ? "," : "");
  }
  log_line(line);
}

}  // namespace local_players_detail

using namespace local_players_detail;

void reset_local_players() {
  // Assigned in place, so references from local_players() stay valid. Counters, saved pad records
  // and royale_next start over too.
  local_players() = LocalPlayers{};
  switches() = LocalSwitches{kelprun::env_begins_with("TALVOK_DEV_ROYALE_AUTOPICK", '1'),
                              kelprun::env_unsigned("TALVOK_DEV_MASH")};
}

const char* local_device_name(i32 device) {
  constexpr const char* kNames[] = {"pad 1", "pad 2", "pad 3", "pad 4", "keyboard"};
  // -1 is a slot without a device, which offline is a CPU fighter.
  if (device == -1) return "CPU";
  if (device >= 0 && device <= 4) return kNames[device];
  return "?";
}

namespace {

// What both hand-overs share: the players given, the answer to go on, the screens' state left.
void hand_over(LocalPlayers& lp) {
  lp.active = true;
  lp.answer = 1;
  lp.assignment_wanted = false;
  lp.lobby_wanted = false;
  // Marks left from an earlier game would make team_passes skip those slots.
  lp.team_passed = {};
  lp.team_state = 0;
  lp.in_stage_region = false;
  lp.in_versus = false;
}

}  // namespace

void take_players_from_screen(const std::array<i32, 4>& devices) {
  LocalPlayers& lp = local_players();
  lp.devices = devices;
  hand_over(lp);
}

void set_players_from_screen(const std::array<i32, 4>& devices) {
  take_players_from_screen(devices);
  print_players_line(local_players());
}

void set_local_players(u32 local_mask, u32 remote_mask, i32 device) {
  LocalPlayers& lp = local_players();
  lp.local_mask = local_mask;
  lp.remote_mask = remote_mask;
  // The one device serves each local slot: mask 0100 with device 4 gives {-1, -1, 4, -1}. Remote
  // slots are -1 as well, and only remote_mask tells them from CPU slots.
  for (u32 n = 0; n < 4; ++n) lp.devices[n] = (local_mask >> n) & 1 ? device : -1;
  lp.online = true;
  hand_over(lp);
  print_players_line(lp);
}

void clear_local_players() {
  LocalPlayers& lp = local_players();
  // Records still held are not put back here: their saved bytes stay, and the next
  // local_multiplayer_frame returns them because active is false.
  lp.active = false;
  lp.online = false;
  lp.local_mask = 0;
  lp.remote_mask = 0;
  lp.in_versus = false;
  lp.in_stage_region = false;
  lp.pick_slot = -1;
  lp.devices = {-1, -1, -1, -1};
}

void back_out_of_assignment() {
  LocalPlayers& lp = local_players();
  lp.assignment_wanted = false;
  lp.lobby_wanted = false;
  lp.active = false;
  // The answer for going back, against the 1 that hand_over gives.
  lp.answer = 2;
}

void leave_local_assignment() {
  back_out_of_assignment();
  log_line("[local] backed out of the assignment screen");
}

bool local_assignment_wanted() { return local_players().assignment_wanted; }
bool online_lobby_wanted() { return local_players().lobby_wanted; }

void set_royale_next(bool on) {
  local_players().royale_next = on;
  if (on) log_line("[local] the next online handoff is Battle Royale's");
}

bool local_fighter_cpu(i32 fighter, bool& cpu) {
  const LocalPlayers& lp = local_players();
  // Answers for active offline play only; cpu is written only when the result is true.
  if (fighter < 0 || fighter > 3 || !lp.active || lp.online) return false;
  const i32 flag = lp.cpu_flags[static_cast<std::size_t>(fighter)];
  // -1 means that no flag is known for this fighter; fighter_created stores 0 or 1.
  if (flag == -1) return false;
  cpu = flag == 1;
  return true;
}

void print_local_multiplayer_statistics(std::ostream& out) {
  const LocalPlayers& lp = local_players();
  // Port 0 is counted in device_answer, ports 1 to 3 in feed_pad_buffers.
  out << "Local multiplayer: chosen " << lp.chosen_count << " times, " << lp.fighters_given
      << " fighters given their player" << (lp.active ? ", players still given" : "") << "; samples by port "
      << lp.samples_by_port[0] << " " << lp.samples_by_port[1] << " " << lp.samples_by_port[2] << " "
      << lp.samples_by_port[3] << "\n";
}

}  // namespace talvok
