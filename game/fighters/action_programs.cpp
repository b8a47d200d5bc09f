/*
 * Steps a fighter's bound programs once per frame and turns the winning firing into one ring
 * decision. ChrBindActionTable has to set the program positions first; ChrRunActionPrograms then
 * drives a ProgramRun, which measures each instruction with length before step executes it, and
 * the Flow that comes back tells run whether to go on, save its place, rebind or give up. Entries
 * keep their position, window and action list between frames, while the condition block is one
 * global shared by the programs of all fighters. A pending decision holds back the whole pass
 * until the read index moves on.
 */
#include "fighters/action_programs.h"

#include "battle/btl_vitals.h"
#include "fighters/action_program_ops.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_status.h"
#include "fighters/fighter_input.h"
#include "fighters/package_block.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMatchedList = 0x80000;  // +540: an action list matched
constexpr uint32_t kGaugeWaived = 0x8000 | 0x10000;

uint32_t& word540(FighterObject* f) { return f->status[kFighterStatus540]; }

// Equal indices can only mean empty, so the two-entry ring holds at most one pending decision; a
// second write would make it look empty again.
bool ring_empty(const FighterObject* f) { return (f->decision_read & 1) == (f->decision_write & 1); }

// How an instruction leaves its program for this frame.
enum class Flow { kContinue, kWait, kStop, kRestart, kFire, kFault };

// An entry of -1 means nothing has fired, which ChrRunActionPrograms relies on after its loop.
struct Firing {
  int32_t entry = -1;
  int32_t action = 0, linked = -1, third = -1;
};

// One frame of one program: the fighter, its package's block and the action opcodes 3-6
// compare.
class ProgramRun {
 public:
  ProgramRun(FighterObject* f, const PackageBlock& block, int32_t compared)
      : f_(f), block_(block), compared_(compared) {}

  // Runs entry i until it stops; true when it fired (into `firing`).
  bool run(int32_t i, Firing* firing);

 private:
  const uint32_t* at(uint32_t address) const { return reinterpret_cast<const uint32_t*>(address); }
  int32_t operand(uint32_t pc, uint32_t n) const { return static_cast<int32_t>(at(pc)[n]); }
  // The instruction's length in words when it lies whole inside the block, else 0.
  uint32_t length(uint32_t pc) const;
  bool in_list(uint32_t list) const;
  Flow input_test(ActionProgramEntry& e, uint32_t pc, uint32_t op);
  Flow step(int32_t i, uint32_t pc, uint32_t words, Firing* firing);

  FighterObject* f_;
  // Held by reference, so the block has to outlive the run.
  const PackageBlock& block_;
  int32_t compared_;
};

// Has to succeed before step reads operands, since it is what proves that they lie inside the
// block. Zero covers a misaligned address, an overrun and an opcode without a length.
uint32_t ProgramRun::length(uint32_t pc) const {
  if (!PackageBlockHolds(&block_, pc, 4) || (pc & 3) != 0) return 0;
  const uint32_t op = at(pc)[0];
  uint32_t words = 0;
  if (op == kOpActionList) {
    if (!PackageBlockHolds(&block_, pc, 8)) return 0;
    const uint32_t n = at(pc)[1];
    // The count comes from data, so it is compared in words rather than multiplied, which could
    // overflow. With 20 bytes left, 20 / 4 - 2 allows at most 3 actions. The 8-byte check above
    // keeps the subtraction from wrapping.
    if (n > (block_.end - pc) / 4 - 2) return 0;
    words = 2 + n;
  } else if (op == kOpLabel) {
    // The text's words up to and including the one that holds its zero byte.
    for (uint32_t w = pc + 4;; w += 4) {
      if (!PackageBlockHolds(&block_, w, 4)) return 0;
      const uint32_t v = *at(w);
      // Tests the four bytes of the word one by one for the terminator. A three-letter text ends
      // in its first word, giving 2 words with the opcode; a four-letter text needs one more word
      // for its zero, giving 3.
      if ((v & 0xFF) == 0 || (v & 0xFF00) == 0 || (v & 0xFF0000) == 0 || (v & 0xFF000000u) == 0) {
        words = (w - pc) / 4 + 1;
        break;
      }
    }
  } else {
    words = ActionOpWords(op);
  }
  return words != 0 && PackageBlockHolds(&block_, pc, 4 * words) ? words : 0;
}

bool ProgramRun::in_list(uint32_t list) const {
  // The address was stored by an earlier instruction, perhaps frames ago, so it is measured again
  // before its count is trusted.
  if (list == 0 || length(list) == 0 || at(list)[0] != kOpActionList) return false;
  const uint32_t n = at(list)[1];
  for (uint32_t k = 0; k < n; ++k) {
    if (static_cast<int32_t>(at(list)[2 + k]) == compared_) return true;
  }
  return false;
}


// Waits while the compared action is outside the program's last action list, so input made during
// another action does not count. A program that has met no list waits here too.
Flow ProgramRun::input_test(ActionProgramEntry& e, uint32_t pc, uint32_t op) {
  if (!in_list(e.action_list)) return Flow::kWait;
  if (e.earliest != -1) {
    // Too early gives kStop, not kWait: the position is not saved, so the next frame repeats the
    // instructions since the last saved one. With earliest 5, frames 0 to 3 stop and frame 4 goes
    // on.
    if (f_->motion_frame / 256 < e.earliest - 1) return Flow::kStop;
    // Cleared once reached, so a program that waits at this input is not held by the frame limit
    // again.
    e.earliest = -1;
  }
  const uint32_t filtered = ChrFilterInput(f_, ChrInputBySource(f_, static_cast<uint32_t>(operand(pc, 1))));
  const uint32_t mask = at(pc)[2], value = at(pc)[3];
  // The first form needs an exact match under the mask: mask 0x3 with value 0x1 wants bit 0 down
  // and bit 1 up. The others need just one bit common to input, mask and value.
  bool pass = op == kOpInputAll ? (filtered & mask) == value : ((filtered & mask) & value) != 0;
  // The third form also wants the held buttons to match exactly under a second mask.
  if (pass && op == kOpInputAnyHeld) pass = (ChrFilterInput(f_, f_->input.held) & at(pc)[4]) == at(pc)[5];
  return pass ? Flow::kContinue : Flow::kWait;
}

// A source number not listed reads as 0, as does source 14 without a battle record.
uint32_t flag_source(FighterObject* f, int32_t source, uint32_t mask) {
  switch (source) {
    case 0: return f->status[kFighterStatus532] & mask;
    case 2: return f->status[kFighterStatus540] & mask;
    case 4: return f->status[kFighterStatus548] & mask;
    case 5: return f->status[kFighterStatus552] & mask;
    case 6: return f->status[6] & mask;
    case 7: return f->status[kFighterStatus560] & mask;
    case 8: return f->status[kFighterStatus564] & mask;
    case 10: return ChrStatusFlagsA(f, mask);
    case 11: return ChrStatusFlagsB(f, mask);
    case 13: return f->state_flags & mask;
    case 14: return f->battle_record != 0 ? reinterpret_cast<const uint32_t*>(f->battle_record)[8] & mask : 0;
    default: return 0;
  }
}

bool gauge_waived(const FighterObject* f) { return (f->status[kFighterStatus560] & kGaugeWaived) != 0; }

Flow ProgramRun::step(int32_t i, uint32_t pc, uint32_t words, Firing* firing) {
  ActionProgramEntry& e = f_->programs[i];
  ActionConditionBlock& block = ActionConditions;
  const uint32_t op = at(pc)[0];
  const int32_t a = words > 1 ? operand(pc, 1) : 0;
  switch (op) {
    case kOpFire:
    case kOpFireThrow:
      firing->entry = i;
      firing->action = a;
      firing->linked = op == kOpFire ? -1 : a;
      firing->third = op == kOpFire ? -1 : operand(pc, 2);
      // Besides going into the decision, the fired action stays in the entry.
      e.action = a;
      return Flow::kFire;
    case kOpWindow:
      // The operands come as earliest frame, close, open; the close precedes the open.
      e.earliest = a, e.window_close = operand(pc, 2), e.window_open = operand(pc, 3);
      return Flow::kContinue;
    case kOpInputAll:
    case kOpInputAny:
    case kOpInputAnyHeld:
      return input_test(e, pc, op);
    case kOpActionList:
      // Stored before the test because in_list reads the list again for each later input test. On
      // a mismatch the program waits here and retries next frame.
      e.action_list = pc;
      if (!in_list(pc)) return Flow::kWait;
      e.action = compared_;
      word540(f_) |= kMatchedList;
      return Flow::kContinue;
    case kOpActionIs: return f_->action == a ? Flow::kContinue : Flow::kRestart;
    case kOpStanceIs: return f_->stance == a ? Flow::kContinue : Flow::kRestart;
    case kOpGaugeAtLeast:
      if (gauge_waived(f_)) return Flow::kContinue;
      // The operand is in hundredths and the product is truncated: a gauge of 1.5 becomes 150,
      // which passes an operand of 150 and fails 151.
      return static_cast<int32_t>(BtlGetGauge(f_) * 100.0f) < a ? Flow::kRestart : Flow::kContinue;
    case kOpFlagTest: {
      const uint32_t mask = at(pc)[3];
      const uint32_t r = flag_source(f_, operand(pc, 2), mask);
      // Mode 0 goes on when no masked bit is set, mode 1 when at least one is, mode 2 unless all
      // are. With mask 0x6 and a result of 0x2, mode 0 restarts while modes 1 and 2 go on. Other
      // modes go on regardless.
      const bool restart = (a == 0 && r != 0) || (a == 1 && r == 0) || (a == 2 && r == mask);
      return restart ? Flow::kRestart : Flow::kContinue;
    }
    case kOpFiredIs:
      // The unsigned cast turns a negative index into a huge one, so one comparison rejects both
      // ends.
      if (static_cast<uint32_t>(a) >= kActionPrograms) return Flow::kFault;
      return f_->programs[a].fired == static_cast<uint8_t>(operand(pc, 2)) ? Flow::kContinue : Flow::kRestart;
    case kOpConditionsReset: ActionConditionsReset(&block); return Flow::kContinue;
    case kOpAny540: block.any_540 = at(pc)[1]; return Flow::kContinue;
    case kOpNone540: block.none_540 = at(pc)[1]; return Flow::kContinue;
    // The operand holds the bits of a float, so they are copied as they are; an integer conversion
    // would change the value.
    case kOpGaugeWaivable: memcpy(&block.gauge_waivable, at(pc) + 1, 4); return Flow::kContinue;
    case kOpGaugeMinimum: memcpy(&block.gauge_minimum, at(pc) + 1, 4); return Flow::kContinue;
    case kOpStance: block.stance = a; return Flow::kContinue;
    // Only kinds 0 and 1 exist: a negative index would write before the block.
    case kOpHeldKind:
      if (static_cast<uint32_t>(a) < 2) block.held_kinds[a] = operand(pc, 2);
      return Flow::kContinue;
    case kOpAbsentKind:
      if (static_cast<uint32_t>(a) < 2) block.absent_kinds[a] = operand(pc, 2);
      return Flow::kContinue;
    case kOpLabel: return Flow::kContinue;
    case kOpEnd:
      word540(f_) &= ~kMatchedList;
      return Flow::kRestart;
    default: return Flow::kFault;
  }
}

// Resumes at the saved position. A position of 0 marks a program with nothing to run.
bool ProgramRun::run(int32_t i, Firing* firing) {
  ActionProgramEntry& e = f_->programs[i];
  uint32_t pc = e.position;
  for (int32_t steps = 0; pc != 0 && steps < kActionProgramStepLimit; ++steps) {
    const uint32_t words = length(pc);
    if (words == 0) return false;
    switch (step(i, pc, words, firing)) {
      case Flow::kContinue: pc += 4 * words; break;
      case Flow::kWait: e.position = pc; return false;
      // Rebinding ends the program's frame as well, so a failed test retries from the start next
      // frame instead of looping here.
      case Flow::kRestart: ChrBindActionTable(f_, i); return false;
      // Saves the place after the firing instruction, so the next pass goes on behind it rather
      // than firing again at once.
      case Flow::kFire: e.position = pc + 4 * words; return true;
      case Flow::kStop:
      case Flow::kFault: return false;
    }
  }
  return false;
}

// Table words are offsets from the block's base: base 0x1000 and word 0x20 give 0x1020. An offset
// that is misaligned or leaves the block becomes position 0, which run skips. The window and list
// of the entry are left as they were.
void bind_entry(FighterObject* f, const PackageBlock& block, int32_t i, bool full) {
  const int32_t word = reinterpret_cast<const int32_t*>(f->action_table)[i];
  const uint32_t position = block.base + static_cast<uint32_t>(word);
  ActionProgramEntry& e = f->programs[i];
  e.position = PackageBlockHolds(&block, position, 4) && (position & 3) == 0 ? position : 0;
  if (full) e.fired = 0;
}

}  // namespace

extern "C" {

// These are the values conditions_hold treats as no condition.
void ActionConditionsReset(ActionConditionBlock* block) {
  block->any_540 = 0;
  block->none_540 = 0;
  block->gauge_waivable = 0.0f;
  block->gauge_minimum = 0.0f;
  block->stance = -1;
  block->held_kinds[0] = block->held_kinds[1] = -1;
  block->absent_kinds[0] = block->absent_kinds[1] = -1;
}

void ChrBindActionTable(FighterObject* fighter, int32_t index) {
  if (fighter == nullptr || fighter->action_table == 0 || index >= kActionPrograms) return;
  const PackageBlock block = ChrPackageBlock(fighter);
  if ((block.flags & kPackageProgramsOff) != 0) return;
  const int32_t* table = reinterpret_cast<const int32_t*>(fighter->action_table);
  if (index >= 0) {
    // A single restart keeps the fired mark, so kOpFiredIs in other programs still sees it; the
    // full bind below clears it.
    if (table[index] != -1) bind_entry(fighter, block, index, false);
    return;
  }
  fighter->decision_write = 0;
  fighter->decision_read = 0;
  word540(fighter) &= ~(0x40000u | kMatchedList);
  for (int32_t i = 0; i < kActionPrograms && table[i] != -1; ++i) bind_entry(fighter, block, i, true);
}

void ChrRunActionPrograms(FighterObject* fighter) {
  // Nothing runs while a decision is pending, so programs neither advance nor see input during
  // that time.
  if (fighter == nullptr || !ring_empty(fighter)) return;
  const PackageBlock block = ChrPackageBlock(fighter);
  if (block.end == block.base) return;
  ProgramRun run(fighter, block, fighter->action);
  Firing firing, last;
  for (int32_t i = 0; i < kActionPrograms; ++i) {
    // Each program gets its turn even after one has fired, and the highest index wins: if 3 and 10
    // both fire, 10 makes the decision. Program 3 has still moved past its firing instruction.
    if (run.run(i, &firing)) last = firing;
  }
  if (last.entry < 0) return;
  ActionDecision& d = fighter->decisions[fighter->decision_write & 1];
  const ActionProgramEntry& e = fighter->programs[last.entry];
  d.action = last.action;
  d.linked = last.linked;
  d.third = last.third;
  d.window_close = e.window_close;
  d.window_open = e.window_open;
  d.conditions = ActionConditions;
  // Moving the index makes the ring non-empty, so it comes after the entry is filled.
  fighter->decision_write = (fighter->decision_write + 1) & 1;
  fighter->programs[last.entry].fired = 1;
}

}  // extern "C"
