// The 34 goal tests: actions, attacks, flag words, stance and status, chains and sequences,
// combo counters, gauge and life, events and hits on every opponent.
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/goal_events.h"
#include "battle/goal_list.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kFinishChecked = 0x40, kEventUnsuspends = 0x200, kSuspended = 0x2;  // condition flags
constexpr uint32_t kChain = 0x4;                                                       // state flags
constexpr uint32_t kHit540 = 0x80, kWindow532 = 0x1000000, kLaunched540 = 0x100000;
constexpr uint32_t kChainBroken532 = 0x2100000, kChainHeld540 = 0x200, kJuggle540 = 0x700000;
constexpr uint32_t kChainLink540 = 0x40000, kUnbroken540 = 0x400000, kStruck540 = 0x400;
constexpr int32_t kHistory = 24;

using F = FighterObject;

F* fighter_at(uint32_t address) { return reinterpret_cast<F*>(static_cast<uintptr_t>(address)); }
F* opponent(const F* f) { return f != nullptr ? fighter_at(f->target) : nullptr; }
F* partner(const F* f) { return f != nullptr ? fighter_at(f->partner) : nullptr; }
uint32_t w532(const F* f) { return f->status[kFighterStatus532]; }
uint32_t w540(const F* f) { return f->status[kFighterStatus540]; }
GoalState& goals() { return GameBattle.goals; }

int32_t latched(const GoalCondition* c) { return (c->flags & 0x1) != 0 ? 1 : 0; }

bool listed(const GoalCondition* c, int32_t value) {
  for (const int32_t p : c->int_params) {
    if (p != 0 && p == value) return true;
  }
  return false;
}

void clear_history(F* f) { memset(f->command_history, 0xFF, sizeof f->command_history); }

bool in_window(const GoalCondition* c, const F* f) {
  return (w540(f) & kHit540) != 0 || (w532(f) & kWindow532) != 0 || (c->flags & kFinishChecked) != 0;
}

// Tests of one fighter g that mark g when met; a missing g answers 0.
int32_t action_of(GoalCondition* c, F* g) {
  if (g == nullptr) return 0;
  if (listed(c, g->action) && ((c->flags & kFinishChecked) != 0 || g->motion_frame == 0)) GoalMark(c, g);
  return latched(c);
}

int32_t attack_of(GoalCondition* c, F* g) {
  if (g == nullptr) return 0;
  if (in_window(c, g) && listed(c, g->landed_attack)) GoalMark(c, g);
  return latched(c);
}

int32_t flags_of(GoalCondition* c, F* g, int32_t k, uint32_t mask) {
  if (g == nullptr) return 0;
  if (GoalTestFlagWord(g, k, mask) != 0) GoalMark(c, g);
  return latched(c);
}

int32_t flag_params(GoalCondition* c, F* g) { return flags_of(c, g, c->int_params[0], static_cast<uint32_t>(c->int_params[1])); }

// P0 = 1: the value below the bound marks f; P0 = 0: at least the bound.
int32_t compare(GoalCondition* c, F* f, float value, float bound) {
  const int32_t how = c->int_params[0];
  if ((how == 1 && value < bound) || (how == 0 && value >= bound)) GoalMark(c, f);
  return latched(c);
}

int32_t rule_flags(GoalCondition* c, F* f) {
  if ((GameBattle.round_flags & static_cast<uint32_t>(c->int_params[0])) != 0) GoalMark(c, f);
  return latched(c);
}

int32_t action(GoalCondition* c, F* f) { return action_of(c, f); }
int32_t opponent_action(GoalCondition* c, F* f) { return action_of(c, opponent(f)); }
int32_t partner_action(GoalCondition* c, F* f) { return action_of(c, partner(f)); }
int32_t attack(GoalCondition* c, F* f) { return attack_of(c, f); }
int32_t opponent_attack(GoalCondition* c, F* f) { return attack_of(c, opponent(f)); }
int32_t partner_attack(GoalCondition* c, F* f) { return attack_of(c, partner(f)); }

int32_t pair_attack(GoalCondition* c, F* f) {
  F* p = partner(f);
  if (p == nullptr) return 0;
  attack_of(c, f);
  return attack_of(c, p);
}

int32_t other_action(GoalCondition* c, F* f) {
  bool differs = false;
  for (const int32_t p : c->int_params) differs = differs || (p != 0 && p != f->action);
  if (differs && ((c->flags & kFinishChecked) != 0 || f->motion_frame == 0)) GoalMark(c, f);
  return latched(c);
}

int32_t attack_not_listed(GoalCondition* c, F* f) {
  if ((w540(f) & kHit540) == 0 && (c->flags & kFinishChecked) == 0) return latched(c);
  for (const int32_t p : c->int_params) {
    if (p == 0) break;
    if (p == f->landed_attack) return latched(c);
  }
  GoalMark(c, f);
  return latched(c);
}

int32_t own_flags(GoalCondition* c, F* f) { return flag_params(c, f); }
int32_t opponent_flags(GoalCondition* c, F* f) { return flag_params(c, opponent(f)); }
int32_t partner_flags(GoalCondition* c, F* f) { return flag_params(c, partner(f)); }
int32_t opponent_partner_flags(GoalCondition* c, F* f) { return flag_params(c, partner(opponent(f))); }

int32_t teammate_flags(GoalCondition* c, F* f) {
  const auto* node = reinterpret_cast<const TeamListNode*>(static_cast<uintptr_t>(f->team_node));
  F* mate = node != nullptr && node->next != nullptr ? node->next->object : nullptr;
  if (mate == nullptr) mate = fighter_at(f->last_companion);
  if (mate == nullptr) mate = ChrGetTeamMember(f, 0);
  return flag_params(c, mate);
}

int32_t player_flags(GoalCondition* c, F*) {
  return flags_of(c, ChrGetByPlayer(c->int_params[0]), c->int_params[1], static_cast<uint32_t>(c->int_params[2]));
}

int32_t flags_clear(GoalCondition* c, F* f) {
  if (GoalTestFlagWord(f, c->int_params[0], static_cast<uint32_t>(c->int_params[1])) == 0) GoalMark(c, f);
  return latched(c);
}

int32_t stance(GoalCondition* c, F* f) {
  if (f->stance == c->int_params[0]) GoalMark(c, f);
  return latched(c);
}

int32_t status(GoalCondition* c, F* f) {
  if (ChrStatusFind(f, c->int_params[0]) != nullptr) GoalMark(c, f);
  return latched(c);
}

bool chain_entry(int32_t a) { return (a >= 144 && a <= 149) || (a >= 153 && a <= 159); }

int32_t chain_count(GoalCondition* c, F* f) {
  const F* o = opponent(f);
  if (o == nullptr) return 0;
  if ((w540(f) & kLaunched540) != 0 ||
      ((w532(o) & kChainBroken532) == 0 && (w540(o) & kChainHeld540) == 0 && (goals().flags & kChain) != 0)) {
    goals().flags &= ~kChain;
    clear_history(f);
    return latched(c);
  }
  if ((w540(f) & kJuggle540) != 0) return latched(c);
  int32_t count = 0;
  for (const int32_t a : f->command_history) {
    if (!chain_entry(a)) break;
    ++count;
    if ((w540(f) & (kHit540 | kChainLink540)) != (kHit540 | kChainLink540)) continue;
    goals().flags |= kChain;
    if (count == c->int_params[0] && f->combo_hits >= count) {
      GoalMark(c, f);
      break;
    }
  }
  return latched(c);
}

int32_t combo_counter_b(GoalCondition* c, F* f) {
  if (f->combo_damage_dealt >= c->int_params[0] && (w540(f) & kLaunched540) == 0) GoalMark(c, f);
  return latched(c);
}

int32_t combo_hits(GoalCondition* c, F* f) {
  if (f->combo_hits >= c->int_params[0] && (w540(f) & kLaunched540) == 0) GoalMark(c, f);
  return latched(c);
}

int32_t combo_counter_a(GoalCondition* c, F* f) {
  if (f->second_combo_count >= c->int_params[0]) GoalMark(c, f);
  return latched(c);
}

int32_t sequence(GoalCondition* c, F* f) {
  const F* o = opponent(f);
  if (o == nullptr) return 0;
  GoalState& g = goals();
  if ((w540(f) & kLaunched540) != 0) {
    g.flags &= ~kChain;
    g.chain_matches = 0;
    clear_history(f);
    return latched(c);
  }
  if ((w532(o) & kChainBroken532) == 0) {
    if ((g.flags & kChain) != 0) {
      g.flags &= ~kChain;
      clear_history(f);
    }
    g.chain_matches = 0;
  }
  int32_t n = 0, m = 0;
  for (const int32_t a : f->command_history) n += a >= 0 ? 1 : 0;
  for (const int32_t p : c->int_params) m += p != 0 ? 1 : 0;
  int32_t match = 0;
  while (match < n && f->command_history[n - 1 - match] == c->int_params[match]) ++match;
  g.chain_matches = match;
  if ((w540(f) & kHit540) == 0) return latched(c);
  g.flags |= kChain;
  if (n > 0 && m == n && match == n && c->int_params[n - 1] == f->landed_attack) GoalMark(c, f);
  return latched(c);
}

int32_t gauge_drop(GoalCondition* c, F* f) {
  const float gauge = BtlGetGauge(f);
  if (gauge < c->float_params[0]) GoalMark(c, f);
  c->float_params[0] = gauge;
  return latched(c);
}

int32_t life(GoalCondition* c, F* f) { return compare(c, f, BtlLifeRatio(f), c->float_params[0]); }

int32_t opponent_life(GoalCondition* c, F* f) {
  const F* o = opponent(f);
  return o != nullptr ? compare(c, f, BtlLifeRatio(o), c->float_params[0]) : 0;
}

int32_t life_lead(GoalCondition* c, F* f) {
  const F* o = opponent(f);
  return o != nullptr ? compare(c, f, BtlLifeRatio(f), BtlLifeRatio(o)) : 0;
}

bool history_holds(const F* f, int32_t a, int32_t b) {
  for (const int32_t e : f->command_history) {
    if (e == a || e == b) return true;
  }
  return false;
}

int32_t attack_unbroken(GoalCondition* c, F* f) {
  if (!in_window(c, f)) return latched(c);
  if ((w540(f) & kUnbroken540) == 0) {
    clear_history(f);
    return latched(c);
  }
  if (!history_holds(f, 151, 152) && listed(c, f->landed_attack)) GoalMark(c, f);
  return latched(c);
}

int32_t attack_after_150(GoalCondition* c, F* f) {
  if (!in_window(c, f)) return latched(c);
  if ((w540(f) & kUnbroken540) == 0) {
    clear_history(f);
    return latched(c);
  }
  if (f->command_history[1] == 150 && listed(c, f->landed_attack)) GoalMark(c, f);
  return latched(c);
}

int32_t always_met(GoalCondition*, F*) { return 1; }

int32_t event(GoalCondition* c, F* f) {
  if (GoalEventWord == 0 || GoalEventWord != c->int_params[0]) return latched(c);
  GoalEventWord = 0;
  GoalMark(c, f);
  if ((c->flags & kEventUnsuspends) != 0) c->flags &= ~kSuspended;
  return latched(c);
}

int32_t all_hit(GoalCondition* c, F* f) {
  int32_t* p = c->int_params;
  if ((w540(f) & kHit540) != 0) {
    for (int32_t player = 1; player <= 3; ++player) {
      const F* o = ChrGetByPlayer(player);
      if (o != nullptr && (w540(o) & kStruck540) != 0) ++p[player];
    }
  }
  if (p[1] > 0 && p[2] > 0 && p[3] > 0) {
    p[1] = p[2] = p[3] = 0;
    GoalMark(c, f);
  }
  return latched(c);
}

constexpr GoalHandler kHandlers[kGoalHandlers] = {
    rule_flags,      action,          opponent_action,   partner_action,         attack,
    opponent_attack, partner_attack,  pair_attack,       other_action,           attack_not_listed,
    own_flags,       opponent_flags,  partner_flags,     opponent_partner_flags, teammate_flags,
    player_flags,    flags_clear,     stance,            status,                 chain_count,
    combo_counter_b, combo_hits,      combo_counter_a,   sequence,               gauge_drop,
    life,            opponent_life,   life_lead,         attack_unbroken,        attack_after_150,
    always_met,      always_met,      event,             all_hit};

}  // namespace

extern "C" {

GoalHandler GoalHandlerOf(int32_t index) {
  return index >= 1 && index <= kGoalHandlers ? kHandlers[index - 1] : nullptr;
}

int32_t GoalTestFlagWord(const FighterObject* f, int32_t k, uint32_t mask) {
  if (f == nullptr) return 0;
  uint32_t word;
  switch (k) {
    case -3: word = f->landed_flags[2]; break;
    case -2: word = f->landed_flags[1]; break;
    case -1: word = f->landed_flags[0]; break;
    case 0: word = f->status[kFighterStatus532]; break;
    case 2: word = f->status[kFighterStatus540]; break;
    case 4: word = f->status[kFighterStatus548]; break;
    case 5: word = f->status[kFighterStatus552]; break;
    case 6: word = f->status[kFighterStatus556]; break;
    case 7: word = f->status[kFighterStatus560]; break;
    case 8: word = f->status[kFighterStatus564]; break;
    case 10: return ChrStatusFlagsA(f, mask) != 0 ? 1 : 0;
    case 11: return ChrStatusFlagsB(f, mask) != 0 ? 1 : 0;
    case 13: word = f->state_flags; break;
    default: return 0;
  }
  return (word & mask) != 0 ? 1 : 0;
}

}  // extern "C"
