// A started rule's opponents: the master record's explicit rows, then characters drawn from
// its class rows, written into the rule's working record.
#include "battle/mode3_roster.h"

#include "battle/char_info.h"
#include "battle/mode3_rules.h"
#include "battle/player_entries.h"
#include "gamedata/gd_battle_entries.h"
#include "battle/unlock_flags.h"
#include "core/base/game_rand.h"
#include "gamedata/gd_chars.h"
#include "sdk/rand.h"
#include "sdk/string.h"

namespace {

// Turns a rule's master record into a list of opponents in three passes: fixed rows are copied
// while class rows gather candidates, then the players', the excluded and the fixed characters are
// struck out, then the rest is shuffled and dealt into the free rows. The master record is only
// read, so each build starts from the same rows. The result is assembled in static scratch storage
// and copied over the working record at the end, so two builds must not overlap.
constexpr int32_t kCharacterIds = 92, kLastClassCharacter = 84;
constexpr int32_t kUnlockBase = 340;
constexpr int32_t kSpecialClass = 0x8000, kNoRoster = 0x200;
constexpr int32_t kRandomVariant = 100;
constexpr int32_t kAlwaysSingle[] = {77, 79};
constexpr uint32_t kSideFlags = kRowPairMember | kRowWithPartner | kRowSeriesMember;

// A row with neither unlock flag passes every character. kRowUnlockedSpecial asks for the unlock
// only when the character has class bit 0x8000. Character 10 is tested as unlock 340 + 10 = 350.
bool passes_unlock(uint32_t row_flags, int32_t c) {
  const bool needed = (row_flags & kRowUnlocked) != 0 ||
                      ((row_flags & kRowUnlockedSpecial) != 0 && (ProgCharClassMask(c) & kSpecialClass) != 0);
  return !needed || ProgTestUnlock(kUnlockBase + c) != 0;
}

bool is_player_character(int32_t c, bool with_base) {
  for (int32_t p = 0; p < kPlayerEntries; p += 2) {
    const int32_t own = GdEntry(p)->character;
    // An own id of 0 is skipped so that an unfilled player entry matches nothing.
    if (own != 0 && (c == own || (with_base && c == GdBaseCharId(own)))) return true;
  }
  return false;
}

bool always_single(int32_t c) {
  for (int32_t id : kAlwaysSingle) {
    if (c == id || GdCharAltId(c) == id) return true;
  }
  return false;
}

// The low byte is read as signed: flags 0x0205 give 5, but a low byte of 0xFF gives -1.
int32_t variant_count(int32_t c) { return static_cast<int8_t>(GdCharFlags(c) & 0xFF); }

// The scratch of a build: a candidate row per character id and the drawn list.
struct Draw {
  Mode3Row candidates[kCharacterIds];
  bool present[kCharacterIds];
  int32_t list[kCharacterIds];
  int32_t count;
  int32_t next;
};

Draw draw;

// Takes base forms only. A character matched by two class rows keeps the later row, because its
// candidate is overwritten.
void collect_class_row(const Mode3Row& row) {
  for (int32_t c = 1; c <= kLastClassCharacter; ++c) {
    if ((ProgCharClassMask(c) & row.character) == 0 || GdBaseCharId(c) != c || !passes_unlock(row.row_flags, c)) {
      continue;
    }
    draw.candidates[c] = row;
    draw.candidates[c].character = static_cast<int16_t>(c);
    draw.present[c] = true;
  }
}

void remove_candidate(int32_t c) {
  // The range test lets callers pass an id straight from a row or a base lookup.
  if (c > 0 && c < kCharacterIds) draw.present[c] = false;
}

void remove_with_base(int32_t c) {
  remove_candidate(c);
  remove_candidate(GdBaseCharId(c));
}

void remove_excluded(const Mode3Row& row) {
  for (int32_t c = 1; c < kCharacterIds; ++c) {
    if ((ProgCharClassMask(c) & row.character) != 0) remove_candidate(c);
  }
}

void make_list() {
  draw.count = draw.next = 0;
  for (int32_t c = 1; c < kCharacterIds; ++c) {
    if (!draw.present[c]) continue;
    const int32_t alt = ProgAltCharId(c);
    int32_t id = c;
    if (alt != 0 && (rand() & 1) == 0 && passes_unlock(draw.candidates[c].row_flags, alt)) id = alt;
    // next_drawn looks a row up by its listed id, so the row must also stand under the alternate's
    // id: when 40 becomes 45, candidates[45] receives it.
    draw.candidates[id] = draw.candidates[c];
    draw.candidates[id].character = static_cast<int16_t>(id);
    draw.list[draw.count++] = id;
  }
  for (int32_t k = 0; k + 1 < draw.count; ++k) {
    // Each place swaps with itself or a later one: with count 5 and k 1, d falls in 1 to 4.
    const int32_t d = k + (rand() >> 8) % (draw.count - k);
    const int32_t t = draw.list[k];
    draw.list[k] = draw.list[d];
    draw.list[d] = t;
  }
}

bool next_drawn(Mode3Row* out) {
  if (draw.next >= draw.count) return false;
  *out = draw.candidates[draw.list[draw.next++]];
  return true;
}

void pick_variant(Mode3Row* row) {
  // A variant other than 100 is left alone, so a settled row can pass through here again.
  if (row->variant == kRandomVariant) row->variant = static_cast<uint8_t>(game_rand_range(0, variant_count(row->character)));
}

// The partner row of a drawn single: the character's variant when the partner has it.
Mode3Row partner_row(const Mode3Row& of, int32_t partner) {
  Mode3Row row = of;
  row.character = static_cast<int16_t>(partner);
  if (row.variant >= variant_count(partner)) row.variant = 0;
  return row;
}

// The rule's flags outrank the row's: series first, then pairs. Only without both does the row's
// own kind count, and only there are the always-single characters kept out of pairs.
uint32_t pair_kind(uint32_t rule_flags, const Mode3Row& row) {
  if ((rule_flags & kRuleSeries) != 0) return kRowSeriesMember;
  if ((rule_flags & kRulePairs) != 0) return kRowPairMember;
  const uint32_t either = kRowPairMember | kRowWithPartner;
  uint32_t kind = row.player_flags & either;
  if (kind == either) kind = game_rand_range(0, 100) < 50 ? kRowPairMember : kRowWithPartner;
  if (kind == kRowPairMember && always_single(row.character)) kind = kRowWithPartner;
  return kind;
}

void set_kind(Mode3Row* row, uint32_t kind) { row->player_flags = (row->player_flags & ~kSideFlags) | kind; }

// Fills rows from `at` of W while rows remain; answers the rows filled.
int32_t fill_pairs(Mode3Rule* w, int32_t at, int32_t end, uint32_t rule_flags) {
  Mode3Row row;
  // Room is tested before drawing, so no character is taken from the list without two free rows
  // for it.
  while (at + 1 < end && next_drawn(&row)) {
    const uint32_t kind = pair_kind(rule_flags, row);
    pick_variant(&row);
    if (kind == kRowPairMember) {
      Mode3Row second;
      const bool has_second = next_drawn(&second);
      Mode3Row members[2] = {row, has_second ? second : Mode3Row{}};
      // When the list runs out after the first member, only that one is written and the second row
      // keeps its zeros.
      for (int32_t m = 0; m < (has_second ? 2 : 1); ++m) {
        const int32_t p = ProgPickPartner(members[m].character, members[m].row_flags, 50);
        if (p != 0) members[m] = partner_row(members[m], p);
        pick_variant(&members[m]);
        set_kind(&members[m], kRowPairMember);
        w->rows[at + m] = members[m];
      }
    } else {
      const int32_t p = ProgPickPartner(row.character, row.row_flags, 100);
      set_kind(&row, kind == kRowSeriesMember ? kRowSeriesMember : (p != 0 ? static_cast<uint32_t>(kRowWithPartner) : 0u));
      w->rows[at] = row;
      if (p != 0) {
        w->rows[at + 1] = partner_row(row, p);
        set_kind(&w->rows[at + 1], kRowWithPartner);
      }
    }
    at += 2;
  }
  return at;
}

int32_t fill_singles(Mode3Rule* w, int32_t at, int32_t end) {
  Mode3Row row;
  while (at < end && next_drawn(&row)) {
    pick_variant(&row);
    // The partner draw only sets the flag here; the partner gets no row of its own.
    set_kind(&row, ProgPickPartner(row.character, row.row_flags, 100) != 0 ? static_cast<uint32_t>(kRowWithPartner) : 0u);
    w->rows[at++] = row;
  }
  return at;
}

Mode3Rule scratch;

}  // namespace

extern "C" {

int32_t ProgAltCharId(int32_t c) {
  switch (c) {
    case 2: return 74;
    case 7: return 61;
    case 40: return 45;
    case 44: return 58;
    case 66: return 1;
    default: return 0;
  }
}

// Both unlock tests ask for the partner's unlock, but the special one looks at the class of
// `character`, not of the partner. The random draw comes last, so a missing or locked partner uses
// up no random number.
int32_t ProgPickPartner(int32_t character, uint32_t row_flags, int32_t percent) {
  const int32_t p = GdCharAltId(character);
  if (p <= 0 || p >= kCharacterIds) return 0;
  if ((row_flags & kRowUnlocked) != 0 && ProgTestUnlock(kUnlockBase + p) == 0) return 0;
  if ((row_flags & kRowUnlockedSpecial) != 0 && (ProgCharClassMask(character) & kSpecialClass) != 0 &&
      ProgTestUnlock(kUnlockBase + p) == 0) {
    return 0;
  }
  return game_rand_range(0, 100) < percent ? p : 0;
}

void ProgBuildRuleRoster(int32_t rule) {
  const Mode3Rule* const m = ProgMasterRule(rule);
  if (m == nullptr) return;
  const bool pairs = (m->flags & kRuleSingles) == 0;
  const int32_t step = pairs ? 2 : 1;
  scratch = *m;
  // Cleared rows matter because character 0 means empty, and the copied master still holds class
  // and exclusion rows that are no opponents.
  memset(scratch.rows, 0, sizeof scratch.rows);
  memset(&draw, 0, sizeof draw);
  int32_t at = 0;
  for (int32_t i = 0; i < kMode3ParticipantRows; i += step) {
    const Mode3Row& row = m->rows[i];
    if (row.character == 0) continue;
    const uint32_t kind = row.row_flags & (kRowClass | kRowExclude);
    if (kind == kRowClass) collect_class_row(row);
    // Fixed rows drop out only for a player's exact character; drawn ones also avoid its base
    // form.
    if (kind != 0 || is_player_character(row.character, false) || !passes_unlock(row.row_flags, row.character)) continue;
    scratch.rows[at] = row;
    if (pairs && i + 1 < kMode3ParticipantRows && passes_unlock(m->rows[i + 1].row_flags, m->rows[i + 1].character)) {
      scratch.rows[at + 1] = m->rows[i + 1];
    }
    // The pair advances by two even when its second row failed the unlock test, leaving that row
    // empty.
    at += step;
  }
  // Removal waits until all class rows are collected, otherwise a later class row could bring a
  // struck character back.
  for (int32_t c = 1; c < kCharacterIds; ++c) {
    if (ProgCharHasFlag(c, kNoRoster) != 0 || is_player_character(c, true)) remove_candidate(c);
  }
  for (int32_t i = 0; i < kMode3ParticipantRows; i += step) {
    const Mode3Row& row = m->rows[i];
    const uint32_t kind = row.row_flags & (kRowClass | kRowExclude);
    // Covers fixed rows and rows with kRowExclude alone, which name one character instead of a
    // class.
    if (row.character != 0 && (kind & kRowClass) == 0) remove_with_base(row.character);
    if (kind == (kRowClass | kRowExclude)) remove_excluded(row);
  }
  make_list();
  // One participant is the player's side: 8 participants in pairs need (8 - 1) * 2 = 14 rows.
  int32_t end = (m->participants - 1) * step;
  if (end > kMode3ParticipantRows) end = kMode3ParticipantRows;
  const int32_t filled = pairs ? fill_pairs(&scratch, at, end, m->flags) : fill_singles(&scratch, at, end);
  for (int32_t i = 0; i < filled && i < kMode3ParticipantRows; ++i) {
    if (scratch.rows[i].character != 0 && (scratch.rows[i].row_flags & kRowOwnSet) == 0) {
      scratch.rows[i].set_id = static_cast<int16_t>(ProgRuleSetId(rule));
    }
  }
  *ProgWorkingRule(rule) = scratch;
}

}  // extern "C"
