#pragma once
#include <array>
#include <iosfwd>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/game_state/pad_words.h"

namespace kelprun {
class Runtime;
}

// Up to four people on one machine: which host device plays each fighter, the answer to the
// game's first controller record, the game's pads 2-4 made present and fed, CPU or human per
// fighter at creation, the select screens routed to the picking slot, and the title menu's
// mailbox. Devices: -1 none (the game's CPU, or a peer online), 0-3 pads 1-4, 4 the keyboard.
namespace talvok {

inline constexpr kelprun::u64 kNeverFrame = ~kelprun::u64{0};

struct LocalPlayers {
  bool assignment_wanted = false;
  bool lobby_wanted = false;
  kelprun::i32 answer = 0;  // 0 none, 1 go on, 2 backed out
  bool menu_choice_handled = false;
  kelprun::u64 chosen_count = 0;
  bool active = false;
  bool online = false;
  kelprun::u32 local_mask = 0;
  kelprun::u32 remote_mask = 0;
  std::array<kelprun::i32, 4> devices{-1, -1, -1, -1};
  std::array<kelprun::i32, 4> cpu_flags{-1, -1, -1, -1};
  kelprun::u32 last_mode = 0;
  bool in_versus = false;
  std::array<bool, 3> records_taken{};
  std::array<PadRecordBytes, 3> saved_records{};
  kelprun::i32 pick_slot = -1;
  kelprun::u64 pick_frame = 0;
  bool stage_pattern = false;
  bool team_pattern = false;
  kelprun::u64 stage_script_frame = kNeverFrame;
  kelprun::u64 team_script_frame = kNeverFrame;
  bool in_stage_region = false;
  std::array<bool, 4> team_passed{};
  kelprun::i32 team_state = 0;  // 0 idle, 1 passing, 2 passed
  kelprun::i32 team_pass_slot = -1;
  kelprun::u64 team_pass_frame = 0;
  kelprun::i32 team_hold = 0;
  bool royale_next = false;
  kelprun::u64 fighters_given = 0;
  std::array<kelprun::u64, 4> samples_by_port{};  // the first record, then records 2-4
};

// The one record; a plain variable, so that the before-call entry's test of `active` costs a
// load and a branch where the fan-out inlines it.
namespace local_players_state {
inline LocalPlayers players;
}
inline LocalPlayers& local_players() { return local_players_state::players; }
// Clears the record and reads the developer switches (TALVOK_DEV_ROYALE_AUTOPICK,
// TALVOK_DEV_MASH) once.
void reset_local_players();

// "pad 1" .. "pad 4", "keyboard", "CPU" for -1, "?" for anything else.
const char* local_device_name(kelprun::i32 device);

// The answer for a controller sample at `address` of the first record; false: the host's own
// input is used.
bool local_pad_override(kelprun::u32 address, kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);
// The before-call fan-out's entry (the script machine, the pad copy, fighter creation); only
// while players are given.
void local_players_watch_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);
inline void local_multiplayer_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc) {
  if (local_players().active) local_players_watch_call(runtime, ctx, pc);
}
// The frame end's work: the mailbox, the mode, the pad records, the picking slot, team passes.
void local_multiplayer_frame(kelprun::Runtime& runtime);

// A device's input for a record of fighters 2-4 (its macro buttons, no menu convention);
// nothing pressed without input.
void device_for_record(kelprun::i32 device, kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);
// Takes (or puts back) the game's pad records 2 to count + 1.
void take_pad_records(kelprun::GuestMemory& memory, bool take, kelprun::i32 count);
// The developer automation of the online select screens and battles.
void local_developer_automation(kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);

// The assignment screen's result, and the online match's hand-over.
void set_players_from_screen(const std::array<kelprun::i32, 4>& devices);
void set_local_players(kelprun::u32 local_mask, kelprun::u32 remote_mask, kelprun::i32 device);
void clear_local_players();
void leave_local_assignment();
// The two halves of the screen's results without their log lines, for a screen that writes
// the lines itself.
void take_players_from_screen(const std::array<kelprun::i32, 4>& devices);
void back_out_of_assignment();

bool local_assignment_wanted();
bool online_lobby_wanted();
void set_royale_next(bool on);
// The CPU flag written for a fighter (0-3) of a local assignment; false when none was.
bool local_fighter_cpu(kelprun::i32 fighter, bool& cpu);

void print_local_multiplayer_statistics(std::ostream& out);

}  // namespace talvok
