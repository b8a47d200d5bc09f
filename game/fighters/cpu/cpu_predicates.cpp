/*
 * Answers yes-or-no questions about a fighter from its status bits, action number and attack
 * record, without writing anything. CpuIsOpening compares two fighters with the help of the
 * asker's knowledge: its first test rules an opening out, and after that a single sign on `b` is
 * enough, CpuAttackEnding being one of them.
 */
#include "fighters/cpu/cpu_situation.h"

namespace {

uint32_t word(const FighterObject* x, int32_t index) { return x->status[index]; }

}  // namespace

extern "C" {

int32_t CpuOwnFree(const FighterObject* f) {
  if ((word(f, kFighterStatus532) & 0x800000) != 0) return 1;
  switch (f->action) {
    case 51: case 52: case 53: case 98: case 99: return 1;
    default: return 0;
  }
}

int32_t CpuAttackEnding(const FighterObject* b) {
  return (word(b, kFighterStatus532) & 0x2000) != 0 && b->attack_set.ended_time > 0.0f &&
                 (word(b, kFighterStatus560) & 0x60000) == 0 && (word(b, kFighterStatus540) & 0x40000) != 0
             ? 1
             : 0;
}

int32_t CpuIsOpening(const FighterObject* a, const FighterObject* b, const CpuKnowledge* k) {
  const uint32_t a532 = word(a, kFighterStatus532), b532 = word(b, kFighterStatus532);
  // Has to stay first, since the later tests return 1 without looking at these bits again.
  if ((a532 & 0x700008) != 0 || (b532 & 0x600000) != 0) return 0;
  if ((word(b, kFighterStatus540) & 0x30000) != 0) return 1;
  if ((b532 & 0x100000) != 0 && (word(b, kFighterStatus548) & 0x3800) != 0) return 1;
  if (b->action == 79 || b->action == 34 || (b532 & 0x8000000) != 0) return 1;
  if ((b532 & 0x2000) != 0 && (b->attack_set.state & 0x4) != 0 && (k->flags & (kCpuRepeatsA | kCpuRepeatsB)) == 0) {
    // With flag 0x4 the status bits decide; without it, the attack is open while no shot is known
    // or its distance is zero.
    const bool open = (b->attack_set.flags_a & 0x4) != 0 ? (word(b, kFighterStatus540) & 0x140) == 0
                                                         : k->shot_distance == 0.0f || (k->flags & kCpuShotExists) == 0;
    if (open && (a532 & 0x700000) == 0) return 1;
  }
  if (CpuAttackEnding(b) != 0 && (k->flags & kCpuShotNotCloser) != 0) return 1;
  if ((b532 & 0x100000) != 0 && (word(b, kFighterStatus548) & 0x20000000) != 0) return 1;
  return 0;
}

}  // extern "C"
