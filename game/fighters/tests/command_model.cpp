/*
 * Binds a fighter's 52 command states to their byte code and runs that code frame by frame against
 * the input. bind reads the list in the Block and gives each listed state a position; match walks
 * the states in order, and run takes op after op from the block until one ends the command's
 * frame. A commit op writes the match result into the Fighter, and later ops fill its parameters.
 * bind has to come first, since a state at position 0 is idle. The block is only read; what
 * carries over between frames lies in the Fighter.
 */
#include "command_model.h"

#include <cstring>

namespace command_model {
namespace {

constexpr u32 kEnd = 0xFFFFFFFFu;

bool timed(const Fighter& f, u32 mask) {
  if ((f.s528 & 0x68) != 0) return false;
  for (u32 flags : f.timed_flags) {
    if ((flags & mask) != 0) return true;
  }
  return false;
}

u32 status_a(const Fighter& f, u32 mask) {
  u32 out = 0;
  for (int i = 0; i < 6; ++i) out |= f.slot_kinds[i] != -1 ? f.slot_a[i] & mask : 0;
  return out;
}
u32 status_b(const Fighter& f, u32 mask) {
  u32 out = 0;
  for (int i = 0; i < 6; ++i) out |= f.slot_kinds[i] != -1 ? f.slot_b[i] & mask : 0;
  return out;
}
bool has_kind(const Fighter& f, std::int32_t kind) {
  for (std::int32_t k : f.slot_kinds) {
    if (k == kind) return true;
  }
  return false;
}

// Both bits are taken from the old w, so they trade places: swapping 1 and 2 makes 0xA of 0x9.
u32 swap(u32 w, u32 a, u32 b) { return (w & ~(a | b)) | ((w & a) ? b : 0) | ((w & b) ? a : 0); }

// Entry i of the list, or null past its end or the block.
const u32* entry(const Block& b, int i, std::vector<u32>& scratch) {
  for (int k = 0; k <= i; ++k) {
    const u32 at = b.list + 12 * k;
    if (!b.holds(at, 12) || b.at(at) == kEnd) return nullptr;
  }
  const u32 at = b.list + 12 * i;
  scratch = {b.at(at), b.at(at + 4), b.at(at + 8)};
  return scratch.data();
}

void bind_one(Fighter& f, const Block& b, int i, const u32* e) {
  State& s = f.states[i];
  s = State{};
  s.flags = e[0];
  s.condition = e[1];
  // Rounds the offset up to a whole word, 21 to 24; code outside the block gives position 0, an
  // idle command.
  const u32 code = b.base + ((e[2] + 3) & ~3u);
  s.position = b.holds(code, 4) ? code : 0;
}

bool rebind(Fighter& f, const Block& b, int i) {
  std::vector<u32> scratch;
  const u32* e = entry(b, i, scratch);
  if (e == nullptr) return false;
  bind_one(f, b, i, e);
  return true;
}

u32 word_of(const Fighter& f, u32 selector, u32 mask) {
  switch (selector) {
    case 0: return f.s532 & mask;
    case 2: return f.s540 & mask;
    case 4: return f.s548 & mask;
    case 5: return f.s552 & mask;
    case 6: return f.s556 & mask;
    case 7: return f.s560 & mask;
    case 8: return f.s564 & mask;
    case 10: return status_a(f, mask);
    case 11: return status_b(f, mask);
    case 13: return f.s528 & mask;
    default: return 0;  // 14: the fighter has no record
  }
}

// Trades 1 with 8 and 2 with 4 and leaves the higher bits: 0x18 becomes 0x11.
u32 turn(u32 w) {
  u32 o = w & ~0xFu;
  if (w & 8) o |= 1;
  if (w & 4) o |= 2;
  if (w & 1) o |= 8;
  if (w & 2) o |= 4;
  return o;
}

// On goes to the next op in the same frame; Wait stays at this op and ends the command's frame;
// PastWait moves on but ends the frame too; Fail goes back to the start and ends it; Restart goes
// back and runs again at once.
enum R { On, Wait, PastWait, Fail, Restart };

void complete(State& s, u32 w) {
  s.window = s.hold = 0;
  s.earlier = s.last;
  s.last = w;
}

R input_step(const Fighter& f, State& s, u32 op, std::int32_t W, std::int32_t C, u32 S, u32 M, u32 V) {
  if ((op == 2 || op == 4) && status_a(f, 0x200)) {
    M = turn(M);
    V = turn(V);
  }
  const u32 src = S == 1 ? f.held : S == 2 ? f.pressed : S == 3 ? f.short_latch : S == 4 ? f.long_latch : 0;
  const u32 w = filter_input(f, src) & M;
  if (f.controller == 17 && f.preset0 == 1 && (s.flags & 0x800) && S == 1 && V == 4) {
    complete(s, w);
    return On;
  }
  bool m;
  if (op == 1 || op == 2) m = w == V;
  else if (op == 3 || op == 4) m = (w & V) != 0;
  else m = (w & 0xF) == 0;
  // The count was reached on an earlier frame. Op 6 now completes on any input, the others only if
  // this frame matches as well; a miss clears the hold but does not use up the window.
  if (s.hold >= C) {
    if (op == 6 || m) {
      complete(s, w);
      return On;
    }
    s.hold = 0;
    return Wait;
  }
  if (W == -1 || s.window < W) {
    if (m) {
      ++s.hold;
      if (s.hold >= C && s.hold == 1) {
        complete(s, w);
        return On;
      }
    } else {
      s.hold = 0;
    }
    if (W != -1) ++s.window;
    if (W == -1 || s.window < W) return Wait;
    // A restart lets this frame's input count as the first of the new window. A window of one must
    // not do so: the same input could miss again and again until the op limit.
    return W >= 2 ? Restart : Fail;
  }
  return Fail;
}

bool pure(u32 w, u32 d) {
  const u32 other = (d & 3) ? 0xCu : 0x3u;
  return (w & d) && !(w & other);
}

R rotation(const Fighter& f, State& s, std::int32_t W) {
  const u32 w = filter_input(f, f.held);
  const u32 last = s.last & 0xF, p = s.earlier & 0xF;
  const bool h = last == 4 || last == 8, v = last == 1 || last == 2;
  bool m = false;
  // With no direction before the last one the stick may turn either way; otherwise it must go on
  // round, away from the earlier side: 2, 8, then 1.
  if (p == 0) {
    if (h) m = pure(w, 3);
    else if (v) m = pure(w, 0xC);
  } else if (h) {
    if (p == 2) m = pure(w, 1);
    if (p == 1) m = pure(w, 2);
  } else if (v) {
    if (p == 4) m = pure(w, 8);
    if (p == 8) m = pure(w, 4);
  }
  if (W != -1) ++s.window;
  if (m) {
    complete(s, w);
    return PastWait;
  }
  if (W != -1 && s.window >= W) return W >= 2 ? Restart : Fail;
  return Wait;
}

bool commit_ok(const Fighter& f, u32 flags) {
  const bool ground = !(f.s532 & 8) && !(f.s540 & 4);
  bool ok = (flags & 0x30) == 0 || ((flags & 0x10) && ground) || ((flags & 0x20) && !ground);
  if (!ok) return false;
  if ((flags & 0x3C00) == 0) return true;
  return ((flags & 0x400) && (f.s532 & 0x4000)) || ((flags & 0x800) && (f.s532 & 0x20000)) ||
         ((flags & 0x1000) && (f.s532 & 0x100000) && !(f.s532 & 0x600000)) || ((flags & 0x2000) && (f.s532 & 0x800000));
}

void clear_params(Fighter& f) {
  f.params.fill(0);
  // Ops 20 to 22 fill these three and may store 0, so all ones marks those not set.
  f.params[23] = f.params[24] = f.params[25] = ~0u;
}

int words_of(u32 op) {
  switch (op) {
    case 0: case 12: case 16: case 17: case 18: return 3;
    case 1: case 2: case 3: case 4: case 6: return 6;
    case 9: return 4;
    case 13: case 14: case 23: case 27: return 1;
    case 5: case 8: case 10: case 11: case 15: case 19: case 20: case 21: case 22: return 2;
    default: return 0;
  }
}

R run_op(const World& world, Fighter& f, State& s, const u32* c) {
  const auto a = static_cast<std::int32_t>(c[1]);
  const auto pass = [](bool p) { return p ? On : Fail; };
  switch (c[0]) {
    case 0: {
      if (!commit_ok(f, s.flags)) return Fail;
      f.matched_action = (s.flags & 0x40) && status_a(f, 0x200) ? 224 : a;
      f.matched_frames = static_cast<std::int32_t>(c[2]);
      f.matched_flags = s.flags;
      clear_params(f);
      return On;
    }
    case 5: return rotation(f, s, a);
    case 8: return pass((f.s560 & 0x18000) || static_cast<std::int32_t>(f.gauge * 100.0f) >= a);
    case 9: {
      const u32 v = word_of(f, c[2], c[3]);
      if (c[1] == 0) return pass(v == 0);
      if (c[1] == 1) return pass(v != 0);
      if (c[1] == 2) return pass(v != c[3]);
      return On;
    }
    case 10: return pass(f.action != a);
    case 11: return pass(f.stance == a);
    case 12: return pass(has_kind(f, a) == (c[2] == 0));
    case 13: return pass((world.round_flags & 0x20004) == 0);
    case 14: return pass(command_gate(f));
    case 15: f.params[0] = c[1]; return On;
    case 16: case 17: case 18: {
      const u32 sel[7] = {0, 2, 4, 7, 8, 10, 11};
      for (int k = 0; k < 7; ++k) {
        // Op 17 with selector 7, at k = 3, fills parameter 1 + 9 + 1 = 11; a selector not in the
        // table fills none.
        if (sel[k] == c[1]) f.params[1 + 3 * k + (c[0] - 16)] = c[2];
      }
      return On;
    }
    case 19: f.params[22] = c[1]; return On;
    case 20: case 21: case 22: f.params[23 + (c[0] - 20)] = c[1]; return On;
    case 27: return Fail;
    default:
      return input_step(f, s, c[0], a, static_cast<std::int32_t>(c[2]), c[3], c[4], c[5]);
  }
}

void run(const World& world, Fighter& f, const Block& b, int i) {
  State& s = f.states[i];
  for (int ops = 0; s.position != 0 && ops < 1024; ++ops) {
    if (!b.holds(s.position, 4)) return;
    const u32 op = b.at(s.position);
    const int n = words_of(op);
    if (n == 0 || !b.holds(s.position, 4ull * n)) return;
    if (op == 23) {
      // Kept apart from s.position until the end of the text is found, so a name that runs off the
      // block leaves the command at its op.
      u32 t = s.position + 4;
      for (;; t += 4) {
        if (!b.holds(t, 4)) return;
        const u32 w = b.at(t);
        if (!(w & 0xFF) || !(w & 0xFF00) || !(w & 0xFF0000) || !(w & 0xFF000000u)) break;
      }
      s.position = t + 4;
      continue;
    }
    u32 c[6];
    for (int k = 0; k < n; ++k) c[k] = b.at(s.position + 4 * k);
    switch (run_op(world, f, s, c)) {
      case On: s.position += 4 * n; break;
      case Wait: return;
      case PastWait: s.position += 4 * n; return;
      case Fail: rebind(f, b, i); return;
      case Restart: rebind(f, b, i); break;
    }
  }
}

}  // namespace

u32 filter_input(const Fighter& f, u32 w) {
  if (timed(f, 0x1000)) w &= ~0x80u;
  if (timed(f, 0x2000)) w &= ~0x40u;
  if (timed(f, 0x100000)) w &= ~0x10u;  // the model's characters have no progress flag 1
  if (timed(f, 0x200000)) w = swap(swap(w, 1, 2), 4, 8);
  // Comes after the buttons are dropped: with 0x2000 also set, a held 0x80 survives and turns into
  // 0x40.
  if (timed(f, 0x400000)) w = swap(w, 0x40, 0x80);
  return w;
}

bool command_gate(const Fighter& f) {
  if ((f.s532 & 0x5008000) || (f.s552 & 0xC00000) || f.lock > 0 || (f.s540 & 0xA00)) return false;
  if ((f.s532 & 0x2120000) && f.action != 56) return false;
  return f.character != 72;
}

void bind(Fighter& f, const Block& b, std::int32_t start) {
  if (start >= 0) {
    if (start < 52) rebind(f, b, start);
    return;
  }
  if (start != -1 && start != -2) return;
  std::vector<u32> scratch;
  for (int i = 0; i < 52; ++i) {
    const u32* e = entry(b, i, scratch);
    // States past the list's end keep what they held.
    if (e == nullptr) break;
    if (start == -1 && (e[0] & 0x2000000)) continue;
    bind_one(f, b, i, e);
  }
  f.matched_action = -1;
  f.matched_flags = 0;
  f.matched_frames = 0;
}

void match(const World& world, Fighter& f, const Block& b) {
  const bool stopped = f.hit_stop != 0 || f.stop_counter != 0 || f.second_stop != 0;
  // Counts down before the commands run, so a commit made this frame keeps its full number.
  if (!stopped && f.matched_frames != 0) --f.matched_frames;
  if (f.matched_frames == 0) {
    f.matched_action = -1;
    f.matched_flags = 0;
  }
  if (f.motion_frame / 256 / 2 >= 2) f.buffer_flags &= ~1u;
  for (int i = 0; i < 52; ++i) {
    // Ends the whole pass, not just this command, and is checked before the position, so an idle
    // command can stop the later ones too.
    if (f.conditions & f.states[i].condition & 0xFFFF) return;
    if (f.states[i].position != 0) run(world, f, b, i);
  }
}

}  // namespace command_model
