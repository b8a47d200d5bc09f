// Group 71's fighter calls and queries: the layers' reset, a helper's combat reset, the boost
// mode's request, start and end, the side and tag-pair flags, the partner switch, the pair's
// entry action and link words, the tag member's take-over, and the pad's feedback channel.
#include "battle/chr_combat_reset.h"
#include "battle/chr_pair_links.h"
#include "battle/side_flags.h"
#include "fighters/chr_boost_mode.h"
#include "fighters/chr_props.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tag_life.h"
#include "fighters/fighter_input.h"
#include "script/seq_fighter_action_rows.h"

namespace {

using FighterFn = void (*)(FighterObject*);
constexpr FighterFn kCalls[] = {ChrPropsReset, ChrResetIfCompanion, ChrRequestBoost, ChrLeaveBoostMode,
                                ChrSetLinkDefault};

// A query's callee, its operand count, and whether it answers a flag: its low byte into r21
// alone (else the whole value into r19 and r21).
struct Query {
  int32_t (*fn)(FighterObject*);
  int operands;
  bool flag;
};
constexpr Query kQueries[] = {
    {[](FighterObject* f) { return ChrInBoostMode(f); }, 1, false},
    {[](FighterObject* f) { return ChrSideFlagSet(f); }, 1, true},
    {[](FighterObject* f) { return ChrSideFlagLowSet(f); }, 1, true},
    {[](FighterObject* f) { return ChrCanSwitchPartner(f); }, 1, false},
    {[](FighterObject* f) { return ChrTeamAttackEntry(f); }, 1, false},
    {ChrShareTagLife, 2, true},  // B is read and not used
};

}  // namespace

uint32_t* SeqFighterCall(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kCalls[cmd.arg](SeqFighterOf(ops.op[0]));
  return ops.next;
}

uint32_t* SeqFighterQuery(const SeqCmd& cmd) {
  const Query& q = kQueries[cmd.arg];
  uint32_t* a = nullptr;
  uint32_t* next = nullptr;
  if (q.operands == 1) {
    const SeqOperands<1> ops(cmd);
    a = ops.op[0], next = ops.next;
  } else {
    const SeqOperands<2> ops(cmd);
    a = ops.op[0], next = ops.next;
  }
  const int32_t answer = q.fn(SeqFighterOf(a));
  if (q.flag) {
    cmd.thread->r[kSeqCondition] = static_cast<uint8_t>(answer);
  } else {
    SeqSetResult(cmd.thread, static_cast<uint32_t>(answer));
  }
  return next;
}

// A; inline a and b (the halves of one word), c (the low half of the next): value b and c
// into the feedback channel a of a human fighter's pad.
uint32_t* SeqPadRequest(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t ab = static_cast<uint32_t>(in.word());
  const int32_t c = in.half();
  ChrPadFeedbackB(SeqFighterOf(ops.op[0]), static_cast<int16_t>(ab & 0xFFFF), static_cast<int16_t>(ab >> 16), c);
  return in.at;
}

// A; an inline float the boost mode does not read (its length comes from the player's entry).
uint32_t* SeqEnterBoost(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  ChrEnterBoostMode(SeqFighterOf(ops.op[0]));
  return ops.next + 1;
}

// A, B action; one inline word read past: the partner's link word, its result's low byte.
uint32_t* SeqPartnerNote(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint8_t>(ChrSetLinkWord(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]))));
  return ops.next + 1;
}
