/*
 * Interprets the action programs on a host copy of a fighter, to be compared with the guest.
 * Binding turns table words into program positions; a run then steps every bound entry's program,
 * checks each instruction's extent before reading its operands, and records at most one decision
 * in a two-slot ring. The decision test judges the slot at the read index. Programs share one
 * condition block, kept in the World between frames. Bind before running, and advance
 * decision_read after a decision, since a run does nothing while one is pending.
 */
#include "action_program_model.h"

#include <algorithm>
#include <cstring>

namespace action_model {
namespace {

// Set in status[2] when an action list matches; cleared by opcode 24 and by a full bind.
constexpr uint32_t kMatched = 0x80000;
constexpr int kEntries = 72;

// Words of instruction pc, or 0 when it has no meaning or does not lie whole in the package.
uint64_t length(const Package& p, uint32_t pc) {
  if (!p.holds(pc, 4)) return 0;
  const uint32_t op = p.at(pc);
  uint64_t n = 0;
  if (op == 6) {
    if (!p.holds(pc, 8)) return 0;
    // Added in 64 bits so that a huge count can't wrap and look short.
    n = 2 + uint64_t{p.at(pc + 4)};
  } else if (op == 20) {
    // The text runs up to and including the first word with a zero byte. Four letters need a
    // further zero word: 1 opcode + 2 text words = 3.
    for (uint32_t a = pc + 4; n == 0; a += 4) {
      if (!p.holds(a, 4)) return 0;
      const uint32_t v = p.at(a);
      for (int b = 0; b < 4; ++b) {
        if (((v >> (8 * b)) & 0xFF) == 0) n = (a - pc) / 4 + 1;
      }
    }
  } else {
    // Indexed by opcode. Zero marks opcodes without a meaning, and 6 and 20, which are sized
    // above.
    static const std::vector<uint64_t> fixed = {2, 3, 4, 4, 4, 6, 0, 2, 2, 2, 4, 3, 1, 2, 2, 2, 2, 2, 3, 3, 0, 0, 0, 0, 1};
    n = op < fixed.size() ? fixed[op] : 0;
  }
  if (n == 0 || n * 4 > uint64_t{p.end} - pc) return 0;
  return n;
}

// The list address comes from the fighter record, so it is checked afresh. No list yet (0) or an
// empty list matches no action.
bool listed(const Package& p, uint32_t list, int32_t action) {
  if (list == 0 || !p.holds(list, 8) || p.at(list) != 6 || length(p, list) == 0) return false;
  for (uint32_t k = 0; k < p.at(list + 4); ++k) {
    if (static_cast<int32_t>(p.at(list + 8 + 4 * k)) == action) return true;
  }
  return false;
}

uint32_t flags_a(const FighterObject& f, uint32_t mask, bool b) {
  uint32_t r = 0;
  for (const FighterStatusSlot& s : f.status_slots) {
    if (s.kind != -1) r |= (b ? s.flags_b : s.flags_a) & mask;
  }
  return r;
}

// Sources without a word here, such as 1, 3 and 9, read as 0.
uint32_t source_word(const FighterObject& f, int32_t source, uint32_t mask) {
  static const int kStatusIndex[] = {0, -1, 2, -1, 4, 5, 6, 7, 8};
  if (source >= 0 && source <= 8 && kStatusIndex[source] >= 0) return f.status[kStatusIndex[source]] & mask;
  if (source == 10 || source == 11) return flags_a(f, mask, source == 11);
  if (source == 13) return f.state_flags & mask;
  return 0;  // the battle record is null in the fixture
}

uint32_t input(const FighterObject& f, int32_t n) {
  if (n == 1) return f.input.held;
  if (n == 2) return f.input.pressed;
  if (n == 3) return f.input.short_latch;
  if (n == 4) return f.input.long_latch;
  return 0;
}

float gauge(const FighterObject& f) { return std::min(f.gauge, 3.0f); }

// These differ in the position they leave: kWaitHere keeps the current instruction, kLeave the
// position from before the frame, kRestart the program's start, and kFired the instruction after
// the fire.
enum Stop { kGoOn, kWaitHere, kLeave, kRestart, kFired };

}  // namespace

void reset_block(ActionConditionBlock& b) {
  b = ActionConditionBlock{};
  b.stance = -1;
  b.held_kinds[0] = b.held_kinds[1] = b.absent_kinds[0] = b.absent_kinds[1] = -1;
}

// An offset outside the block or not a multiple of 4 gives position 0 but doesn't end a full bind;
// a word of -1 does, and later entries keep what they had. Restarting one entry leaves its fired
// byte and the ring alone.
void bind(World& w, FighterObject& f, int index) {
  if (f.action_table == 0 || index >= kEntries) return;
  auto entry = [&](int i) {
    const uint32_t word = w.package.at(w.table + 4 * i);
    if (word == 0xFFFFFFFFu) return false;
    const uint32_t at = w.package.base + word;
    f.programs[i].position = w.package.holds(at, 4) ? at : 0;
    return true;
  };
  if (index >= 0) {
    entry(index);
    return;
  }
  f.decision_read = f.decision_write = 0;
  f.status[2] &= ~(0x40000u | kMatched);
  for (int i = 0; i < kEntries && entry(i); ++i) f.programs[i].fired = 0;
}

void run(World& w, FighterObject& f) {
  if (f.decision_read != f.decision_write) return;
  const Package& p = w.package;
  int fired = -1;
  int32_t fire_action = 0, fire_linked = -1, fire_third = -1;
  for (int i = 0; i < kEntries; ++i) {
    ActionProgramEntry& e = f.programs[i];
    uint32_t pc = e.position;
    // pc is a local copy, so a program that runs out of steps or meets a bad instruction keeps its
    // old position and is tried from there next frame.
    for (int steps = 0; pc != 0 && steps < 4096; ++steps) {
      const uint64_t n = length(p, pc);
      if (n == 0) break;
      auto op = [&](int k) { return p.at(pc + 4 * k); };
      auto sop = [&](int k) { return static_cast<int32_t>(op(k)); };
      Stop stop = kGoOn;
      switch (op(0)) {
        case 0:
        case 1:
          // Entries run in ascending order and each fire overwrites the last, so the highest
          // firing entry wins.
          fired = i;
          fire_action = sop(1);
          fire_linked = op(0) == 1 ? sop(1) : -1;
          fire_third = op(0) == 1 ? sop(2) : -1;
          e.action = sop(1);
          stop = kFired;
          break;
        case 2: e.earliest = sop(1), e.window_close = sop(2), e.window_open = sop(3); break;
        case 3:
        case 4:
        case 5: {
          // The action list is checked before the frame: a wrong action parks the program here,
          // while a frame that is too early sends it back to its saved position.
          if (!listed(p, e.action_list, f.action)) {
            stop = kWaitHere;
            break;
          }
          if (e.earliest != -1 && f.motion_frame / 256 < e.earliest - 1) {
            stop = kLeave;
            break;
          }
          // Cleared before the input is judged, so a program parked on a failed input isn't held
          // by the frame again.
          e.earliest = -1;
          const uint32_t word = input(f, sop(1)) & op(2);
          bool pass = op(0) == 3 ? word == op(3) : (word & op(3)) != 0;
          if (op(0) == 5) pass = pass && (f.input.held & op(4)) == op(5);
          if (!pass) stop = kWaitHere;
          break;
        }
        case 6:
          e.action_list = pc;
          if (!listed(p, pc, f.action)) {
            stop = kWaitHere;
          } else {
            e.action = f.action;
            f.status[2] |= kMatched;
          }
          break;
        case 7: stop = f.action == sop(1) ? kGoOn : kRestart; break;
        case 8: stop = f.stance == sop(1) ? kGoOn : kRestart; break;
        case 9:
          // The operand is in hundredths: a gauge of 1.5 gives 150, and the cap of 3.0 makes 300
          // the most that can be met.
          if ((f.status[7] & 0x18000) == 0 && static_cast<int32_t>(gauge(f) * 100.0f) < sop(1)) stop = kRestart;
          break;
        case 10: {
          const uint32_t r = source_word(f, sop(2), op(3));
          // Mode 0 goes on when no masked bit is set, mode 1 when at least one is, mode 2 unless
          // all are; other modes go on regardless.
          if ((sop(1) == 0 && r != 0) || (sop(1) == 1 && r == 0) || (sop(1) == 2 && r == op(3))) stop = kRestart;
          break;
        }
        case 11:
          if (op(1) >= static_cast<uint32_t>(kEntries)) {
            stop = kLeave;
          } else if (f.programs[op(1)].fired != static_cast<uint8_t>(op(2))) {
            stop = kRestart;
          }
          break;
        case 12: reset_block(w.block); break;
        case 13: w.block.any_540 = op(1); break;
        case 14: w.block.none_540 = op(1); break;
        case 15: std::memcpy(&w.block.gauge_waivable, &p.words[(pc + 4 - p.base) / 4], 4); break;
        case 16: std::memcpy(&w.block.gauge_minimum, &p.words[(pc + 4 - p.base) / 4], 4); break;
        case 17: w.block.stance = sop(1); break;
        case 18:
          // Any other index, negative ones included through the unsigned compare, stores nothing
          // and the program goes on.
          if (op(1) < 2) w.block.held_kinds[op(1)] = sop(2);
          break;
        case 19:
          if (op(1) < 2) w.block.absent_kinds[op(1)] = sop(2);
          break;
        case 20: break;
        case 24:
          f.status[2] &= ~kMatched;
          stop = kRestart;
          break;
      }
      if (stop == kGoOn) {
        pc += static_cast<uint32_t>(4 * n);
        continue;
      }
      if (stop == kWaitHere) e.position = pc;
      if (stop == kRestart) bind(w, f, i);
      if (stop == kFired) e.position = pc + static_cast<uint32_t>(4 * n);
      break;
    }
  }
  if (fired < 0) return;
  // Filled after all entries have run, so the conditions include what entries after the firing one
  // wrote to the shared block.
  ActionDecision& d = f.decisions[f.decision_write];
  d.action = fire_action;
  d.linked = fire_linked;
  d.third = fire_third;
  d.window_close = f.programs[fired].window_close;
  d.window_open = f.programs[fired].window_open;
  d.conditions = w.block;
  f.decision_write = (f.decision_write + 1) % 2;
  // Set only now, so opcode 11 sees the fired bytes as they were before this frame.
  f.programs[fired].fired = 1;
}

bool ready(const FighterObject& f, int event_kind) {
  if ((f.status[5] & 0x40000) != 0 || f.decision_read == f.decision_write) return false;
  if ((f.attack_set.state & 0x5) == 0) return false;
  const ActionDecision& d = f.decisions[f.decision_read];
  const float t = f.attack_set.open_time;
  if (d.window_close != -1 && t >= static_cast<float>(d.window_close)) return false;
  if (t < static_cast<float>(d.window_open)) return false;
  if (event_kind == 1 || event_kind == 2 || event_kind == 8) return false;
  const ActionConditionBlock& c = d.conditions;
  const uint32_t s540 = f.status[2];
  if (c.any_540 != 0 && (s540 & c.any_540) == 0) return false;
  if ((s540 & c.none_540) != 0) return false;
  if ((f.status[7] & 0x18000) == 0 && gauge(f) < c.gauge_waivable) return false;
  if (gauge(f) < c.gauge_minimum) return false;
  if (c.stance >= 0 && f.stance != c.stance) return false;
  auto holds = [&](int32_t kind) {
    return std::any_of(std::begin(f.status_slots), std::end(f.status_slots),
                       [&](const FighterStatusSlot& s) { return s.kind == kind; });
  };
  for (int32_t k : c.held_kinds) {
    // -1 must be skipped, because empty status slots also have kind -1 and would match it.
    if (k != -1 && !holds(k)) return false;
  }
  for (int32_t k : c.absent_kinds) {
    if (k != -1 && holds(k)) return false;
  }
  return true;
}

}  // namespace action_model
