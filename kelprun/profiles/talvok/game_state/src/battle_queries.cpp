/*
 * Answers pause, match and round questions from guest memory, the live switches and the shared
 * rounds tracker. The final-round question prefers the target held in the tracker, then one worked
 * out from the switches and game mode. With no target it falls back to the round counts in the
 * fighters' own objects.
 */
#include "talvok/game_state/battle_queries.h"

#include "kelprun/guest_memory.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kMatchDecided = 0x8;
constexpr u32 kArcadeMode = 4;
constexpr u32 kVersusMode = 6;
constexpr u32 kRoundsWon = 11312;
constexpr u32 kMostRounds = 8;
constexpr u32 kUserMemory = 0x08800000;
constexpr u32 kLastRoundsReader = 0x09FFD3BF;  // the word at +11312 still lies below 0x0A000000

bool word_is_set(const kelprun::GuestMemory& memory, u32 address, u32 bits) {
  return memory.in_range(address, 4) && (memory.load32(address) & bits) != 0;
}

// The fighter of the slot has won a round of its own; the in-use word is not asked.
bool slot_fighter_won_a_round(const kelprun::GuestMemory& memory, u32 slot) {
  // A slot entry is 8 bytes and its second word is the object's address.
  const u32 entry = TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4;
  if (!memory.in_range(entry, 4)) return false;
  const u32 fighter = memory.load32(entry);
  if (fighter < kUserMemory || fighter > kLastRoundsReader) return false;
  const u32 won = memory.load32(fighter + kRoundsWon);
  return won >= 1 && won <= kMostRounds;
}

}  // namespace

bool game_paused(const kelprun::GuestMemory& memory) { return word_is_set(memory, TALVOK_GUEST_PAUSE_WORD, ~0u); }

bool match_decided(const kelprun::GuestMemory& memory) {
  return word_is_set(memory, TALVOK_GUEST_MATCH_FLAGS, kMatchDecided);
}

int rounds_to_win_for_mode(const kelprun::GuestMemory& memory, int rounds_to_win_setting) {
  // An override of 0 also wins over the mode. It then means no known target, which
  // final_round_reached handles on its own path.
  if (live_switches().rounds_override >= 0) return live_switches().rounds_override;
  const u32 mode = game_mode_word(memory);
  return mode == kArcadeMode || mode == kVersusMode ? rounds_to_win_setting : 0;
}

bool final_round_reached(const kelprun::GuestMemory& memory, int rounds_to_win_setting) {
  if (!battle_in_progress(memory)) return false;
  const RoundsTracker& rounds = rounds_tracker();
  const int to_win =
      rounds.match_rounds_to_win >= 1 ? rounds.match_rounds_to_win : rounds_to_win_for_mode(memory, rounds_to_win_setting);
  if (to_win <= 0) return slot_fighter_won_a_round(memory, 0) || slot_fighter_won_a_round(memory, 1);
  // One win short of the target is enough: with a target of 2 a side needs one win, and with a
  // target of 1 this holds from the start of the battle.
  return rounds.rounds_won[0] >= to_win - 1 || rounds.rounds_won[1] >= to_win - 1;
}

}  // namespace talvok
