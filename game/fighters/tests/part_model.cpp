/*
 * Decides which of a fighter's model parts are shown for a preset mode: bit 0 of a part's flags
 * hides it, a higher class bit says which group it belongs to, and its code picks it within the
 * group. apply_preset first makes a plain choice from the raw mode, then hands over to preset_a or
 * preset_b, which rewrite it for particular characters. Later writes win over earlier ones, so the
 * order of the passes is part of the result, and a part that a later pass doesn't name keeps its
 * earlier state.
 */
#include "part_model.h"

#include <algorithm>
#include <initializer_list>

namespace part_model {
namespace {

using Codes = std::initializer_list<int>;

// A part changes only when it has a bit of cls and its code is listed. Parts sharing a code change
// together, and a listed code that no part has is ignored.
void set(Fighter& f, std::uint32_t cls, Codes codes, bool show) {
  for (Part& p : f.parts) {
    if ((p.flags & cls) == 0 || std::find(codes.begin(), codes.end(), p.code) == codes.end()) continue;
    p.flags = show ? p.flags & ~1u : p.flags | 1u;
  }
}
void show(Fighter& f, std::uint32_t cls, Codes c) { set(f, cls, c, true); }
void hide(Fighter& f, std::uint32_t cls, Codes c) { set(f, cls, c, false); }

// Shows one code out of 0 to k and hides the rest, with modes 0 and 1 swapped: mode 0 shows code
// 1, mode 1 shows code 0, mode 2 shows code 2. A mode outside 0 to k changes nothing, and codes
// outside that range keep their bit.
void cr(Fighter& f, std::uint32_t cls, int m, int k) {
  if (m < 0 || m > k) return;
  const int target = m == 0 ? 1 : m == 1 ? 0 : m;
  for (Part& p : f.parts) {
    if ((p.flags & cls) == 0 || p.code < 0 || p.code > k) continue;
    p.flags = p.code == target ? p.flags & ~1u : p.flags | 1u;
  }
}

bool part_flag(const Fighter& f) { return (f.s540 & 0x2000000) != 0; }
// The s540 bit wins outright; without it, action 128 or either of the s532 bits 0x1000000 and
// 0x2000 makes the fighter not ready.
bool ready(const Fighter& f) { return part_flag(f) || (f.action != 128 && (f.s532 & 0x1002000) == 0); }
bool in(int c, Codes set) { return std::find(set.begin(), set.end(), c) != set.end(); }

constexpr std::uint32_t A = 0x80, B = 0x40, S = 0x800;

// The order matters, since later lines undo earlier ones. With the part flag set, mode 0 first
// becomes 1, stays 1 in action 64, but falls back to 0 in action 10; action 129 ends at 0 whatever
// came before.
int remap67(const Fighter& f, int m) {
  if (m == 0 && ready(f)) m = 1;
  if (part_flag(f) && !in(f.action, {64, 65, 66, 72})) m = 0;
  if (f.action == 129) m = 0;
  return m;
}

// Takes the mode as given, before remap_a changes it. A mode without a line for the character
// leaves the parts alone.
void sub_step(Fighter& f, int m) {
  switch (f.character) {
    case 5:
      if (m == 0) show(f, S, {0, 1, 2, 3});
      if (m == 1) show(f, S, {0, 2}), hide(f, S, {1, 3});
      if (m == 2) hide(f, S, {0, 1, 2, 3});
      return;
    case 7:
      if (m == 0) show(f, S, {0, 3}), hide(f, S, {1, 2, 4, 5});
      if (m == 1) show(f, S, {1, 4}), hide(f, S, {0, 2, 3, 5});
      if (m == 2) show(f, S, {2, 5}), hide(f, S, {0, 1, 3, 4});
      if (m == 3) hide(f, S, {0, 1, 2, 3, 4, 5});
      return;
    case 12:
      if (m == 0) show(f, S, {1, 3, 5, 7}), hide(f, S, {0, 2, 4, 6});
      if (m == 1) show(f, S, {0, 2, 4, 6}), hide(f, S, {1, 3, 5, 7});
      return;
    case 14:
      if (m == 0) show(f, S, {1, 3}), hide(f, S, {0, 2});
      if (m == 1) show(f, S, {0, 2}), hide(f, S, {1, 3});
      if (m == 2) hide(f, S, {0, 1, 2, 3});
      return;
    case 16: case 17:
      if (m == 0) show(f, S, {0, 2}), hide(f, S, {1, 3});
      if (m == 1) show(f, S, {1, 3}), hide(f, S, {0, 2});
      return;
    case 25:
      // Code 2 of class A is not named here, so it keeps the state from apply_preset's first pass:
      // shown in mode 2, hidden in modes 0, 1 and 3.
      if (m == 0) hide(f, A, {0, 3}), show(f, A, {1}), hide(f, S, {0, 1, 2, 3});
      if (m == 1) show(f, A, {0}), hide(f, A, {1, 3}), hide(f, S, {0, 1, 2, 3});
      if (m == 2) show(f, A, {0}), hide(f, A, {1, 3}), show(f, S, {0, 1, 2, 3});
      if (m == 3) hide(f, A, {0, 1}), show(f, A, {3}), hide(f, S, {0, 1, 2, 3});
      return;
    case 27:
      if (m == 0) hide(f, A, {0}), show(f, A, {1}), show(f, S, {1, 4}), hide(f, S, {2, 5});
      if (m == 1) show(f, A, {0}), hide(f, A, {1}), show(f, S, {1, 4}), hide(f, S, {2, 5});
      if (m == 2) show(f, A, {0}), hide(f, A, {1}), show(f, S, {2, 5}), hide(f, S, {1, 4});
      return;
    case 42:
      if (m == 0) show(f, S, {1, 4});
      if (m == 1 || m == 2) hide(f, S, {1, 4});
      // Codes 2 and 5 are touched for costume 1 only; other costumes keep them as they came in.
      if (f.costume == 1 && (m == 0 || m == 1)) hide(f, S, {2, 5});
      if (f.costume == 1 && m == 2) show(f, S, {2, 5});
      return;
    default: return;
  }
}

const Codes kSetL = {1,  4,  5,  6,  7,  9,  11, 12, 13, 14, 15, 16, 17, 19, 20, 23, 24, 25, 27,
                     28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 42, 43, 47, 48, 49, 50, 53,
                     54, 56, 57, 58, 59, 60, 61, 62, 63, 64, 66, 67, 69, 70, 73, 74, 80};

// Characters outside kSetL keep their mode, and those inside without a line of their own get 1,
// which cr turns into code 0.
int remap_a(const Fighter& f, int m) {
  const int c = f.character;
  if (!in(c, kSetL)) return m;
  if (in(c, {7, 42})) return m == 2 ? 2 : 1;
  if (in(c, {20, 25, 27, 31, 43})) return m;
  // This swap cancels the one in cr: mode 0 becomes 1 here and ends up showing code 0.
  if (in(c, {14, 54, 57, 58, 60, 61})) return m == 0 ? 1 : m == 1 ? 0 : m;
  if (in(c, {62, 63, 64, 69, 74})) return m == 0 && ready(f) ? 1 : m;
  if (c == 70) return (f.s532 & 0x600) ? 3 : m;
  if (c == 53) return m == 3 ? 3 : 1;
  if (c == 67) return remap67(f, m);
  return 1;
}

void preset_a(Fighter& f, int m) {
  sub_step(f, m);
  m = remap_a(f, m);
  const int c = f.character;
  if (in(c, {28, 32, 35, 37, 38})) {
    // When not ready, the first pass in apply_preset stands, so the raw mode decides. When ready,
    // remap_a has made the mode 1 and code 0 is shown.
    if (ready(f)) cr(f, A, m, 3);
  } else if (c == 70) {
    // Modes 0 and 1 both show code 1 for this character, since cr maps 0 to 1.
    if (m == 1) m = 0;
    if (m <= 5) cr(f, A, m, 5);
  } else if (c == 10) {
    // Mode 4 lies outside cr's range of 0 to 3 and would leave the parts unchanged, so hiding them
    // needs its own line.
    if (m == 4) hide(f, A, {0, 1, 2, 3});
    else cr(f, A, m, 3);
  } else if (c == 25 || c == 27) {
  } else if (c == 21) {
    if (m == 1 || m == 2) show(f, A, {0}), hide(f, A, {1, 2, 3});
    if (m == 0) show(f, A, {1}), hide(f, A, {0, 2, 3});
    if (m == 2) show(f, S, {0, 1});
    if (m == 0 || m == 1) hide(f, S, {0, 1});
  } else {
    cr(f, A, m, 3);
  }
}

void preset_b(Fighter& f, int m) {
  const int c = f.character;
  if (c == 15) {
    show(f, B, {0}), hide(f, B, {1, 2, 3});
    return;
  }
  if (in(c, {21, 29, 58})) {
    if (m == 2) show(f, B, {1}), hide(f, B, {0, 2, 3});
    if (m == 0 || m == 1) show(f, B, {0}), hide(f, B, {1, 2, 3});
    if (c != 58) {
      if (m == 2) hide(f, S, {2, 3, 4, 5});
      if (m == 1) hide(f, S, {2, 3}), show(f, S, {4, 5});
      if (m == 0) show(f, S, {2, 3, 4, 5});
    }
    return;
  }
  if (c == 45) {
    if (m == 0) show(f, B, {0}), hide(f, B, {1, 2, 3});
    if (m == 1) show(f, B, {1}), hide(f, B, {0, 2, 3});
    if (m == 2) show(f, B, {2}), hide(f, B, {0, 1, 3});
    return;
  }
  // These remaps must come before the cr call below, which reads the final mode.
  if (c == 64 && m == 0 && ready(f)) m = 1;
  if (c == 70 && (f.s532 & 0x600)) m = 3;
  if (c == 67) m = remap67(f, m);
  if (in(c, {68, 72, 81})) m = 0;
  if (c == 12) m = 1;
  cr(f, B, m, 4);
  // Runs over the result of the call above with codes up to 5: mode 1 showed code 0 there, and now
  // shows code 1 instead.
  if (c == 70) {
    if (m == 1) m = 0;
    if (m <= 5) cr(f, B, m, 5);
  }
  if (c == 18) {
    // Replaces cr's choice for codes 0 to 2: mode 0 shows code 2, where cr had shown code 1.
    if (m == 0) show(f, B, {2}), hide(f, B, {0, 1});
    if (m == 1) show(f, B, {0}), hide(f, B, {1, 2});
    if (m == 2) show(f, B, {1}), hide(f, B, {0, 2});
  }
}

}  // namespace

void apply_preset(Fighter& f, int mode, bool second) {
  // Uses the raw mode on codes 0 to 3, as the base for whatever the character's preset leaves
  // untouched.
  cr(f, second ? B : A, mode, 3);
  if (second) {
    preset_b(f, mode);
  } else {
    preset_a(f, mode);
  }
}

}  // namespace part_model
