// The 26 kinds of rescaling rules, one small function each, walked by the kind's number.
#include <array>
#include <cmath>
#include <limits>

#include "kelprun/guest_memory.h"
#include "sixty_hz/guest_words.h"
#include "sixty_hz/probe_context.h"
#include "talvok/determinism/determinism.h"

namespace talvok {
namespace {

using kelprun::i32;
using Kind = bool (*)(ProbeContext&, const RescaleSite&);

constexpr u64 key_of(u64 high, u32 low) { return (high << 32) | low; }
bool& toggle(ProbeContext& p, u64 key) { return p.s.live.toggles[key]; }
i32 signed_gpr(const ProbeContext& p, u32 r) { return static_cast<i32>(p.ctx.gpr(r)); }
float fpr(ProbeContext& p, u32 r) { return as_f32(p.ctx.fpr(r)); }
void set_fpr(ProbeContext& p, u32 r, float value) { p.ctx.fpr(r) = f32_bits(value); }
bool word_at(const ProbeContext& p, u32 address) { return p.memory.in_range(address, 4); }
bool odd_frame(const ProbeContext& p) { return p.s.live.sixty_frame % 2 != 0; }
constexpr u32 kFighterFlags = 532, kFighterGroundBits = 0x120000;

// Kinds that store a value computed from V need V (the 4 bytes at EA in memory).
bool store_from_value(ProbeContext& p, float (*compute)(ProbeContext&, const RescaleSite&, float),
                      const RescaleSite& rule) {
  if (!p.value) return false;
  store_f32(p.memory, p.store.ea, compute(p, rule, *p.value));
  return true;
}

bool half(ProbeContext& p, const RescaleSite& rule) {
  return store_from_value(p, [](ProbeContext&, const RescaleSite&, float v) { return v * 0.5f; }, rule);
}

// With V 8 and an acceleration of 2 the store becomes 4 - 1 = 3; outside a counting fighter's
// record it is plain half.
bool half_less_accel(ProbeContext& p, const RescaleSite& rule) {
  return store_from_value(
      p,
      [](ProbeContext& q, const RescaleSite&, float v) {
        return q.fighter_slot ? v * 0.5f - load_f32(q.memory, q.fighter + kVerticalAccel) * 0.5f : v * 0.5f;
      },
      rule);
}

// Quarters V and takes half the change in acceleration off the vertical velocity at once: with
// last_accel 0, V 8 stores 2 and lowers the velocity by 1. The probe updates last_accel only after
// the rule.
bool quarter_correct_now(ProbeContext& p, const RescaleSite&) {
  if (!p.value) return false;
  const float n = *p.value * 0.25f;
  store_f32(p.memory, p.store.ea, n);
  if (p.fighter_slot) {
    const u32 vertical = p.fighter + kVerticalVelocity;
    store_f32(p.memory, vertical, load_f32(p.memory, vertical) - (n - p.s.live.last_accel[*p.fighter_slot]) * 0.5f);
  }
  return true;
}

// Stores the same quarter but leaves the velocity to pending_corrections. The countdown of 1 makes
// that function pass over the entry once before applying it.
bool quarter_correct_later(ProbeContext& p, const RescaleSite&) {
  if (!p.value) return false;
  const float n = *p.value * 0.25f;
  store_f32(p.memory, p.store.ea, n);
  if (!p.fighter_slot) return true;
  const float last = p.s.live.last_accel[*p.fighter_slot];
  if (n != last) p.s.live.pending_accel[*p.fighter_slot] = {true, 1, n, last};  // NaN compares unequal
  return true;
}

// Takes back half of the step in register A. An odd integer step alternates its halves so that
// nothing is lost: for 5, h is 2, then 3, and two runs together move the word by 5. With D -1, h
// is added, otherwise subtracted.
bool step_half_of_register(ProbeContext& p, const RescaleSite& rule) {
  if (p.store.opcode == kStoreFloat) {
    return store_from_value(
        p, [](ProbeContext& q, const RescaleSite& r, float v) { return v - fpr(q, r.a) * 0.5f; }, rule);
  }
  if (!word_at(p, p.store.ea)) return false;
  const i32 r = signed_gpr(p, rule.a);
  i32 h = r / 2;
  if (r % 2 != 0) {
    // The high half of all ones keeps this flag apart from the one undo_every_second_step uses for
    // the same address.
    bool& flag = toggle(p, key_of(0xFFFFFFFFu, p.store.ea));
    const bool was = flag;
    flag = !flag;
    if (was) h += r > 0 ? 1 : -1;
  }
  const u32 word = p.memory.load32(p.store.ea);
  p.memory.store32(p.store.ea, rule.d == -1 ? word + static_cast<u32>(h) : word - static_cast<u32>(h));
  return true;
}

// Takes the game's step back on one run and lets it stand on the next: 10 stepped to 11 returns to
// 10, then reaches 11. The width follows the opcode so that neighbouring bytes stay untouched. D
// of 0 counts as 1.
bool undo_every_second_step(ProbeContext& p, const RescaleSite& rule) {
  const u32 width = p.store.opcode == kStoreByte ? 1 : p.store.opcode == kStoreHalf ? 2 : 4;
  if (!p.memory.in_range(p.store.ea, width)) return false;
  bool& flag = toggle(p, p.store.ea);
  if (flag) {
    flag = false;
    return true;
  }
  const u32 d = static_cast<u32>(rule.d == 0 ? 1 : rule.d);
  const u32 ea = p.store.ea;
  if (width == 1) p.memory.store8(ea, p.memory.load8(ea) - d);
  if (width == 2) p.memory.store16(ea, p.memory.load16(ea) - d);
  if (width == 4) p.memory.store32(ea, p.memory.load32(ea) - d);
  flag = true;
  return true;
}

// The next undo_every_second_step at this address then starts by undoing.
bool clear_toggle(ProbeContext& p, const RescaleSite&) {
  toggle(p, p.store.ea) = false;
  return true;
}

// Undoes every second step, but only while the word continues from what was left here. With D -1
// and a timer at 10, the game writes 9 and 10 is put back and remembered; the next 9 stands. A
// value set elsewhere in between fails the comparison and restarts the cycle.
bool timer_step(ProbeContext& p, const RescaleSite& rule) {
  const u32 ea = p.store.ea;
  if (!word_at(p, ea)) return false;
  const i32 m = static_cast<i32>(p.memory.load32(ea));
  const u32 stepped = static_cast<u32>(m) - static_cast<u32>(rule.d);
  bool& flag = toggle(p, ea);
  const auto seen = p.s.live.remembered.find(ea);
  if (seen == p.s.live.remembered.end() || seen->second != stepped) flag = false;
  if (!flag) {
    p.memory.store32(ea, stepped);
    flag = true;
  } else if (m <= 0 && odd_frame(p)) {
    // A step to 0 or below on an odd frame is undone again with the flag kept, so such a step
    // stands only on an even frame.
    p.memory.store32(ea, stepped);
  } else {
    flag = false;
  }
  p.s.live.remembered[ea] = p.memory.load32(ea);
  return true;
}

bool remember_word(ProbeContext& p, const RescaleSite&) {
  if (!word_at(p, p.store.ea)) return false;
  p.s.live.remembered[p.store.ea] = p.memory.load32(p.store.ea);
  return true;
}

bool add_to_register(ProbeContext& p, const RescaleSite& rule) {
  p.ctx.gpr(rule.a) += static_cast<u32>(rule.d);
  return true;
}

// Takes D off register A on one run and leaves A alone on the next, with a separate flag for each
// value of register B.
bool step_register_every_second(ProbeContext& p, const RescaleSite& rule) {
  bool& flag = toggle(p, key_of(rule.w != 0 ? rule.w : p.pc, p.ctx.gpr(rule.b)));
  if (!flag) p.ctx.gpr(rule.a) -= static_cast<u32>(rule.d);
  flag = !flag;
  return true;
}

// W may name the stepping site: the binding turns its number into the address, which equals the pc
// used as key there when that rule's W is 0.
bool clear_register_toggle(ProbeContext& p, const RescaleSite& rule) {
  toggle(p, key_of(rule.w, p.ctx.gpr(rule.b))) = false;
  return true;
}

void halve_fprs(ProbeContext& p, u32 mask) {
  for (u32 n = 0; n < 32; ++n) {
    if ((mask >> n & 1) != 0) set_fpr(p, n, fpr(p, n) * 0.5f);
  }
}

bool halve_fpr_mask(ProbeContext& p, const RescaleSite& rule) {
  halve_fprs(p, static_cast<u32>(rule.d));
  return true;
}

// Replays made by an older simulation kept this site at its 30 Hz value.
bool halve_fpr_mask_unless_old_replay(ProbeContext& p, const RescaleSite& rule) {
  // A hook that is not set counts as 0. The halving is skipped only for a nonzero player state
  // with sim 0 or 1.
  const SixtyHzReplayHooks& hooks = sixty_hz_replay_hooks();
  const u32 state = hooks.replay_player_state ? hooks.replay_player_state() : 0;
  const u32 sim = hooks.armed_replay_sim ? hooks.armed_replay_sim() : 0;
  if (state == 0 || sim >= 2) halve_fprs(p, static_cast<u32>(rule.d));
  return true;
}

bool halve_register(ProbeContext& p, const RescaleSite& rule) {
  p.ctx.gpr(rule.a) = static_cast<u32>(signed_gpr(p, rule.a) / 2);
  return true;
}

bool halve_towards_register(ProbeContext& p, const RescaleSite& rule) {
  return store_from_value(
      p,
      [](ProbeContext& q, const RescaleSite& r, float v) { return (v - fpr(q, r.a)) * 0.5f + fpr(q, r.a); },
      rule);
}

bool ground_flags(const ProbeContext& p, u32 object) {
  return word_at(p, object + kFighterFlags) && (p.memory.load32(object + kFighterFlags) & kFighterGroundBits) != 0;
}

// Truncates q + 0.25 toward zero into i32: NaN gives 0, values past the range its ends.
i32 frames_of(float q) {
  // Written this way round so that NaN also ends here. A q of 0.5 passes but still truncates to 0,
  // while 0.75 gives 1.
  if (!(q > 0)) return 0;
  const float t = q + 0.25f;
  // 2147483648 is the first float too large for i32, and converting it would be undefined.
  if (t >= 2147483648.0f) return std::numeric_limits<i32>::max();
  return static_cast<i32>(t);
}

// Sets register 2 to a float in memory times 60, so 0.5 gives 30. The word at register 16 picks
// the source: 0 takes register 17 + 1660, 3 follows the pointer at +92, and other modes change
// nothing.
bool frames_from_seconds(ProbeContext& p, const RescaleSite&) {
  const u32 s1 = p.ctx.gpr(17), s0 = p.ctx.gpr(16);
  if (!word_at(p, s1 + 1660) || !word_at(p, s0) || !ground_flags(p, s1)) return false;
  u32 x = 0;
  const u32 mode = p.memory.load32(s0);
  if (mode == 0) {
    x = s1 + 1660;
  } else if (mode == 3 && word_at(p, s1 + 92)) {
    x = p.memory.load32(s1 + 92) + 8;
  }
  if (x == 0 || !word_at(p, x)) return false;
  p.ctx.gpr(2) = static_cast<u32>(frames_of(load_f32(p.memory, x) * 60.0f));
  return true;
}

bool at_least_one_frame(ProbeContext& p, const RescaleSite&) {
  const u32 s1 = p.ctx.gpr(17);
  if (!word_at(p, s1 + 11004) || !ground_flags(p, s1) || p.ctx.gpr(2) != 0) return false;
  if (static_cast<i32>(p.memory.load32(s1 + 11004)) <= 0) return false;
  p.ctx.gpr(2) = 1;
  return true;
}

// Adds 1/120, half of a 1/60 step, once, for the first counting fighter that matches register 21
// and has a nonzero +3268 word or a ground bit.
bool half_frame_more(ProbeContext& p, const RescaleSite&) {
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32> f = counting_fighter(p.memory, slot);
    if (!f || p.memory.load32(*f + 92) != p.ctx.gpr(21)) continue;
    if (p.memory.load32(*f + 3268) == 0 && !ground_flags(p, *f)) continue;
    set_fpr(p, 0, fpr(p, 0) + 1.0f / 120.0f);
    return true;
  }
  return false;
}

// The first step of a series stays whole and the ones that continue it are halved. With 10 in
// memory and A 4, 6 is remembered; if the next run finds exactly 6, A becomes 2 and 4 is
// remembered.
bool halve_repeated_step(ProbeContext& p, const RescaleSite& rule) {
  const u32 q = p.ctx.gpr(rule.b) + static_cast<u32>(rule.d);
  if (!word_at(p, q)) return false;
  const u32 m = p.memory.load32(q);
  const auto seen = p.s.live.remembered.find(q);
  if (seen != p.s.live.remembered.end() && seen->second == m) set_fpr(p, rule.a, fpr(p, rule.a) * 0.5f);
  p.s.live.remembered[q] = f32_bits(as_f32(m) - fpr(p, rule.a));
  return true;
}

// W is both the key and the address put_back_held later writes. With 5 in register A, 4 is saved
// and the register gets the largest i32; the next run leaves A alone.
bool hold_every_second(ProbeContext& p, const RescaleSite& rule) {
  bool& flag = toggle(p, rule.w);
  if (!flag) {
    p.s.live.saved_words[rule.w] = p.ctx.gpr(rule.a) - 1;
    p.ctx.gpr(rule.a) = 0x7FFFFFFF;
  }
  flag = !flag;
  return true;
}

// Erasing the entry leaves the word alone on runs where hold_every_second saved nothing.
bool put_back_held(ProbeContext& p, const RescaleSite& rule) {
  const auto saved = p.s.live.saved_words.find(rule.w);
  if (saved == p.s.live.saved_words.end() || !word_at(p, rule.w)) return false;
  p.memory.store32(rule.w, saved->second);
  p.s.live.saved_words.erase(saved);
  return true;
}

// Notes the frame with each position, so that distance_per_frame on the following even frame can
// tell a fresh one from a leftover.
bool save_positions(ProbeContext& p, const RescaleSite&) {
  if (!odd_frame(p)) return true;
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32> f = counting_fighter(p.memory, slot);
    if (!f) continue;
    p.s.live.saved_position_frame[slot] = p.s.live.sixty_frame;
    p.s.live.saved_positions[slot] = {load_f32(p.memory, *f + 1292), load_f32(p.memory, *f + 1296),
                                      load_f32(p.memory, *f + 1300)};
  }
  return true;
}

// Gives 0 on odd frames. On even ones A becomes half the horizontal distance from the position
// saved one frame earlier, so a move of 3 and 4 gives 2.5. Without such a position A is doubled
// instead.
bool distance_per_frame(ProbeContext& p, const RescaleSite& rule) {
  if (odd_frame(p)) {
    set_fpr(p, rule.a, 0);
    set_fpr(p, 24, 0);
    return true;
  }
  const u32 object = p.ctx.gpr(rule.b);
  u32 slot = 0;
  while (slot < 4 && counting_fighter(p.memory, slot).value_or(0) != object) ++slot;
  if (slot < 4 && p.s.live.saved_position_frame[slot] + 1 == p.s.live.sixty_frame) {
    if (!word_at(p, object + 1280) || !word_at(p, object + 1288)) return false;
    const float dx = load_f32(p.memory, object + 1280) - p.s.live.saved_positions[slot][0];
    const float dz = load_f32(p.memory, object + 1288) - p.s.live.saved_positions[slot][2];
    set_fpr(p, rule.a, 0.5f * std::sqrt(dx * dx + dz * dz));
  } else {
    set_fpr(p, rule.a, fpr(p, rule.a) * 2.0f);
  }
  return true;
}

// Passes register A on one frame and zeroes it on the next, for each pair of register B and A's
// bits: after a gap, frame 10 passes, 11 gives 0 and 12 passes. The key must be taken before A is
// zeroed.
bool hold_one_frame(ProbeContext& p, const RescaleSite& rule) {
  HoldFlag& e = p.s.live.hold_flags[key_of(p.ctx.gpr(rule.b), p.ctx.fpr(rule.a))];
  const u64 frame = p.s.live.sixty_frame;
  if (e.frame + 1 == frame && e.flag) {
    set_fpr(p, rule.a, 0);
    e.flag = false;
  } else if (e.frame != frame) {
    e.flag = true;
  }
  e.frame = frame;
  return true;
}

bool not_rescalable(ProbeContext& p, const RescaleSite&) {
  // Counted here alone; returning false keeps the store out of stores_rescaled.
  ++p.s.stores_not_rescalable;
  return false;
}

// A rule's kind is the index here, so kind 7 is timer_step. The order must stay in step with the
// rules table and with reads_value.
constexpr std::array<Kind, 26> kKinds = {
    half,                       half_less_accel,
    quarter_correct_now,        quarter_correct_later,
    step_half_of_register,      undo_every_second_step,
    clear_toggle,               timer_step,
    remember_word,              add_to_register,
    step_register_every_second, clear_register_toggle,
    halve_fpr_mask,             halve_fpr_mask_unless_old_replay,
    halve_register,             halve_towards_register,
    frames_from_seconds,        at_least_one_frame,
    half_frame_more,            halve_repeated_step,
    hold_every_second,          put_back_held,
    save_positions,             distance_per_frame,
    hold_one_frame,             not_rescalable,
};

}  // namespace

bool apply_rescale(ProbeContext& p, const RescaleSite& rule) {
  if (rule.kind < 0 || static_cast<std::size_t>(rule.kind) >= kKinds.size()) return false;
  return kKinds[static_cast<std::size_t>(rule.kind)](p, rule);
}

}  // namespace talvok
