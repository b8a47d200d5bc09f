/*
 * Does the smart AI's bookkeeping once per frame. While slots 0 and 1 are both in use, it adds up
 * each side's damage and guarding frames, starting from zero on a battle's first frame. The
 * partner-switch watch follows, then the battle-over step if the battle has gone, and the ghost
 * step last.
 */
#include "brain/smart_ai_state.h"
#include "ghosts/ghost_player.h"
#include "kelprun/runtime.h"
#include "report/ai_report.h"
#include "routes/fighter_fields.h"
#include "routes/opponents.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/smart_ai/smart_ai.h"

namespace talvok {

using kelprun::u32;

namespace {

// The sides' damage and guarding frames of the battle.
void count_match_frame(SmartAiState& s, const kelprun::GuestMemory& memory) {
  if (!s.battle_on) {
    s.battle_on = true;
    MatchStats& m = s.match;
    m.tag_presses = {};
    m.switches_seen = {};
    m.tag_fighter = {};
    m.damage_taken = {};
    m.guarding_frames = {};
    s.last_damage = {};
    s.last_fighter = {};
  }
  for (u32 k = 0; k < 4; ++k) {
    const u32 fighter = ai_slot_fighter(memory, k);
    if (fighter == 0 || !ai_fighter_readable(memory, fighter) || !fighter_in_play(memory, fighter)) continue;
    const u32 damage = fighter_word(memory, fighter, fighter_field::kDamage);
    // Damage counts as growth since the last reading of the same object: 300 to 450 adds 150.
    // After a switch, a fall or a jump of 20000 or more, the new reading just becomes the base.
    // Slots 0 and 2 add to side 0.
    if (fighter == s.last_fighter[k] && damage > s.last_damage[k] && damage - s.last_damage[k] < 20000) {
      s.match.damage_taken[k & 1] += damage - s.last_damage[k];
    }
    s.last_damage[k] = damage;
    s.last_fighter[k] = fighter;
    if ((fighter_word(memory, fighter, fighter_field::kActionFlags) & kGuardFlag) != 0)
      ++s.match.guarding_frames[k & 1];
  }
}

}  // namespace

void smart_ai_frame(kelprun::Runtime& runtime) {
  SmartAiState& s = smart_ai_state();
  if (!s.configured) return;
  const kelprun::GuestMemory& memory = runtime.memory;
  const kelprun::u64 frame = gpu_frame_number();
  const bool table = ai_slot_table_readable(memory);
  const bool battle = table && ai_slot_in_use(memory, 0) && ai_slot_in_use(memory, 1);
  if (battle) count_match_frame(s, memory);
  watch_partner_switches(s, memory, frame);
  // An unreadable table does not tell whether the battle ended, so it is not taken as an end.
  if ((s.battle_on || !s.brains.empty()) && table && !battle) smart_ai_battle_over(s);
  ghost_frame_step(s, memory, frame);
}

}  // namespace talvok
