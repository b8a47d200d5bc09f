#pragma once
#include <algorithm>
#include <array>

#include "kelprun/types.h"

namespace talvok {

// One tier's numbers. Percents are for an ai_chance roll unless the name says a count.
struct AiTierRow {
  int reaction_ticks;  // how old (x S) the opponent sample is that the brain reacts to
  int defend_percent;
  int sidestep_percent;  // a third of it for the rush sidestep
  int punish_percent;
  int anti_air_percent;
  int confirm_percent;
  int string_length;  // steps of a string
  int special_ender_percent;
  int spirit_art_percent;
  int string_percent;
  int frame_trap_percent;
  int respect_percent;
  int ruzi_burst_percent;  // rolled every hit-stun tick
  int burst_hit_ticks;     // hit-stun ticks (x S) before a Ruzi Burst
  int burst_cancel_percent;
  int power_up_mode;  // 0 never, 1 with a full gauge, 2 at a good moment
  int tag_percent;
  int charge_percent;
  int drop_percent;
  int reads_reach;    // 1: learns the opponent's reach and spaces around it
  int ghost_percent;  // the ghost roll uses ghost_percent / 8 + 1
};

struct AiTier {
  const char* name;
  kelprun::i32 cpu_level;  // written into the game; -1 nothing
  AiTierRow row;           // tier 0 drives nothing and has no numbers
};

inline constexpr std::array<AiTier, 7> kAiTiers{{
    {"GAME'S OWN", -1, {}},
    {"EASY", 60, {14, 15, 0, 10, 10, 20, 2, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 10, 35, 0, 0}},
    {"NORMAL", 120, {10, 35, 6, 30, 30, 45, 3, 25, 0, 16, 10, 20, 15, 12, 0, 0, 25, 20, 18, 0, 0}},
    {"HARD", 255, {7, 55, 15, 55, 50, 65, 4, 50, 30, 22, 30, 40, 35, 9, 0, 1, 45, 30, 9, 0, 0}},
    {"VERY HARD", 255, {5, 72, 30, 75, 70, 82, 5, 70, 55, 28, 55, 60, 55, 7, 25, 1, 60, 35, 4, 0, 0}},
    {"TOURNAMENT", 255, {3, 86, 40, 88, 82, 93, 5, 85, 75, 32, 75, 75, 70, 5, 40, 2, 75, 40, 2, 1, 25}},
    {"VELDRANOX", 255, {1, 96, 50, 98, 92, 99, 5, 95, 90, 38, 90, 88, 85, 4, 55, 2, 90, 60, 0, 1, 35}},
}};

constexpr const AiTier& ai_tier_entry(kelprun::i32 tier) { return kAiTiers[std::clamp(tier, 0, 6)]; }
// The numbers a driving tier uses: the tier clamped to 1..6.
constexpr const AiTierRow& ai_tier_row(kelprun::i32 tier) { return kAiTiers[std::clamp(tier, 1, 6)].row; }

}  // namespace talvok
