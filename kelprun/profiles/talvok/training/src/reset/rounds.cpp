#include "talvok/training/rounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

constexpr u32 kRoundsWon = 11312;
constexpr i32 kMostRounds = 8;
constexpr u32 kUserMemory = 0x08800000;
constexpr u32 kLastRoundsReader = 0x09FFD3BF;
constexpr u32 kSideRecord = 64;
// The battle state's two round-win words of side 0 (side 1's lie one side record further).
constexpr u32 kSideRoundWords[] = {TALVOK_GUEST_BATTLE_STATE + 184, TALVOK_GUEST_BATTLE_STATE + 192};

bool ask(const std::function<bool()>& hook) { return hook && hook(); }

// The slot's fighter when in use with its rounds word in user RAM; 0 otherwise.
u32 rounds_fighter(const kelprun::GuestMemory& memory, u32 slot) {
  const ObjectSlot entry = object_slot(memory, slot);
  return entry.in_use && entry.object >= kUserMemory && entry.object <= kLastRoundsReader ? entry.object : 0;
}

void lower_to(kelprun::GuestMemory& memory, u32 address, i32 count) {
  if (memory.in_range(address, 4) && static_cast<i32>(memory.load32(address)) > count) {
    memory.store32(address, static_cast<u32>(count));
  }
}

// Rewrites the side's counters, in its fighters and in the battle state, down to the count.
void hold_game_count(kelprun::GuestMemory& memory, u32 side, i32 count) {
  for (const u32 slot : {side, side + 2}) {
    if (const u32 fighter = rounds_fighter(memory, slot); fighter != 0) lower_to(memory, fighter + kRoundsWon, count);
  }
  for (const u32 word : kSideRoundWords) lower_to(memory, word + kSideRecord * side, count);
}

// The match's target, latched at the first round won; 0 leaves the game's counters alone.
i32 latched_target(const kelprun::GuestMemory& memory, RoundsTracker& rounds) {
  if (rounds.match_rounds_to_win == 0) rounds.match_rounds_to_win = rounds_to_win_for_mode(memory, rounds.rounds_to_win);
  return rounds.match_rounds_to_win;
}

// The fighter's rounds-won word through a host pointer (this runs after every guest call).
i32 rounds_won_of(const kelprun::GuestMemory& memory, u32 fighter) {
  const kelprun::u8* word = memory.host_pointer(fighter + kRoundsWon, 4);
  i32 value = 0;
  if (word != nullptr) std::memcpy(&value, word, sizeof value);
  return value;
}

void count_side(kelprun::GuestMemory& memory, RoundsTracker& rounds, u32 side) {
  const u32 fighter = rounds_fighter(memory, side);
  if (fighter == 0) return;
  const i32 c = rounds_won_of(memory, fighter);
  i32& last = rounds.game_round_counts[side];
  i32& host = rounds.rounds_won[side];
  if (fighter != rounds.fighter_records[side] || c < last || c > kMostRounds) {
    // A new fighter (a new match), or a counter that went back: start over from the game's.
    if (fighter != rounds.fighter_records[side] || c != last) {
      rounds.fighter_records[side] = fighter;
      last = c;
      host = std::min(c, kMostRounds);
      rounds.match_rounds_to_win = 0;
    }
    return;
  }
  if (c == last) return;
  if (rounds.match_rounds_to_win == 0 && (rounds.rounds_won[0] != 0 || rounds.rounds_won[1] != 0)) {
    last = c;  // a match already under way is not taken over
    return;
  }
  const i32 to_win = latched_target(memory, rounds);
  if (to_win == 0) {
    last = c;
    return;
  }
  host += c - last;
  const i32 game = host >= to_win ? 2 : host < 2 ? host : 1;
  if (c != game) hold_game_count(memory, side, game);
  last = game;
  if (!ask(host_feature_hooks().rollback_resimulating)) {
    std::printf("[rounds] side %u won a round: %d of %d (the game's count %d, frame %llu)\n", side, host, to_win, game,
                static_cast<unsigned long long>(gpu_frame_number()));
  }
}

// Mostly nothing has changed since the last call: the same fighters with the same counts. Read
// straight from the RAM block, as this runs after every guest call.
bool nothing_changed(const kelprun::GuestMemory& memory, const RoundsTracker& rounds) {
  const kelprun::u8* ram = memory.ram_base();
  const u32 size = memory.ram_size();
  const auto word = [ram, size](u32 address, u32& value) {
    const u32 offset = address - kelprun::GuestMemory::kRamStart;
    if (address < kelprun::GuestMemory::kRamStart || offset > size - 4) return false;
    std::memcpy(&value, ram + offset, sizeof value);
    return true;
  };
  for (u32 side = 0; side < 2; ++side) {
    u32 in_use = 0, fighter = 0, won = 0;
    const u32 entry = TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * side;
    if (!word(entry, in_use) || !word(entry + 4, fighter) || in_use != 1 || fighter != rounds.fighter_records[side] ||
        fighter < kUserMemory || fighter > kLastRoundsReader || !word(fighter + kRoundsWon, won) ||
        static_cast<i32>(won) != rounds.game_round_counts[side]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void rounds_after_call(kelprun::GuestMemory& memory) {
  RoundsTracker& rounds = rounds_tracker();
  if (rounds.rounds_to_win == 0 && live_switches().rounds_override <= 0 && rounds.match_rounds_to_win == 0) return;
  if (nothing_changed(memory, rounds)) return;
  for (const u32 side : {0u, 1u}) count_side(memory, rounds, side);
}

}  // namespace talvok
