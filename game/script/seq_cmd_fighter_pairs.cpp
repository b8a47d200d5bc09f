// Group 71's fighter calls and queries: the layers' reset, a helper's combat reset, the boost
// mode's request, start and end, the side and tag-pair flags, the partner switch, the pair's
// entry action and link words, the tag member's take-over, the voices by kind and by time,
// the rush framing, timed states, the pad's feedback, and the other fighter's program base.
#include "battle/chr_combat_reset.h"
#include "battle/chr_pair_links.h"
#include "battle/chr_voices.h"
#include "battle/side_flags.h"
#include "fighters/chr_boost_mode.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_props.h"
#include "fighters/chr_status.h"
#include "fighters/chr_tag_life.h"
#include "fighters/fighter_input.h"
#include "script/seq_fighter_action_rows.h"
#include "script/seq_task.h"

namespace {

using FighterFn = void (*)(FighterObject*);
constexpr FighterFn kCalls[] = {ChrPropsReset,     ChrResetIfCompanion, ChrRequestBoost,
                                ChrLeaveBoostMode, ChrSetLinkDefault,   [](FighterObject* f) { ChrPlayCallVoice(f); }};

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
    {BtlClashFace, 1, true},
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

// A; inline the signed halves a, b (one word), c and d (the next): into a human fighter's pad,
// values b and c in its feedback channel a (arg kSeqPadChannel), or a to d as the request on
// both channels.
uint32_t* SeqPadRequest(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t ab = static_cast<uint32_t>(in.word()), cd = static_cast<uint32_t>(in.word());
  const int16_t a = static_cast<int16_t>(ab & 0xFFFF), b = static_cast<int16_t>(ab >> 16);
  const int16_t c = static_cast<int16_t>(cd & 0xFFFF), d = static_cast<int16_t>(cd >> 16);
  const FighterObject* f = SeqFighterOf(ops.op[0]);
  if (cmd.arg == kSeqPadChannel) {
    ChrPadFeedbackB(f, a, b, c);
  } else {
    ChrPadFeedback(f, a, b, c, d);
  }
  return in.at;
}

// A, B voice group: one of the group's two voices.
uint32_t* SeqVoiceKind(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrPlayVoiceSet(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]));
  return ops.next;
}

// A, B target; inline the state's flags, the way it is applied (set, extend, remove) and its
// frames.
uint32_t* SeqTimedState(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t flags = static_cast<uint32_t>(in.word());
  const int32_t type = in.word(), frames = in.word();
  ChrApplyTimedState(SeqFighterOf(ops.op[0]), SeqInt(ops.op[1]), flags, frames, type);
  return in.at;
}

// A: the script ignores its events, and A's script runs on the program base of the fighter
// holding A (else of its opponent, else it keeps its own).
uint32_t* SeqShareTimeBase(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqHeaderOf(cmd.context)->w[kSeqScriptFlags] |= kSeqIgnoreEvents;
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const auto* other = reinterpret_cast<const FighterObject*>(f->holder != 0 ? f->holder : f->target);
  if (other == nullptr) return ops.next;
  // Both task kinds begin with their script's context.
  const auto* mine = reinterpret_cast<const SeqPlainTask*>(f->task);
  const auto* theirs = reinterpret_cast<const SeqPlainTask*>(other->task);
  if (mine == nullptr || theirs == nullptr) SeqFatal(cmd.context, cmd.pc, "fighter without a script");
  SeqHeaderOf(&mine->context)->w[kSeqCurrentBase] = SeqWordOf(theirs->context.program_base);
  return ops.next;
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
