// The next battle of a mode-3 contest: which entries the four players represent by the
// rule's format, the sides, the stage and the computer level.
#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "battle/mode3_tournament.h"
#include "battle/player_entries.h"
#include "gamedata/gd_battle_entries.h"
#include "core/base/game_rand.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_chars.h"
#include "gamedata/gd_levels.h"
#include "network/save_record.h"

namespace {

constexpr int32_t kLastCharacter = 91, kNoRoster = 0x200;
constexpr int32_t kNoLevel = 255;
constexpr int32_t kGroupB = 32;
constexpr int32_t kSeriesRule = 55;
constexpr int32_t kSaveRuleRow = 6;
constexpr int32_t kPairStage = 55, kTeamStagesFirst = 51, kTeamStagesEnd = 55, kStagesEnd = 30, kNoStage = 17;
constexpr int32_t kPairCharacter = 79, kTeamCharacter = 77;
constexpr uint32_t kLastBattle = 0x20;

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Player p represents entry n (none for an index outside the table).
void load_entry(int32_t p, int32_t n) {
  PlayerEntry& pe = *GdEntry(p);
  Mode3Entry* const e = ProgGetEntry(n);
  // An index of -1 lands here too. Control 1 means computer, so an empty player does not pass for
  // a human one; form and loadout keep their old values.
  if (e == nullptr || e->row.character == 0) {
    pe.character = 0;
    pe.player_flags = 0;
    pe.control = 1;
    pe.tournament = 0;
    return;
  }
  pe.character = e->row.character;
  pe.next_loadout = e->row.set_id;
  pe.form = e->row.variant;
  pe.player_flags = e->row.player_flags;
  pe.control = e->computer;
  // The entry's address is kept as a 32-bit word, with 0 for a player without an entry.
  pe.tournament = address_of(e);
  e->spent = 0;
}

// The group formats take any id from 1 to 91 without the 0x200 flag; the other formats ask whether
// the character is selectable.
bool partner_allowed(int32_t c, bool groups) {
  if (groups) return c >= 1 && c <= kLastCharacter && ProgCharHasFlag(c, kNoRoster) == 0;
  return GdCharSelectable(c) != 0;
}

// Player p + 2 as player p's partner when p's flags ask for one; answers whether it was filled.
bool load_partner(int32_t p, bool groups) {
  PlayerEntry& lead = *GdEntry(p);
  // False leaves player p + 2 to be loaded from its own entry.
  if ((lead.player_flags & kRowWithPartner) == 0 || lead.character == 0) return false;
  PlayerEntry& partner = *GdEntry(p + 2);
  const int32_t c = GdCharAltId(lead.character);
  // A refused partner also answers true: the place stays empty instead of going to entry p + 2,
  // and the lead loses the flag so that it no longer claims a partner.
  if (!partner_allowed(c, groups)) {
    partner.character = 0;
    partner.control = 1;
    partner.tournament = 0;
    lead.player_flags &= ~kRowWithPartner;
    return true;
  }
  partner.character = c;
  // A form the partner does not have falls back to 0: lead form 3 with a partner of 2 variants
  // gives 0.
  partner.form = lead.form < ProgCharVariantCount(c) ? lead.form : 0;
  partner.next_loadout = lead.next_loadout;
  partner.player_flags = lead.player_flags;
  partner.control = lead.control;
  partner.tournament = 0;
  return true;
}

// The four entries for players 0-3 in order; the partners of players 0 and 1 replace
// players 2 and 3.
void load_players(const int32_t (&entries)[kPlayerEntries], bool groups) {
  load_entry(0, entries[0]);
  load_entry(1, entries[1]);
  // Both leads must be loaded by now, because a partner is derived from its lead's character,
  // form, flags and control.
  const bool filled[2] = {load_partner(0, groups), load_partner(1, groups)};
  for (int32_t p = 2; p < kPlayerEntries; ++p) {
    if (!filled[p - 2]) load_entry(p, entries[p]);
  }
}

bool usable(int32_t n) {
  const Mode3Entry* const e = ProgGetEntry(n);
  return e != nullptr && e->spent == 0;
}

// The first pair of a group whose leading and chosen members are both unspent; -1 none.
int32_t first_unspent(int32_t first, int32_t step, int32_t chosen) {
  // With chosen 0 only the leading member has to be unspent; with 1 the entry after it must be
  // unspent as well.
  for (int32_t n = first; n < first + kGroupB; n += step) {
    const Mode3Entry* const e = ProgGetEntry(n);
    if (e != nullptr && e->row.character != 0 && usable(n) && usable(n + chosen)) return n;
  }
  return -1;
}

int32_t pick_stage(bool series) {
  bool team = series;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    // This character decides the stage at once, ahead of the team stages and even in a series.
    if (GdEntry(p)->character == kPairCharacter) return kPairStage;
    team = team || GdEntry(p)->character == kTeamCharacter;
  }
  if (team) return game_rand_range(kTeamStagesFirst, kTeamStagesEnd);
  int32_t stage;
  do {
    stage = game_rand_range(1, kStagesEnd);
  } while (stage == kNoStage);
  return stage;
}

void pair_players(int32_t pair, bool singles, int32_t (&entries)[kPlayerEntries]) {
  entries[0] = ProgGetPair(pair, 0);
  entries[1] = ProgGetPair(pair, 1);
  // A partner's entry directly follows its lead: the pair 4 and 10 gives 4, 10, 5, 11. In singles,
  // or when the lead is missing, it is -1 and loads as empty.
  entries[2] = singles || entries[0] < 0 ? -1 : entries[0] + 1;
  entries[3] = singles || entries[1] < 0 ? -1 : entries[1] + 1;
}

void series_teams() {
  GdEntry(0)->side = 0;
  GdEntry(1)->side = 1;
  if (GameBattle.rule_id == kSeriesRule) {
    // This rule sets players 1 to 3 together against player 0.
    GdEntry(2)->side = GdEntry(3)->side = 1;
    return;
  }
  // Saved progress 0 or 1 gives four separate sides and 2 puts players 2 and 3 together on side 2;
  // other values leave their sides as they were.
  switch (GameSave.progress[kSaveRuleRow]) {
    case 0: case 1: GdEntry(2)->side = 2; GdEntry(3)->side = 3; break;
    case 2: GdEntry(2)->side = GdEntry(3)->side = 2; break;
    default: break;
  }
}

}  // namespace

extern "C" {

// Picks four entry indices by format, loads the players, then derives sides, stage and computer
// level from what was loaded. Each return of 0 comes before the loading, so the player entries and
// the stage record are then unchanged.
int32_t ProgSetupBattle(int32_t* stage_record) {
  const Mode3Rule* const rule = ProgCurrentRule();
  if (rule == nullptr) return 0;
  const int32_t m = GameBattle.table_index;
  const uint32_t format = rule->flags & kRuleFormatMask;
  const bool singles = (rule->flags & kRuleSingles) != 0;
  const int32_t step = singles ? 1 : 2;
  int32_t entries[kPlayerEntries] = {-1, -1, -1, -1};
  int32_t v = 0;
  switch (format) {
    case kRuleGroupsB: {
      const int32_t u = singles ? m : 2 * m;
      // Keeps both indices inside the first group of 32. In pairs, battle 3 gives entries 6, 38, 7
      // and 39; battle 15 is the last accepted and 16 is refused.
      if (m < 0 || u + 1 >= kGroupB) return 0;
      entries[0] = u;
      entries[1] = kGroupB + u;
      entries[2] = u + 1;
      entries[3] = kGroupB + u + 1;
      v = 2 * m;
      break;
    }
    case kRuleGroupsA: {
      const int32_t a = first_unspent(0, step, 0), b = first_unspent(kGroupB, step, 0);
      // The second search wants a pair with both members unspent, and the + 1 below takes its
      // second member. If entry 1 is spent but 0, 2 and 3 are not, player 0 gets entry 0 and
      // player 2 gets entry 3.
      const int32_t a2 = first_unspent(0, step, 1), b2 = first_unspent(kGroupB, step, 1);
      if (a < 0 || b < 0 || a2 < 0 || b2 < 0) return 0;
      entries[0] = a;
      entries[1] = b;
      entries[2] = a2 + 1;
      entries[3] = b2 + 1;
      v = 2 * m;
      break;
    }
    case kRuleRoundRobin:
      if (m < 0 || m >= kMode3Pairs) return 0;
      pair_players(m, singles, entries);
      // No pair after this one makes it the last battle, which ProgRuleFinished reads later.
      if (ProgGetPair(m + 1, 0) == -1) GameBattle.side_flags |= kLastBattle;
      v = 5;
      break;
    case kRuleKnockout: {
      int32_t w = ProgNextPair();
      // An exhausted round is followed by building the next one and asking once more; if that
      // gives no pair either, there is no battle.
      if (w < 0) {
        ProgNextKnockoutRound();
        w = ProgNextPair();
      }
      if (w < 0) return 0;
      pair_players(w, singles, entries);
      const int32_t a = ProgEntryField(5, 0, entries[0]);
      // The final is a round's only pair: index 0 with nothing after it.
      if (ProgGetPair(w + 1, 0) == -1 && w == 0) GameBattle.side_flags |= kLastBattle;
      v = singles ? a : 2 * a;
      break;
    }
    case kRuleSeries:
      for (int32_t p = 0; p < kPlayerEntries; ++p) entries[p] = p;
      GameBattle.side_flags |= kLastBattle;
      v = 3;
      break;
    default: break;
  }
  load_players(entries, format == kRuleGroupsA || format == kRuleGroupsB);
  if (format == kRuleSeries) {
    series_teams();
  } else {
    // Only the low four bits are rebuilt, so the last-battle bit set above survives. Two pair
    // members give 12, none gives 3.
    GameBattle.side_flags = (GameBattle.side_flags & ~0xFu) |
                            ((GdEntry(0)->player_flags & kRowPairMember) != 0 ? 4u : 1u) |
                            ((GdEntry(1)->player_flags & kRowPairMember) != 0 ? 8u : 2u);
  }
  // The stage depends on the loaded characters, so it cannot be picked earlier.
  stage_record[0] = pick_stage(format == kRuleSeries);
  bool human = false;
  for (int32_t p = 0; p < kPlayerEntries; ++p) human = human || (GdEntry(p)->character != 0 && GdEntry(p)->control == 0);
  // The difficulty is raised by the rule's group and held to 0-11, the battle's own step v to
  // 0-10. Without a human player the level is 255.
  const int32_t level = human ? GdLevelFromDifficulty(clamp(static_cast<int32_t>(GameOptions.difficulty) + rule->group, 0, 11),
                                                      clamp(v, 0, 10))
                              : kNoLevel;
  for (int32_t p = 0; p < kPlayerEntries; ++p) GdEntry(p)->cpu_strength = level;
  ProgSavePlayer();
  return 1;
}

}  // extern "C"
