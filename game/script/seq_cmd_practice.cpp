// Group 95: the practice and score modes' commands: the second player's practice settings,
// kept both in its fighter and in its player entry; combo queries; fighters and their words
// by player; a score's place in the local rankings; the per-mode settings table.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "fighters/chr_keeps_combo.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_records.h"
#include "script/seq_commands.h"
#include "script/seq_layout_access.h"
#include "ui2d/layout_part.h"
#include "ui2d/tex_packs.h"

namespace {

// Script commands here look up fighters by player number, then read or change them and the battle
// state. Practice settings go to player 1's fighter and its player entry, some of them also to
// player 3's when the fighter is flagged as one of a pair, and a matching query reads them back by
// the same selector numbers. Combo queries add up the hits of a fighter and its linked objects and
// then examine the victim. Handlers return the next instruction's address even when no fighter is
// found, so the script stays in step.
constexpr int32_t kPracticePlayer = 1, kMirroredPlayer = 3;
constexpr uint32_t kPairMember = 0x60000000;
constexpr int32_t kPracticeSlot = 0;
constexpr uint32_t kGrabbing = 0x8000 | 0x1000000;  // status word 0: holding in a grab
constexpr uint32_t kLaunched = 0x8000000;            // status word 4
constexpr int32_t kModeTable = 4, kScoreLimit = 10000;
constexpr int32_t kRankingModeA = 4, kRankingModeB = 5;
constexpr uint32_t kBaseScore = 76, kScoreKey = 136, kScoreValue = 152, kScoreStride = 64;

// Links between fighters are kept as 32-bit words; a word of 0 becomes a null pointer, which
// callers must test for.
FighterObject* object_at(uint32_t word) { return reinterpret_cast<FighterObject*>(word); }

// A word of the battle state by its byte offset; none past its end.
int32_t battle_word(const SeqCmd& cmd, uint32_t offset) {
  // The limit is the size less 4, so that the whole word lies inside the state and not just its
  // first byte.
  if (offset > sizeof(BattleState) - 4) SeqFatal(cmd.context, cmd.pc, "player outside the battle state");
  int32_t word;
  memcpy(&word, reinterpret_cast<const uint8_t*>(&GameBattle) + offset, sizeof word);
  return word;
}

uint32_t score_offset(const SeqCmd& cmd, uint32_t base, int32_t player) {
  // Checked before the cast, since a negative player would become a huge offset. Player 2 with
  // base 136 gives 136 + 2 * 64 = 264.
  if (player < 0 || player > kMirroredPlayer) SeqFatal(cmd.context, cmd.pc, "player outside 0-3");
  return base + kScoreStride * static_cast<uint32_t>(player);
}

// ---- combos

FighterObject* victim_of(const FighterObject* f) {
  // Null is accepted, so the result of a player lookup or an empty place in a side can be passed
  // straight in.
  if (f == nullptr) return nullptr;
  // Both bits have to be set; with only one of them the victim is taken from hit_link.
  if ((f->status[kFighterStatus532] & kGrabbing) == kGrabbing) return object_at(f->grab_link);
  return object_at(f->hit_link);
}

// The fighter and the objects whose hits count with its own: tag partner, then its companions.
struct ComboSide {
  FighterObject* members[4] = {};
  int32_t hits = 0;
  explicit ComboSide(FighterObject* f) {
    // A side without a fighter keeps four null members and 0 hits, and its victim is null.
    if (f == nullptr) return;
    members[0] = f;
    members[1] = object_at(f->partner);
    members[2] = object_at(f->next_companion);
    members[3] = object_at(f->last_companion);
    // Only links of the fighter itself are followed, not those of its partner. Empty places add
    // nothing: 5 hits of its own and 2 of the partner's make 7.
    for (const FighterObject* m : members) hits += m != nullptr ? m->combo_hits : 0;
  }
  FighterObject* victim() const {
    // The order of members matters: the fighter's own victim comes before one held or hit by its
    // partner or companions.
    for (const FighterObject* m : members) {
      if (FighterObject* v = victim_of(m)) return v;
    }
    return nullptr;
  }
};

bool launched(const FighterObject* v) { return (v->status[kFighterStatus548] & kLaunched) != 0; }

int32_t combo_count(int32_t player, int32_t threshold) {
  FighterObject* f = ChrGetByPlayer(player);
  if (f == nullptr) return 0;
  const ComboSide side(f);
  // While the timer runs the hits are reported whatever the threshold.
  if (f->combo_timer > 0) return side.hits;
  const FighterObject* v = side.victim();
  // After the timer, a victim still kept in the combo counts if the threshold is met or it is
  // launched. With threshold 2 and 1 hit, a launched victim gives 1 and one that is not gives 0.
  if (v != nullptr && ChrKeepsCombo(v) != 0 && (side.hits >= threshold || launched(v))) return side.hits;
  // Last chance, for a victim no longer kept in the combo: the fighter's own hit_link must have
  // taken exactly the side's hits, and the threshold still holds.
  const FighterObject* w = object_at(f->hit_link);
  return w != nullptr && w->combo_taken[0] == side.hits && side.hits >= threshold ? side.hits : 0;
}

uint32_t* combo_hits_shown(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, static_cast<uint32_t>(combo_count(SeqIntOf(cmd, cmd.pc + 1), SeqIntOf(cmd, cmd.pc + 2))));
  return cmd.pc + 3;
}

uint32_t* combo_running(const SeqCmd& cmd) {
  // Looks at the fighter's own victim alone, whereas combo_alive also accepts one of its partner's
  // or companions'.
  const FighterObject* v = victim_of(ChrGetByPlayer(SeqIntOf(cmd, cmd.pc + 1)));
  SeqSetResult(cmd.thread, v != nullptr && ChrKeepsCombo(v) != 0 && launched(v) ? 1 : 0);
  return cmd.pc + 2;
}

uint32_t* combo_alive(const SeqCmd& cmd) {
  const ComboSide side(ChrGetByPlayer(SeqIntOf(cmd, cmd.pc + 1)));
  const FighterObject* v = side.victim();
  SeqSetResult(cmd.thread, v != nullptr && ChrKeepsCombo(v) != 0 && (side.hits >= 1 || launched(v)) ? 1 : 0);
  return cmd.pc + 2;
}

// ---- practice settings

PlayerEntry* entry_of(const FighterObject* f) {
  // The team number is the index of the entry. One out of range gives null, and callers then leave
  // the entry out.
  return f->team >= 0 && f->team < kPlayerEntries ? &GamePlayerEntries.entries[f->team] : nullptr;
}

// A practice bit of status slot 0 and of the mirrored entry's flags.
void set_practice_bit(FighterObject* f, uint32_t bit, bool on) {
  if (f == nullptr) return;
  // The slot and the entry are updated independently, so a missing one does not keep the other
  // from changing.
  if (FighterStatusSlot* slot = ChrStatusFind(f, kPracticeSlot)) {
    slot->flags_a = on ? slot->flags_a | bit : slot->flags_a & ~bit;
  }
  if (PlayerEntry* e = entry_of(f)) {
    const auto flags = static_cast<uint32_t>(e->word_4);
    e->word_4 = static_cast<int32_t>(on ? flags | bit : flags & ~bit);
  }
}

// Reads the status slot alone, not the entry's copy; a missing slot counts as off.
bool practice_bit(FighterObject* f, uint32_t bit) {
  const FighterStatusSlot* slot = ChrStatusFind(f, kPracticeSlot);
  return slot != nullptr && (slot->flags_a & bit) != 0;
}

// Option word i of the fighter (+1244 + 4i) and of its entry's presets (+320 + 4i).
void set_option(FighterObject* f, int32_t i, int32_t v) {
  f->team_presets[i] = v;
  if (PlayerEntry* e = entry_of(f)) e->team_presets[i] = v;
}

// These are indices into team_presets, not selector numbers: selector 1 sets B, 2 sets C and 3
// sets A.
enum Option : int32_t { kOptionA = 0, kOptionB = 1, kOptionC = 2, kOptionD = 3 };
constexpr uint32_t kAiKindWord = 152;
constexpr uint32_t kHeldByDummy = 0x20, kDummyReacts = 0xA000000;

void set_controller(FighterObject* f, int32_t v) {
  f->controller = v;
  // A word of 0 means there is no such state to write to. Otherwise only two bytes are stored, so
  // the bytes behind them survive.
  if (f->cpu_state != 0) {
    const auto kind = static_cast<int16_t>(v);
    memcpy(reinterpret_cast<uint8_t*>(f->cpu_state) + kAiKindWord, &kind, sizeof kind);
  }
  // 0x1A is not among these values. Any value outside the list clears the bit, so a new controller
  // undoes what the previous one set.
  set_practice_bit(f, kHeldByDummy, v == 0x17 || v == 0x18 || v == 0x19 || v == 0x1B);
  uint32_t& reacts = f->status[kFighterStatus556];
  reacts = v == 0x11 ? reacts | kDummyReacts : reacts & ~kDummyReacts;
  // Overwrites options A and B, so values set earlier through selectors 3 and 1 are lost; a script
  // that wants its own must set the controller first. 0x36 leaves A at 0 and B at 1.
  set_option(f, kOptionA, v == 0x35 ? 1 : 0);
  set_option(f, kOptionB, v == 0x36 ? 1 : 0);
}

constexpr int32_t kLargestOption4 = 3;

// Selectors 0-4 on one fighter; `first` is player 1's own.
void set_on_fighter(FighterObject* f, int32_t s, int32_t v, bool first) {
  switch (s) {
    case 0: set_controller(f, v); break;
    case 1: set_option(f, kOptionB, v); break;
    case 2: set_option(f, kOptionC, v); break;
    case 3: set_option(f, kOptionA, v); break;
    case 4:
      // Option D stays with player 1; the call for the mirrored fighter changes nothing here.
      if (!first) break;
      if (v >= 0 && v <= kLargestOption4) f->team_presets[kOptionD] = v;
      if (PlayerEntry* e = entry_of(f)) e->team_presets[kOptionD] = v;
      break;
    default: break;
  }
}

// Selectors 5 and 6: v's bit 0 is player 0's, bit 1 player 1's.
void set_both_players(int32_t v, uint32_t bit) {
  // Other values are ignored as a whole. 2 clears the bit for player 0 and sets it for player 1,
  // so both players are written each time.
  if (v < 0 || v > 3) return;
  set_practice_bit(ChrGetByPlayer(0), bit, (v & 1) != 0);
  set_practice_bit(ChrGetByPlayer(1), bit, (v & 2) != 0);
}

void set_battle_option(uint32_t bit, bool on) {
  GameBattle.options = on ? GameBattle.options | bit : GameBattle.options & ~bit;
}

// kOptionPause and kPracticeA have the same value but belong to different words: the battle
// options and a player's practice flags.
constexpr uint32_t kOptionPause = 0x4, kOptionInfo = 0x10, kPracticeA = 0x4, kPracticeB = 0x8;

uint32_t* practice_set(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  FighterObject* f = ChrGetByPlayer(kPracticePlayer);
  // Without player 1 nothing is changed, not even the settings that belong to the battle or to
  // both players.
  if (f == nullptr) return o.next;
  const int32_t s = SeqInt(o.op[0]), v = SeqInt(o.op[1]);
  set_on_fighter(f, s, v, true);
  // Either of the two bits is enough here, unlike the grab test, which needs both.
  if ((f->attach_flags & kPairMember) != 0) {
    if (FighterObject* mirrored = ChrGetByPlayer(kMirroredPlayer)) set_on_fighter(mirrored, s, v, false);
  }
  // Kept apart from set_on_fighter so that these settings are applied once and not again for the
  // mirrored fighter. Each selector has a case in one switch at most; 8 has none in either.
  switch (s) {
    case 5: set_both_players(v, kPracticeA); break;
    case 6: set_both_players(v, kPracticeB); break;
    case 7: set_battle_option(kOptionPause, v == 1); break;
    case 9: set_battle_option(kOptionInfo, v == 1); break;
    default: break;
  }
  return o.next;
}

// The inverse of set_both_players: 1 is player 0 alone, 2 player 1 alone, 3 both.
uint32_t players_bits(uint32_t bit) {
  return (practice_bit(ChrGetByPlayer(0), bit) ? 1u : 0u) | (practice_bit(ChrGetByPlayer(1), bit) ? 2u : 0u);
}

uint32_t practice_value(const FighterObject* f, int32_t s) {
  switch (s) {
    case 0: return static_cast<uint32_t>(f->controller);
    case 1: return static_cast<uint32_t>(f->team_presets[kOptionB]);
    case 2: return static_cast<uint32_t>(f->team_presets[kOptionC]);
    case 3: return static_cast<uint32_t>(f->team_presets[kOptionA]);
    case 4: return static_cast<uint32_t>(f->team_presets[kOptionD]);
    case 5: return players_bits(kPracticeA);
    case 6: return players_bits(kPracticeB);
    case 7: return (GameBattle.options & kOptionPause) != 0 ? 1 : 0;
    case 9: return (GameBattle.options & kOptionInfo) != 0 ? 1 : 0;
    default: return 0;
  }
}

uint32_t* practice_get(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const FighterObject* f = ChrGetByPlayer(kPracticePlayer);
  // Without player 1 the result is not written and keeps its earlier value, whereas rounds_won
  // reports 0.
  if (f != nullptr) SeqSetResult(cmd.thread, practice_value(f, SeqInt(o.op[0])));
  return o.next;
}

// ---- fighters by player, scores, the mode table

uint32_t* pictures_clear(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const auto player = static_cast<uint32_t>(SeqObject<FighterObject>(cmd, o.op[0])->player);
  // Each player has a pair of image numbers, ten apart from the next player's: player 1 clears 110
  // and 111.
  TexClearImages(100 + 10 * player);
  TexClearImages(101 + 10 * player);
  return o.next;
}

uint32_t* practice_zero(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, 0);
  return cmd.pc + 1;
}

uint32_t* rounds_won(const SeqCmd& cmd) {
  // The player number is packed into the instruction word, so the command is one word long.
  const FighterObject* f = ChrGetByPlayer(static_cast<int32_t>(SeqHalf23(cmd.pc)));
  SeqSetResult(cmd.thread, f != nullptr ? static_cast<uint32_t>(f->rounds_won) : 0);
  return cmd.pc + 1;
}

// A player's fighter, a word of it or the address of its input block (arg: which).
enum FighterWord : uint8_t { kComboDamage, kInputBlock, kFighter };

uint32_t* fighter_word(const SeqCmd& cmd) {
  FighterObject* f = ChrGetByPlayer(SeqIntOf(cmd, cmd.pc + 1));
  // Only kFighter allows an absent fighter; the other two read through the pointer.
  if (cmd.arg != kFighter && f == nullptr) SeqFatal(cmd.context, cmd.pc, "no fighter for the player");
  switch (cmd.arg) {
    case kComboDamage: SeqSetResult(cmd.thread, static_cast<uint32_t>(f->combo_damage)); break;
    case kInputBlock: SeqSetResult(cmd.thread, SeqWordOf(&f->input)); break;
    default: SeqSetResult(cmd.thread, SeqWordOf(f)); break;
  }
  return cmd.pc + 2;
}

int32_t user0_sum(const SeqCmd& cmd, int32_t first, int32_t last) {
  // Both ends are included: 10 to 14 is 5 parts. The count is made in 64 bits because the
  // difference of two script values can overflow 32. A last below first is an empty range that
  // sums to 0 unchecked.
  if (last >= first) SeqCheckPartRange(cmd, first, int64_t{last} - first + 1);
  int32_t sum = 0;
  for (int32_t k = first; k <= last; ++k) sum += SeqPartOf(cmd, k)->user_int[0];
  return sum;
}

uint32_t* score_fits(const SeqCmd& cmd) {
  int32_t v[6];
  // Six operands: two plain addends, then the first and last part of two ranges.
  for (int32_t i = 0; i < 6; ++i) v[i] = SeqIntOf(cmd, cmd.pc + 1 + i);
  const int32_t base = battle_word(cmd, kBaseScore);
  uint32_t fits = 0;
  // A negative base answers 0 at once, without touching the part ranges.
  if (base >= 0) {
    const int32_t sum = v[0] + v[1] + base + user0_sum(cmd, v[2], v[3]) + user0_sum(cmd, v[4], v[5]);
    // The limit itself is excluded: 9999 fits, 10000 does not.
    fits = sum < kScoreLimit ? 1 : 0;
  }
  SeqSetResult(cmd.thread, fits);
  return cmd.pc + 7;
}

uint32_t* rank_place(const SeqCmd& cmd) {
  const int32_t player = SeqIntOf(cmd, cmd.pc + 1);
  const int32_t mode = GameBattle.game_mode;
  int32_t place = 0;
  // In other modes the place is 0 and the player number is not checked.
  if (mode == kRankingModeA || mode == kRankingModeB) {
    const int32_t key = battle_word(cmd, score_offset(cmd, kScoreKey, player));
    place = GdRankIndex(mode, key, battle_word(cmd, score_offset(cmd, kScoreValue, player)));
  }
  SeqSetResult(cmd.thread, static_cast<uint32_t>(place));
  return cmd.pc + 2;
}

// A and B read, one word popped: the stack moves up by a word.
uint32_t* pop_one(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  SeqPop(cmd.context, cmd.thread);
  return o.next;
}

// Operands read for hooks that are empty (arg: 1 one operand, 2 two).
uint32_t* operands_only(const SeqCmd& cmd) {
  // Any arg but 1 reads two operands.
  if (cmd.arg == 1) return SeqOperands<1>(cmd).next;
  return SeqOperands<2>(cmd).next;
}

// arg: the words behind the instruction word.
uint32_t* words_only(const SeqCmd& cmd) { return cmd.pc + 1 + cmd.arg; }

uint32_t* mode_table_get(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  // The table number is fixed and does not follow the battle's current game mode; mode_table_set
  // uses the same one.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(GdModeTableGet(kModeTable, SeqInt(o.op[0]))));
  return o.next;
}

uint32_t* mode_table_set(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  GdModeTableSet(kModeTable, SeqInt(o.op[0]), SeqInt(o.op[1]));
  return o.next;
}

// What the middle value means depends on the handler: a count of operands, a count of words to
// skip, or which fighter word to return. Row 0x31, with 5, steps 6 words in all.
constexpr SeqSubRow kRows[] = {
    {0x00, 1, operands_only},        {0x01, 0, pictures_clear},      {0x20, 0, practice_zero},
    {0x21, 0, rounds_won},           {0x22, 0, combo_hits_shown},    {0x23, 0, practice_get},
    {0x24, 0, practice_set},         {0x25, kComboDamage, fighter_word}, {0x26, kInputBlock, fighter_word},
    {0x27, kFighter, fighter_word},  {0x28, 0, score_fits},          {0x29, 0, combo_running},
    {0x2A, 0, combo_alive},          {0x30, 0, rank_place},          {0x31, 5, words_only},
    {0x36, 1, words_only},           {0x40, 0, pop_one},             {0x41, 2, operands_only},
    {0x42, 0, pop_one},              {0x50, 0, mode_table_get},      {0x51, 0, mode_table_set},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupPractice(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
