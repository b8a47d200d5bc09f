// Group 70: the fighters of a battle. The fighter tables, the battle's two passes in the
// script's order, single fighters stepped and drawn, lookups by slot, player, team and owner,
// the status words, opponents and partners, the score records and the score bonuses, the
// leading team and the state a four-player wireless battle publishes.
#include "battle/battle_activity.h"
#include "battle/battle_settle.h"
#include "battle/battle_state.h"
#include "battle/btl_score.h"
#include "battle/chr_draw.h"
#include "battle/chr_model_values.h"
#include "battle/chr_opponents.h"
#include "battle/chr_pair_links.h"
#include "battle/control_pass.h"
#include "battle/control_step.h"
#include "battle/frame_step.h"
#include "battle/pair_event.h"
#include "battle/player_entries.h"
#include "core/base/sys_work.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tables.h"
#include "fighters/create_fighter.h"
#include "network/adhoc_state_msg.h"
#include "render3d/model/mdl_pose.h"
#include "script/seq_commands.h"

namespace {

constexpr uint32_t kPartnerOrExtra = 0x60, kOutOfCount = 0x1000, kRetired = 0x80000;  // +528
// The value contains the kRetired bit 0x80000, so a fighter set up by pair_player for player 2 or
// 3 is also treated as retired by the lead checks.
constexpr uint32_t kPlacedBeside = 0x80400;                                              // +528
constexpr uint32_t kLeadMark = 0x1;     // +544
constexpr uint32_t kLeadBusy = 0x8;     // +532
constexpr uint32_t kEnteredBeside = 0x400;  // +552
constexpr uint32_t kStateFlagBit = 0x200;   // +564
constexpr int32_t kScoreMode = 4, kWirelessMode = 7;
// The pairing depends on this count: the partner of player p is (p + 2) % 4 and the sides are p %
// 2, so 0 and 2 stand against 1 and 3.
constexpr int32_t kPlayers = 4;

// A zero operand gives null, so a handler has to test the result or pass it to a function that
// accepts null.
FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(address); }
// A slot's object with character 0 counts as empty, just like a null pointer.
bool present(const FighterObject* f) { return f != nullptr && f->character != 0; }
bool helper(const FighterObject* f) { return (f->state_flags & kFighterCompanion) != 0; }
bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

// The owners' operations without operands, and those on the fighter in A (a second operand,
// when the form has one, is fetched and not used).
using PlainOp = void (*)(void);
// The entries must stay in the order of the enum below, because the rows store those values as
// cmd.arg.
constexpr PlainOp kPlainOps[] = {ChrTablesInit, ChrTablesReset, BtlControlPass, BtlFrameStep};
enum : uint8_t { kTablesInit, kTablesReset, kControlPass, kFrameStep };

uint32_t* plain(const SeqCmd& cmd) {
  kPlainOps[cmd.arg]();
  // The command has no operands and is one word long, so the next one follows directly.
  return cmd.pc + 1;
}
uint32_t* plain_after_one(const SeqCmd& cmd) {
  // The operand is decoded only to learn where the next command begins; the operation takes no
  // argument.
  const SeqOperands<1> ops(cmd);
  kPlainOps[cmd.arg]();
  return ops.next;
}

// In play: live (not removed) and with an action of the field.
bool in_play(const FighterObject* f) { return f != nullptr && (f->state_flags & kFighterRemoved) == 0 && ChrInPlay(f) != 0; }
void apply_speeds_in_play(FighterObject* f) {
  // in_play also covers null, so the script may pass an empty operand; a removed fighter or one
  // without an action of the field is skipped too.
  if (in_play(f)) ChrApplySpeeds(f);
}
void sync_from_model_in_play(FighterObject* f) {
  if (!in_play(f)) return;
  ChrSyncPositionFromModel(f);
  ChrSaveModelValue(f);
}
void take_owner_target(FighterObject* f) {
  const FighterObject* owner = ChrGetOwner(f);  // null for null
  // The owner's target is copied even when it is 0, which clears the fighter's own. Without an
  // owner the fighter keeps its target.
  if (owner != nullptr) f->target = owner->target;
}
// The task message block's first word has bit s or s + 16 for the fighter's slot s.
bool marked(const FighterObject* f) {
  // The slot is reduced to 0 to 31 to keep the shift inside the word. Slot 3 answers to bits 3 and
  // 19, but slot 20 only to bit 20, since 36 would lie outside.
  const uint32_t s = static_cast<uint32_t>(f->slot) % 32, word = GameSysWork.task_message.code;
  return ((word >> s) & 1) != 0 || (s + 16 < 32 && ((word >> (s + 16)) & 1) != 0);
}
void draw_marked(FighterObject* f) {
  if (f != nullptr && marked(f)) ChrDrawHandler(f);
}

using FighterOp = void (*)(FighterObject*);
// on_fighter passes the operand's address untested, so these functions can receive null. The
// operations defined above handle it themselves. The order must match the enum below.
constexpr FighterOp kFighterOps[] = {destroy_fighter, ChrControlStep, apply_speeds_in_play, sync_from_model_in_play,
                                     ChrDrawHandler,  [](FighterObject* f) { BtlComboBonus(f); }, take_owner_target, draw_marked};
enum : uint8_t { kDestroy, kControlStep, kApplySpeeds, kSyncModel, kDraw, kComboScore, kOwnerTarget, kDrawMarked };

uint32_t* on_fighter(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kFighterOps[cmd.arg](fighter_of(ops.op[0]));
  return ops.next;
}
uint32_t* on_fighter_of_two(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  kFighterOps[cmd.arg](fighter_of(ops.op[0]));
  return ops.next;
}

// Operands fetched, nothing done (55 also clears the results).
template <int Operands, int Words>
uint32_t* reserved(const SeqCmd& cmd) {
  const SeqOperands<Operands> ops(cmd);
  SeqInline in{ops.next};
  for (int i = 0; i < Words; ++i) in.word();
  // The results are cleared for the two-word form alone, which only row 55 uses. A new row with
  // two inline words would clear them as well.
  if (Words == 2) SeqSetResult(cmd.thread, 0);
  return in.at;
}

uint32_t* set_opponent(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // Only the low byte of the answer reaches the script.
  SeqSetResult(cmd.thread, static_cast<uint8_t>(ChrSetOpponent(fighter_of(ops.op[0]), fighter_of(ops.op[1]))));
  return ops.next;
}

enum WordOp : int32_t { kSet, kOr, kAnd, kAndNot, kTest, kXor, kDifference };
// Selectors 0 to 9 are the status words, and two named ones reach state_flags and the word at byte
// 32 of the battle record. Null means that the fighter has no such word, and word_op then changes
// nothing and answers 0.
uint32_t* word_of_selector(FighterObject* f, int32_t selector) {
  if (selector >= 0 && selector < 10) return &f->status[selector];
  if (selector == kChrWord528) return &f->state_flags;
  if (selector == kChrRecordWord && f->battle_record != 0) return SeqAddress(f->battle_record + 32);
  return nullptr;
}
uint32_t* word_op(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t form = static_cast<uint32_t>(in.word());
  // One inline word holds both choices, the selector in its low half and the operation in its high
  // half: 0x00010003 is selector 3 with kOr.
  const int32_t selector = static_cast<int16_t>(form), op = static_cast<int16_t>(form >> 16);
  FighterObject* f = fighter_of(ops.op[0]);
  const uint32_t b = *ops.op[1];
  uint32_t result = 0;
  // Testing either of these two status words goes through ChrFlagWord instead of a plain mask. The
  // other operations on them use the word directly.
  if (f != nullptr && op == kTest && (selector == kChrStatusWordA || selector == kChrStatusWordB)) {
    result = ChrFlagWord(f, selector, b);
  } else if (uint32_t* word = f != nullptr ? word_of_selector(f, selector) : nullptr) {
    switch (op) {
      // The writing operations answer with the new value of the word, so clearing its last bit
      // gives a false condition. kTest and kDifference only read, and the difference is 0 when the
      // word equals b.
      case kSet: result = *word = b; break;
      case kOr: result = *word |= b; break;
      case kAnd: result = *word &= b; break;
      case kAndNot: result = *word &= ~b; break;
      case kTest: result = *word & b; break;
      case kXor: result = *word ^= b; break;
      case kDifference: result = *word - b; break;
      default: break;
    }
  }
  cmd.thread->r[kSeqCondition] = result;
  // A test on an existing fighter answers in the condition alone and leaves the script's result
  // register as it was. With a null fighter both registers become 0.
  if (op != kTest || f == nullptr) cmd.thread->r[kSeqResult] = result;
  return in.at;
}

uint32_t* team_count_flags(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  // SeqSetResult serves the count and the condition together, so a script can branch on a count
  // other than 0 without comparing.
  SeqSetResult(cmd.thread, ChrCountTeamFlags(SeqInt(ops.op[0]), SeqInt(ops.op[1]), *ops.op[2]));
  return ops.next;
}
uint32_t* others_count_flags(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ChrCountOthersWithFlags(fighter_of(ops.op[0]), SeqInt(ops.op[1]), *ops.op[2])));
  return ops.next;
}

uint32_t* fighters_settled(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint8_t>(BtlFightersSettled(SeqInt(ops.op[0]))));
  return ops.next;
}
uint32_t* fighter_marked(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  // Null answers 0, and the result register keeps its value.
  cmd.thread->r[kSeqCondition] = f != nullptr && marked(f) ? 1 : 0;
  return ops.next;
}
uint32_t* fighter_is_active(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  cmd.thread->r[kSeqCondition] = static_cast<uint8_t>(BtlIsActive(fighter_of(ops.op[0]), 1));
  return ops.next;
}
uint32_t* package_path(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ChrBuildPackagePath(nullptr, SeqInt(ops.op[0]), SeqInt(ops.op[1]))));
  return ops.next;
}
uint32_t* pairing_word(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // Only operand 0 reads the battle's word; another value answers 0.
  SeqSetResult(cmd.thread, *ops.op[0] != 0 ? 0 : static_cast<uint32_t>(GameBattle.no_draw));
  return ops.next;
}

// Lookups by a number: slot, player, team.
using LookupFn = FighterObject* (*)(int32_t);
// Rows 20 to 22 pass the index as cmd.arg, so this order decides which kind of number each of them
// takes.
constexpr LookupFn kLookups[] = {ChrGetBySlot, ChrGetByPlayer, ChrGetTeamFirst};
uint32_t* lookup(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(kLookups[cmd.arg](SeqInt(ops.op[0]))));
  return ops.next;
}

// r19 the object and r21 1, or both 0 for none.
void set_found(SeqThread* thread, const FighterObject* found) {
  thread->r[kSeqResult] = SeqWordOf(found);
  thread->r[kSeqCondition] = found != nullptr ? 1 : 0;
}
uint32_t* fighter_owner(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  set_found(cmd.thread, ChrGetOwner(fighter_of(ops.op[0])));
  return ops.next;
}
uint32_t* team_member(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  set_found(cmd.thread, ChrGetTeamMember(fighter_of(ops.op[0]), SeqInt(ops.op[1])));
  return ops.next;
}
uint32_t* fighter_linked(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  // A null fighter and a fighter whose last_companion is 0 look the same to the script: result and
  // condition are both 0.
  set_found(cmd.thread, f != nullptr ? object_at(f->last_companion) : nullptr);
  return ops.next;
}

uint32_t* score_add(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  // The last two operands are reduced to 0 or 1, so a script may pass other non-zero values for
  // true.
  BtlAddScore(fighter_of(ops.op[0]), SeqInt(ops.op[1]), *ops.op[2] != 0 ? 1 : 0, *ops.op[3] != 0 ? 1 : 0);
  return ops.next;
}

// A score record's index: one of the four, else the game stops.
int32_t score_record(const SeqCmd& cmd, const uint32_t* operand) {
  const int32_t t = SeqInt(operand);
  // The index is checked before it reaches the score functions; score_clear and score_set both
  // come through here.
  if (t < 0 || t >= kScoreRecords) SeqFatal(cmd.context, cmd.pc, "score record outside the four");
  return t;
}
uint32_t* score_clear(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // cmd.arg is 0 in row 28, which clears the points, and 1 in row 30, which clears the wins.
  const int32_t t = score_record(cmd, ops.op[0]);
  (cmd.arg == 0 ? ScoreClearPoints : ScoreClearWins)(t);
  return ops.next;
}
uint32_t* wins_add(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  ScoreAddWin(SeqInt(ops.op[0]));
  return ops.next;
}
using ScoreSetFn = void (*)(int32_t, int32_t);
constexpr ScoreSetFn kScoreSets[] = {ScoreSetPoints, [](int32_t t, int32_t v) { ScoreSetValue(t, v); }, ScoreSetCounter};
enum : uint8_t { kScorePoints, kScoreValue, kScoreCounter };
uint32_t* score_set(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  kScoreSets[cmd.arg](score_record(cmd, ops.op[0]), SeqInt(ops.op[1]));
  // Only the value form answers, with 0. Setting points or the counter leaves both registers
  // alone.
  if (cmd.arg == kScoreValue) SeqSetResult(cmd.thread, 0);
  return ops.next;
}

// The rule bit of each team's lead (RoundFlags), and the bit naming every team.
constexpr uint32_t kTeamRuleBits[] = {0x1000, 0x2000, 0x4000, 0x8000};
// kHandicapRules holds two bits, and either of them is enough for the adjustment in match_point.
constexpr uint32_t kAllTeams = 0x10000, kHandicapRules = 0x20004;
// The range test must come first because the team is used as an index into the four rule bits. A
// team outside the range has no lead.
bool team_rule_bit(int32_t team) {
  return team >= 0 && team < kTeamLists && (GameBattle.round_flags & kTeamRuleBits[team]) != 0;
}
uint32_t* match_point(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  uint32_t result = 0;
  if (f != nullptr) {
    int32_t won = f->rounds_won;
    // With a non-zero second operand and a handicap rule, a team holding its rule bit is rated one
    // round lower. For rounds_to_win 3 the point is reached at 2 wins, so such a team with 2 wins
    // counts as 1 and gets 0.
    if (*ops.op[1] != 0 && (GameBattle.round_flags & kHandicapRules) != 0 && team_rule_bit(f->team)) --won;
    result = won >= GameBattle.rounds_to_win - 1 ? 1 : 0;
  }
  SeqSetResult(cmd.thread, result);
  return ops.next;
}

// The score formulas of the result screens, on one operand or two.
using FormulaOne = int32_t (*)(int32_t);
// The order follows the enum below, whose values the rows store as cmd.arg; kFormulasTwo works the
// same way with its own enum.
constexpr FormulaOne kFormulasOne[] = {ScoreFormulaE, ScoreFormulaD, ScoreTimeBonus};
enum : uint8_t { kBonusRounds, kBonusPerUnit, kBonusTime };
uint32_t* bonus_one(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(kFormulasOne[cmd.arg](SeqInt(ops.op[0]))));
  return ops.next;
}
using FormulaTwo = int32_t (*)(int32_t, int32_t);
constexpr FormulaTwo kFormulasTwo[] = {ScoreFormulaA, ScoreFormulaB, ScoreFormulaC};
enum : uint8_t { kBonusPairA, kBonusDifference, kBonusPairB };
uint32_t* bonus_two(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(kFormulasTwo[cmd.arg](SeqInt(ops.op[0]), SeqInt(ops.op[1]))));
  return ops.next;
}

uint32_t* side_decided(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  uint32_t result = 0;
  if (GameBattle.game_mode == kScoreMode && f != nullptr && f->player >= 0 && f->player < kPlayers) {
    // player ^ 1 is the opposite side, pairing 0 with 1 and 2 with 3. The answer is 1 only while
    // the own side's state is 2 and the other's is still 0. Other game modes and players outside 0
    // to 3 give 0.
    result = GameBattle.side_results[f->player].state == 2 && GameBattle.side_results[f->player ^ 1].state == 0 ? 1 : 0;
  }
  SeqSetResult(cmd.thread, result);
  return ops.next;
}
uint32_t* entries_have_extra(const SeqCmd& cmd) {
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(PlayerEntriesHaveExtra());
  return cmd.pc + 1;
}

// Partner pairing: the first rule places the partners of players 2 and 3 beside theirs, the
// second only marks them.
constexpr float kBesideX = 0.64f, kBesideZ = 1.0f;
// pair_player requests the first action for a fighter under the placing rule and the second for
// one that is only marked.
constexpr int32_t kEnterBesideAction = 20, kEnterMarkedAction = 388;
void place_beside(FighterObject* f, const FighterObject* q) {
  // The offset runs along the world axes and ignores facing. Beside player 0 at x 1 and z 2 the
  // fighter gets x 0.36 and z 1; beside another player x would be 1.64.
  f->position[0] = q->player == 0 ? q->position[0] - kBesideX : q->position[0] + kBesideX;
  f->position[1] = 0.0f;
  f->position[2] = q->position[2] - kBesideZ;
  if (f->model != 0) {
    // The model's root receives the same point, so model and position agree at once. A fighter
    // without a model only gets its position.
    const SdkVec3 root = {f->position[0], f->position[1], f->position[2]};
    MdlSetRootPos(reinterpret_cast<ModelInstance*>(f->model), &root);
  }
  f->status[kFighterStatus552] |= kEnteredBeside;
}
void pair_player(int32_t p, bool place) {
  FighterObject* f = ChrGetByPlayer(p);
  if (f == nullptr) return;
  // The modulo pairs 0 with 2 and 1 with 3 in both directions. Players 2 and 3 are then flagged
  // and given an action, while 0 and 1 go on to receive an opponent.
  ChrSetPartner(f, ChrGetByPlayer((p + 2) % kPlayers));
  if (p >= 2) {
    f->state_flags |= kPlacedBeside;
    f->requested_action = place ? kEnterBesideAction : kEnterMarkedAction;
    const FighterObject* q = ChrGetPartner(f);
    // The rule asks for a place, but without a partner there is nothing to stand beside. Flags and
    // action are set all the same.
    if (place && q != nullptr) place_beside(f, q);
    return;
  }
  // The old target is dropped before the change, so ChrChangeOpponent starts without one. Player 0
  // gets player 1 and player 1 gets player 0.
  f->target = 0;
  ChrChangeOpponent(f, ChrGetByPlayer((p + 1) % 2));
}
// Of the twelve player indexes only players 0-3 have rule bits.
uint32_t* pair_by_flags(const SeqCmd& cmd) {
  for (int32_t p = 0; p < kPlayers; ++p) {
    // Players 0 and 2 share the bits 0x4 and 0x1, players 1 and 3 the bits 0x8 and 0x2. When both
    // bits of a side are set, the placing rule wins.
    const uint32_t first = p % 2 == 0 ? 0x4 : 0x8, second = p % 2 == 0 ? 0x1 : 0x2;
    if ((GameBattle.side_flags & first) != 0) {
      pair_player(p, true);
    } else if ((GameBattle.side_flags & second) != 0) {
      pair_player(p, false);
    }
  }
  return cmd.pc + 1;
}

uint32_t* motion_flags_op(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  uint32_t* flags = f != nullptr ? SeqAddress(f->side_record) : nullptr;
  // Without a fighter or its record nothing is changed, and the registers keep their old values
  // even for the test in operation 4.
  if (flags == nullptr) return ops.next;
  const uint32_t c = *ops.op[2];
  // The numbering differs from WordOp: 1 clears bits and 2 sets them. Operation 4 alone answers
  // the script.
  switch (SeqInt(ops.op[1])) {
    case 0: *flags = c; break;
    case 1: *flags &= ~c; break;
    case 2: *flags |= c; break;
    case 3: *flags ^= c; break;
    case 4: SeqSetResult(cmd.thread, *flags & c); break;
    default: break;
  }
  return ops.next;
}
uint32_t* guard_meter(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  SeqSetResult(cmd.thread, f != nullptr ? static_cast<uint32_t>(f->guard_meter) : 0);
  return ops.next;
}
// The inline word is read; the class bits depend on the fighter and its partner alone.
uint32_t* pair_class(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  in.word();
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ChrGetPairClass(fighter_of(ops.op[0]))));
  return in.at;
}
uint32_t* fighter_partner(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(ChrGetPartner(fighter_of(ops.op[0]))));
  return ops.next;
}

// Opponent pairing: targets cleared first in mode 1, then the sides paired or, in a
// four-player battle, each fighter given its nearest opponent.
void clear_target(FighterObject* f) {
  f->target = 0;
  // The word at byte 16 of the CPU state is cleared along with the target when the fighter has
  // such a state.
  if (f->cpu_state != 0) *SeqAddress(f->cpu_state + 16) = 0;
}
uint32_t* pair_opponents(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  FighterObject* f[kPlayers];
  for (int32_t p = 0; p < kPlayers; ++p) f[p] = ChrGetByPlayer(p);
  // Another mode keeps the old targets, and the pairing below then works on top of them.
  if (SeqInt(ops.op[0]) == 1) {
    for (FighterObject* each : f) {
      if (each != nullptr) clear_target(each);
    }
  }
  // In a four-player battle the nearest opponent decides, and both the fixed pairing and the
  // partner links below are skipped.
  if (four_players()) {
    for (FighterObject* each : f) {
      if (each != nullptr) ChrPickNearestOpponent(each);
    }
    return ops.next;
  }
  // The fixed pairing needs both leads. Players 0 and 2 are then set against player 1, and players
  // 1 and 3 against player 0, so a partner is given the opposing lead and not the opposing
  // partner.
  if (f[0] != nullptr && f[1] != nullptr) {
    ChrSetOpponent(f[0], f[1]);
    ChrSetOpponent(f[1], f[0]);
    ChrSetOpponent(f[2], f[1]);
    ChrSetOpponent(f[3], f[0]);
  }
  for (int32_t side = 0; side < 2; ++side) {
    FighterObject *lead = f[side], *partner = f[side + 2];
    if ((GameBattle.side_flags & (side == 0 ? 0x4u : 0x8u)) == 0 || lead == nullptr || partner == nullptr) continue;
    // The link is made in both directions, so either fighter finds the other. It depends on the
    // side's own bit, 0x4 for side 0 and 0x8 for side 1.
    ChrSetPartner(lead, partner);
    ChrSetPartner(partner, lead);
  }
  return ops.next;
}

uint32_t* side_leader(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  int32_t side = f->player;
  // A non-zero byte in the command asks for the side of the fighter's target. This form needs a
  // target, and the game stops without one.
  if (SeqByte2(cmd.pc) != 0) {
    const FighterObject* target = ChrGetTarget(f);
    if (target == nullptr) SeqFatal(cmd.context, cmd.pc, "side of a fighter without a target");
    side = target->player;
  }
  SeqSetResult(cmd.thread, SeqWordOf(ChrGetSideLeader(side)));
  return ops.next;
}
uint32_t* is_side_leader(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ChrIsSideLeader(SeqObject<FighterObject>(cmd, ops.op[0]))));
  return ops.next;
}

// The leading team by the rule bits (the last set bit of teams 0-3, then all teams naming
// team 0); -1 for none.
int32_t leading_team() {
  int32_t team = -1;
  for (int32_t t = 0; t < kTeamLists; ++t) {
    // A later team replaces an earlier one: with the bits of teams 1 and 2 set the answer is 2.
    // The bit for all teams overrides that with 0.
    if (team_rule_bit(t)) team = t;
  }
  if ((GameBattle.round_flags & kAllTeams) != 0) team = 0;
  return team;
}
// The objects of a team list that count for its lead: present and not a helper.
template <typename Visit>
void each_member(int32_t team, Visit visit) {
  // The visitor returns true to go on and false to end the walk. Members come in list order, on
  // which the "first" choices of the lead functions depend.
  for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
    if (present(node->object) && !helper(node->object) && !visit(node->object)) return;
  }
}
void set_lead_mark(FighterObject* f, bool on) {
  // Callers pass lookup results straight in, so a missing player or an empty team is simply
  // skipped.
  if (f == nullptr) return;
  f->status[kFighterStatus544] = on ? f->status[kFighterStatus544] | kLeadMark : f->status[kFighterStatus544] & ~kLeadMark;
}
uint32_t* pick_lead(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const int32_t mode = SeqInt(ops.op[0]);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(-1);
  cmd.thread->r[kSeqCondition] = 0;
  if (mode == 0) {
    // Old marks are taken from players 0 to 3 before new ones are set. With operand 0 the marks
    // then go to players 0 and 1, otherwise to the first fighter of each team.
    for (int32_t p = 0; p < kPlayers; ++p) set_lead_mark(ChrGetByPlayer(p), false);
    if (*ops.op[1] == 0) {
      set_lead_mark(ChrGetByPlayer(0), true);
      set_lead_mark(ChrGetByPlayer(1), true);
    } else {
      for (int32_t t = 0; t < kTeamLists; ++t) set_lead_mark(ChrGetTeamFirst(t), true);
    }
    cmd.thread->r[kSeqResult] = 0;
    cmd.thread->r[kSeqCondition] = 1;
    return ops.next;
  }
  if (mode != 1) SeqFatal(cmd.context, cmd.pc, "lead choice mode other than 0 and 1");
  const int32_t team = leading_team();
  // No leading team answers 0 in both registers, so the condition is what separates this from
  // player 0.
  if (team < 0) {
    SeqSetResult(cmd.thread, 0);
    return ops.next;
  }
  // Player 0 is also the answer when no member of the leading team carries the mark, and the
  // condition is 1 in that case too.
  int32_t player = 0;
  each_member(team, [&](FighterObject* m) {
    // The walk ends at the first marked member, so with several marks the order of the team list
    // decides.
    if ((m->status[kFighterStatus544] & kLeadMark) == 0) return true;
    player = m->player;
    return false;
  });
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(player);
  cmd.thread->r[kSeqCondition] = 1;
  return ops.next;
}

bool any_busy_lead() {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    // The scan covers all object slots and not just the leading team. Empty slots, helpers and
    // fighters out of the count or retired cannot hold the lead back.
    if (!present(f) || helper(f) || (f->state_flags & (kOutOfCount | kRetired)) != 0) continue;
    if ((f->status[kFighterStatus532] & kLeadBusy) != 0) return true;
  }
  return false;
}
bool retired(const FighterObject* f) { return (f->state_flags & kRetired) != 0; }
bool out_of_count(const FighterObject* f) { return (f->state_flags & kOutOfCount) != 0; }
// Only in these two mode pairs are retired members left out of the count in two_side_lead;
// elsewhere they are counted and may be marked.
bool retired_skipped() {
  return (GameBattle.game_mode == 2 && GameBattle.game_sub_mode == 1) ||
         (GameBattle.game_mode == kWirelessMode && GameBattle.game_sub_mode == 2);
}
// The answer is 1 when exactly one counted member is idle and none is still acting. One idle and
// one acting member give 0, and so do two idle ones, since marks is then 2.
uint32_t two_side_lead(int32_t team) {
  FighterObject* first = nullptr;
  int32_t counted = 0, marks = 0;
  bool busy = false;
  each_member(team, [&](FighterObject* m) {
    set_lead_mark(m, false);
    if (first == nullptr) first = m;
    // When the bit names all teams, each visited member that is not retired is marked, and the
    // function answers 1 without looking at actions.
    if ((GameBattle.round_flags & kAllTeams) != 0) {
      set_lead_mark(m, !retired(m));
      return true;
    }
    if (out_of_count(m) || (retired_skipped() && retired(m))) return true;
    ++counted;
    // Action 0 means idle here. An acting member makes the side busy unless it is retired, so a
    // retired one cannot delay the answer.
    if (m->action == 0) {
      set_lead_mark(m, true);
      ++marks;
    } else if (!retired(m)) {
      busy = true;
    }
    return true;
  });
  if ((GameBattle.round_flags & kAllTeams) != 0) return 1;
  // If all members were left out, the first one stands in for the team, which makes the answer 1.
  if (counted == 0 && first != nullptr) {
    set_lead_mark(first, true);
    marks = 1;
    busy = false;
  }
  return marks == 1 && !busy ? 1 : 0;
}
// This differs from two_side_lead in that several idle members are accepted, with the mark going
// to the first of them only.
uint32_t four_player_lead(int32_t team) {
  FighterObject* first = nullptr;
  bool counted = false, idle_marked = false, stopped = false;
  const bool all = (GameBattle.round_flags & kAllTeams) != 0;
  each_member(team, [&](FighterObject* m) {
    set_lead_mark(m, false);
    if (first == nullptr) first = m;
    if (all || out_of_count(m)) return true;
    counted = true;
    // A single acting member ends the walk with answer 0. Marks already set in this walk stay
    // until a later call clears them, so only an answer of 1 makes them usable.
    if (m->action != 0) {
      stopped = true;
      return false;
    }
    if (!idle_marked) set_lead_mark(m, true);
    idle_marked = true;
    return true;
  });
  if (stopped) return 0;
  // With the bit for all teams, or with nobody counted, the first member takes the mark. An empty
  // team leaves first null, which set_lead_mark accepts.
  if (all || !counted) set_lead_mark(first, true);
  return 1;
}
uint32_t* lead_ready(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const int32_t team = leading_team();
  uint32_t result = 0;
  // The marks are rewritten only when a team leads, no event is pending and no fighter is busy.
  // Otherwise the script gets 0 and the earlier marks stay, so it can ask again later.
  if (team >= 0 && GameEventBlock.event.kind == 0 && !any_busy_lead()) {
    result = four_players() ? four_player_lead(team) : two_side_lead(team);
  }
  cmd.thread->r[kSeqCondition] = result;
  return ops.next;
}

uint32_t* motion_data_word(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* f = fighter_of(ops.op[0]);
  const uint32_t* player = f != nullptr ? SeqAddress(f->side_record) : nullptr;
  // The second word of the side record is the address of the data, and the answer is its word at
  // byte 164. A missing fighter, record or data block gives 0.
  const uint32_t* data = player != nullptr ? SeqAddress(player[1]) : nullptr;
  SeqSetResult(cmd.thread, data != nullptr ? data[164 / 4] : 0);
  return ops.next;
}

// The index of a fighter in its team's order, with characters 77 and 79 taking the last places.
constexpr int32_t kLastCharacter = 79, kBeforeLastCharacter = 77;
// The places run from 3 to 5. A single special character takes 5 and the others keep their order
// in 3 and 4: with it at position 1, position 0 gets 3 and position 2 gets 4. With both present,
// 79 takes 5, 77 takes 4 and the third fighter 3.
int32_t order_of_three(int32_t own, int32_t character, int32_t at77, int32_t at79) {
  if (at77 >= 0 && at79 >= 0) return character == kLastCharacter ? 5 : character == kBeforeLastCharacter ? 4 : 3;
  const int32_t special = at77 >= 0 ? at77 : at79;
  if (special < 0) return 3 + own;
  if (own == special) return 5;
  if (special == 0) return 2 + own;
  if (special == 1) return own == 2 ? 4 : 3 + own;
  return 3 + own;
}
// The places are 1 and 2. A single special character takes 2 and its teammate 1 wherever they
// stand in the list; with both present 79 comes last.
int32_t order_of_two(int32_t own, int32_t character, int32_t at77, int32_t at79) {
  if (at77 >= 0 && at79 >= 0) return character == kLastCharacter ? 2 : 1;
  const int32_t special = at77 >= 0 ? at77 : at79;
  if (special < 0) return 1 + own;
  return own == special ? 2 : 1;
}
uint32_t* team_order_index(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const FighterObject* a = fighter_of(ops.op[0]);
  int32_t count = 0, own = -1, at77 = -1, at79 = -1;
  if (a != nullptr && a->team >= 0 && a->team < kTeamLists) {
    each_member(a->team, [&](FighterObject* m) {
      // These members are not counted and do not shift the positions. If the fighter asked about
      // is one of them, own stays -1 and the command answers 0.
      if ((m->state_flags & kPartnerOrExtra) != 0) return true;
      if (m == a) own = count;
      if (m->character == kBeforeLastCharacter) at77 = count;
      if (m->character == kLastCharacter) at79 = count;
      ++count;
      return true;
    });
  }
  // Both registers become 0 here. A team of one also has index 0, so the script must use the
  // condition to tell the cases apart.
  if (own < 0 || count < 1 || count > 3) {
    SeqSetResult(cmd.thread, 0);
    return ops.next;
  }
  // The team sizes use separate ranges: 0 for one member, 1 to 2 for two and 3 to 5 for three, so
  // the index alone also tells the size.
  const int32_t index = count == 1   ? 0
                        : count == 2 ? order_of_two(own, a->character, at77, at79)
                                     : order_of_three(own, a->character, at77, at79);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(index);
  cmd.thread->r[kSeqCondition] = 1;
  return ops.next;
}

// A four-player wireless battle tells the peers each new state value with the fighter's action.
uint32_t* publish_state(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = fighter_of(ops.op[0]);
  const int32_t value = SeqInt(ops.op[1]);
  // A value equal to the stored one is not sent again, so repeating the command in later frames
  // causes no traffic until the value changes.
  if (!four_players() || GameBattle.game_mode != kWirelessMode || f == nullptr || f->net_detail == value) return ops.next;
  f->net_detail = value;
  AdhocActionRecord record = {};
  record.action = f->action;
  record.detail = value;
  record.flag = (f->status[kFighterStatus564] & kStateFlagBit) != 0 ? 1 : 0;
  // The record's own fields are filled before this call and the message goes out after it, so the
  // peers get the record as ChrCharStateFlag leaves it.
  ChrCharStateFlag(f, reinterpret_cast<uint8_t*>(&record));
  AdhocSendStateMsg3(f->player, &record);
  return ops.next;
}

uint32_t* entry_is_lead_class(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(PlayerEntryIsLeadClass(SeqInt(ops.op[0]))));
  return ops.next;
}

// The first column is the sub-command number and the second becomes cmd.arg. Handlers shared by
// several rows depend on it, such as lookup with 0 to 2 in rows 20 to 22, so it must stay a valid
// index into the handler's table.
constexpr SeqSubRow kRows[] = {
    {0, kTablesInit, plain},             {1, kTablesReset, plain},           {2, kDestroy, on_fighter_of_two},
    {3, kControlPass, plain_after_one},  {4, kControlStep, on_fighter_of_two}, {5, kApplySpeeds, on_fighter_of_two},
    {6, kSyncModel, on_fighter},         {7, kFrameStep, plain_after_one},   {8, 0, reserved<1, 1>},
    {9, kDraw, on_fighter},              {10, 0, set_opponent},              {11, 0, word_op},
    {12, 0, team_count_flags},           {13, 0, others_count_flags},        {14, 0, fighters_settled},
    {15, 0, fighter_marked},             {16, 0, fighter_is_active},         {17, 0, package_path},
    {18, 0, pairing_word},               {19, 0, reserved<3, 0>},            {20, 0, lookup},
    {21, 1, lookup},                     {22, 2, lookup},                    {23, 0, fighter_owner},
    {24, 0, team_member},                {25, 0, fighter_linked},            {26, 0, score_add},
    {27, kComboScore, on_fighter},       {28, 0, score_clear},               {29, 0, wins_add},
    {30, 1, score_clear},                {31, 0, match_point},               {32, kScorePoints, score_set},
    {33, kBonusRounds, bonus_one},       {34, kBonusPerUnit, bonus_one},     {35, kBonusPairA, bonus_two},
    {36, kBonusDifference, bonus_two},   {37, kBonusPairB, bonus_two},       {38, kScoreValue, score_set},
    {39, kBonusTime, bonus_one},         {40, kScoreCounter, score_set},     {41, 0, side_decided},
    {42, 0, entries_have_extra},         {43, kOwnerTarget, on_fighter},              {44, kDrawMarked, on_fighter},
    {45, 0, pair_by_flags},              {46, 0, motion_flags_op},           {47, 0, guard_meter},
    {48, 0, pair_class},                 {49, 0, fighter_partner},           {50, 0, pair_opponents},
    {51, 0, side_leader},                {52, 0, is_side_leader},            {53, 0, pick_lead},
    {54, 0, lead_ready},                 {55, 0, reserved<1, 2>},            {56, 0, motion_data_word},
    {57, 0, team_order_index},           {58, 0, publish_state},             {59, 0, entry_is_lead_class},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFighterRoster(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
