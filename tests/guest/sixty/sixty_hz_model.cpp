/*
 * Works out what one probe or one frame step leaves behind, on a Machine that overlays byte stores
 * on guest memory and a State that carries alternation bits and remembered words between calls.
 * probe() decodes the instruction at pc for an address and a fighter slot, then runs act() for the
 * rules at that pc in list order, so a later rule sees what an earlier one changed. frame()
 * converts the fighters once, counts frames and settles delayed corrections. Both must share one
 * State in program order, because several kinds go by the parity of sixty_frame or by the exact
 * frame of their last visit.
 */
#include "sixty_hz_model.h"

#include <bit>
#include <cmath>
#include <optional>

#include "talvok_guest_addresses.h"

namespace sixty_model {

Machine::Machine(const kelprun::GuestMemory& memory, kelprun::AllegrexContext& ctx) : memory_(memory) {
  for (u32 n = 0; n < 32; ++n) {
    gpr[n] = ctx.gpr(n);
    fpr[n] = ctx.fpr(n);
  }
}

// Built byte by byte, lowest first, so stores and loads of different widths mix: a byte 0xFF
// stored over the word 0x11223344 reads back as 0x112233FF.
u32 Machine::load(u32 address, u32 bytes) const {
  u32 value = 0;
  for (u32 i = 0; i < bytes; ++i) {
    const auto own = stored_.find(address + i);
    const u32 byte = own != stored_.end() ? own->second : memory_.load8(address + i);
    value |= byte << (8 * i);
  }
  return value;
}

void Machine::store(u32 address, u32 value, u32 bytes) {
  for (u32 i = 0; i < bytes; ++i) stored_[address + i] = static_cast<u8>(value >> (8 * i));
}

float Machine::f32(u32 address) const { return std::bit_cast<float>(load32(address)); }
void Machine::set_f32(u32 address, float value) { store32(address, std::bit_cast<u32>(value)); }
float Machine::fpr_f32(u32 n) const { return std::bit_cast<float>(fpr[n]); }
void Machine::set_fpr(u32 n, float value) { fpr[n] = std::bit_cast<u32>(value); }

namespace {

constexpr u32 kFighterBytes = 8192;
constexpr u32 kGroundBits = 0x120000;

// A slot counts when its in-use word is 1 and its object lies in 0x08800000..0x09FFDFFF.
std::optional<u32> counting(const Machine& m, u32 slot) {
  const u32 entry = TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot;
  const u32 object = m.load32(entry + 4);
  if (m.load32(entry) != 1 || object < 0x08800000 || object > 0x09FFDFFF) return std::nullopt;
  return object;
}

i32 signed_word(u32 word) { return static_cast<i32>(word); }

// A key not seen before starts as false, which is what makes the first visit act. Kinds 4 and 10
// put a tag in the high word to keep their entries apart from those keyed by a plain address.
bool& toggle(State& s, u64 key) { return s.toggles[key]; }

struct Probe {
  State& s;
  Machine& m;
  u32 pc;
  u32 opcode, rt, ea;
  std::optional<u32> slot;
  u32 fighter = 0;
  float v = 0;
};

// A kind's action; false when it did not act and so is not counted.
bool act(Probe& p, const talvok::RescaleSite& r, const Replay& replay) {
  State& s = p.s;
  Machine& m = p.m;
  const u32 a = r.a, b = r.b;
  switch (r.kind) {
    case 0:
      m.set_f32(p.ea, p.v * 0.5f);
      return true;
    case 1:
      // Inside a fighter, half the current word at +1352 comes off too: a stored 8 with 2 there
      // becomes 4 - 1 = 3.
      m.set_f32(p.ea, p.slot ? p.v * 0.5f - m.f32(p.fighter + 1352) * 0.5f : p.v * 0.5f);
      return true;
    case 2: {
      const float n = p.v * 0.25f;
      m.set_f32(p.ea, n);
      // Half the change since last_accel goes into +1348 at once: storing 8 over a last_accel of 0
      // writes 2 and takes 1 off. probe() renews last_accel only after the rules have run, so the
      // old value is still here.
      if (p.slot) m.set_f32(p.fighter + 1348, m.f32(p.fighter + 1348) - (n - s.last_accel[*p.slot]) * 0.5f);
      return true;
    }
    case 3: {
      const float n = p.v * 0.25f;
      m.set_f32(p.ea, n);
      // The correction is left to frame(): with a countdown of 1, the next frame step only counts
      // down and the one after applies it.
      if (p.slot && !(n == s.last_accel[*p.slot])) s.pending_accel[*p.slot] = {true, 1, n, s.last_accel[*p.slot]};
      return true;
    }
    case 4: {
      // Opcode 0x39 is swc1, so the step is a float register and needs no alternation: a stored 8
      // with a step of 2 becomes 7.
      if (p.opcode == 0x39) {
        m.set_f32(p.ea, p.v - m.fpr_f32(a) * 0.5f);
        return true;
      }
      const i32 value = signed_word(m.gpr[a]);
      i32 half = value / 2;
      // Division drops the odd unit, so every second visit to the address takes the larger half: a
      // step of 5 gives 2, then 3, and -5 gives -2, then -3.
      if (value % 2 != 0) {
        bool& t = toggle(s, u64{0xFFFFFFFF} << 32 | p.ea);
        const bool was = t;
        t = !t;
        if (was) half = value > 0 ? half + 1 : half - 1;
      }
      const u32 word = m.load32(p.ea);
      m.store32(p.ea, r.d == -1 ? word + static_cast<u32>(half) : word - static_cast<u32>(half));
      return true;
    }
    case 5: {
      bool& t = toggle(s, p.ea);
      // The first store is put back by one step and the second stands, so two stores advance the
      // counter once.
      if (t) {
        t = false;
        return true;
      }
      const u32 width = p.opcode == 0x28 ? 1 : p.opcode == 0x29 ? 2 : 4;
      const u32 step = r.d == 0 ? 1 : static_cast<u32>(r.d);
      m.store(p.ea, m.load(p.ea, width) - step, width);
      t = true;
      return true;
    }
    case 6:
      toggle(s, p.ea) = false;
      return true;
    // A step counts as a continuation only if the word before it is the one remembered; otherwise
    // the alternation restarts. With d = -1 and a timer at 2, the store of 1 is put back to 2, the
    // next 1 stands, and the following 0 is put back to 1.
    case 7: {
      const i32 value = signed_word(m.load32(p.ea));
      const auto seen = s.remembered.find(p.ea);
      bool& t = toggle(s, p.ea);
      if (seen == s.remembered.end() || seen->second != static_cast<u32>(value - r.d)) t = false;
      if (!t) {
        m.store32(p.ea, static_cast<u32>(value - r.d));
        t = true;
      } else if (value <= 0 && s.sixty_frame % 2 == 1) {
        m.store32(p.ea, static_cast<u32>(value - r.d));
      } else {
        t = false;
      }
      s.remembered[p.ea] = m.load32(p.ea);
      return true;
    }
    case 8:
      s.remembered[p.ea] = m.load32(p.ea);
      return true;
    case 9:
      m.gpr[a] += static_cast<u32>(r.d);
      return true;
    case 10: {
      // Keyed by w, or by the pc when w is 0, together with register b; kind 11 clears the entry
      // through the same pair.
      bool& t = toggle(s, u64{r.w != 0 ? r.w : p.pc} << 32 | m.gpr[b]);
      if (!t) m.gpr[a] -= static_cast<u32>(r.d);
      t = !t;
      return true;
    }
    case 11:
      toggle(s, u64{r.w} << 32 | m.gpr[b]) = false;
      return true;
    case 13:
      // Here the registers keep their values, yet the rule still counts as acted.
      if (replay.state != 0 && replay.sim < 2) return true;
      [[fallthrough]];
    case 12:
      // d is a mask of FPU registers: 0x3000 halves f12 and f13.
      for (u32 n = 0; n < 32; ++n) {
        if ((static_cast<u32>(r.d) >> n & 1) != 0) m.set_fpr(n, m.fpr_f32(n) * 0.5f);
      }
      return true;
    case 14:
      // Division rounds toward zero, so -7 becomes -3 where a shift would give -4.
      m.gpr[a] = static_cast<u32>(signed_word(m.gpr[a]) / 2);
      return true;
    case 15:
      // Moves only half the way from the register's value: a stored 10 with 2 in the register
      // becomes 6.
      m.set_f32(p.ea, (p.v - m.fpr_f32(a)) * 0.5f + m.fpr_f32(a));
      return true;
    case 16: {
      const u32 s1 = m.gpr[17], s0 = m.gpr[16];
      if (!m.in_range(s1 + 1660, 4) || !m.in_range(s0, 4) || !m.in_range(s1 + 532, 4)) return false;
      if ((m.load32(s1 + 532) & kGroundBits) == 0) return false;
      u32 x = 0;
      if (m.load32(s0) == 0) x = s1 + 1660;
      else if (m.load32(s0) == 3 && m.in_range(s1 + 92, 4)) x = m.load32(s1 + 92) + 8;
      if (x == 0 || !m.in_range(x, 4)) return false;
      const float q = m.f32(x) * 60.0f;
      // The quarter frame keeps a product just under a whole number from losing a frame when
      // truncated; 0.5 seconds gives 30.25 and so 30. Values too large for an i32 are clamped
      // before the cast, which would be undefined for them.
      const float t = q + 0.25f;
      i32 frames = 0;
      if (q > 0 && !std::isnan(t)) frames = t >= 2147483648.0f ? 0x7FFFFFFF : static_cast<i32>(t);
      m.gpr[2] = static_cast<u32>(frames);
      return true;
    }
    case 17: {
      const u32 s1 = m.gpr[17];
      if (!m.in_range(s1 + 11004, 4) || !m.in_range(s1 + 532, 4)) return false;
      if ((m.load32(s1 + 532) & kGroundBits) == 0 || m.gpr[2] != 0 || signed_word(m.load32(s1 + 11004)) <= 0) {
        return false;
      }
      m.gpr[2] = 1;
      return true;
    }
    case 18:
      for (u32 slot = 0; slot < 4; ++slot) {
        const std::optional<u32> f = counting(m, slot);
        if (!f || m.load32(*f + 92) != m.gpr[21]) continue;
        if (m.load32(*f + 3268) == 0 && (m.load32(*f + 532) & kGroundBits) == 0) continue;
        // Added at most once per probe, for the first slot that passes both tests.
        m.set_fpr(0, m.fpr_f32(0) + 1.0f / 120.0f);
        return true;
      }
      return false;
    // The step is halved only when the word is exactly what the last visit predicted. For a word
    // of 5 and a step of 1, the step stays 1 and 4 is remembered; finding 4 next time halves the
    // step to 0.5 and remembers 3.5.
    case 19: {
      const u32 q = m.gpr[b] + static_cast<u32>(r.d);
      if (!m.in_range(q, 4)) return false;
      const u32 word = m.load32(q);
      const auto seen = s.remembered.find(q);
      if (seen != s.remembered.end() && seen->second == word) m.set_fpr(a, m.fpr_f32(a) * 0.5f);
      s.remembered[q] = std::bit_cast<u32>(std::bit_cast<float>(word) - m.fpr_f32(a));
      return true;
    }
    // w is both the key and the address kind 21 later writes. A register of 10 saves 9 and becomes
    // the largest i32; the next visit leaves the register alone.
    case 20: {
      bool& t = toggle(s, r.w);
      if (!t) {
        s.saved_words[r.w] = m.gpr[a] - 1;
        m.gpr[a] = 0x7FFFFFFF;
      }
      t = !t;
      return true;
    }
    case 21: {
      const auto saved = s.saved_words.find(r.w);
      if (saved == s.saved_words.end()) return false;
      m.store32(r.w, saved->second);
      s.saved_words.erase(saved);
      return true;
    }
    case 22:
      if (s.sixty_frame % 2 == 1) {
        for (u32 slot = 0; slot < 4; ++slot) {
          const std::optional<u32> f = counting(m, slot);
          if (!f) continue;
          s.saved_position_frame[slot] = s.sixty_frame;
          s.saved_positions[slot] = {m.f32(*f + 1292), m.f32(*f + 1296), m.f32(*f + 1300)};
        }
      }
      return true;
    case 23: {
      if (s.sixty_frame % 2 == 1) {
        m.set_fpr(a, 0);
        m.set_fpr(24, 0);
        return true;
      }
      for (u32 slot = 0; slot < 4; ++slot) {
        if (counting(m, slot).value_or(0) != m.gpr[b]) continue;
        // Only positions saved in the frame just before are used: a move of 3 and 4 gives 0.5 * 5
        // = 2.5. Without them the register is doubled instead.
        if (s.saved_position_frame[slot] + 1 == s.sixty_frame) {
          const float dx = m.f32(m.gpr[b] + 1280) - s.saved_positions[slot][0];
          const float dz = m.f32(m.gpr[b] + 1288) - s.saved_positions[slot][2];
          m.set_fpr(a, 0.5f * std::sqrt(dx * dx + dz * dz));
          return true;
        }
        break;
      }
      m.set_fpr(a, m.fpr_f32(a) * 2.0f);
      return true;
    }
    case 24: {
      // The key is taken before the register is zeroed, so it holds the original bits. Visits in
      // successive frames alternate between passing and zeroing, and a repeat within one frame
      // leaves the flag as it is.
      auto& [at, flag] = s.hold_flags[u64{m.gpr[b]} << 32 | m.fpr[a]];
      if (at + 1 == s.sixty_frame && flag) {
        m.set_fpr(a, 0);
        flag = false;
      } else if (at != s.sixty_frame) {
        flag = true;
      }
      at = s.sixty_frame;
      return true;
    }
    default:
      return false;
  }
}

bool reads_value(i32 kind) { return (kind >= 0 && kind <= 8) || kind == 15 || kind == 25; }

}  // namespace

void probe(State& s, Machine& m, const std::vector<talvok::RescaleSite>& rules, u32 pc, const Replay& replay) {
  const u32 word = m.load32(pc);
  const u32 offset = static_cast<u32>(static_cast<i32>(static_cast<kelprun::i16>(word & 0xFFFF)));
  Probe p{s, m, pc, word >> 26, word >> 16 & 31, offset + m.gpr[word >> 21 & 31], std::nullopt};
  for (u32 slot = 0; slot < 4 && !p.slot; ++slot) {
    const std::optional<u32> f = counting(m, slot);
    if (f && *f <= p.ea && p.ea < *f + kFighterBytes) {
      p.slot = slot;
      p.fighter = *f;
    }
  }
  for (const talvok::RescaleSite& rule : rules) {
    if (rule.address != pc) continue;
    if (reads_value(rule.kind)) {
      // Four bytes must be in range even for a byte or halfword store; otherwise the rule is
      // skipped and not counted.
      if (!m.in_range(p.ea, 4)) continue;
      p.v = m.f32(p.ea);
    }
    if (rule.kind == 25) {
      ++s.not_rescalable;
    } else if (act(p, rule, replay)) {
      ++s.rescaled;
    }
  }
  // This must follow the rules, since kinds 2 and 3 compare with the previous last_accel. A
  // delayed correction is dropped once the word no longer equals the value it was queued for.
  if (!p.slot || p.ea != p.fighter + 1352) return;
  const float now = m.f32(p.ea);
  PendingAccel& pending = s.pending_accel[*p.slot];
  if (!(pending.new_accel == now)) pending.pending = false;
  s.last_accel[*p.slot] = now;
}

void frame(State& s, Machine& m) {
  if (!s.started) {
    s.started = true;
    for (u32 slot = 0; slot < 4; ++slot) {
      const std::optional<u32> f = counting(m, slot);
      if (!f) continue;
      for (const u32 word : {1336u, 1340u, 1344u, 1348u, 1356u, 1400u}) m.set_f32(*f + word, m.f32(*f + word) * 0.5f);
      m.set_f32(*f + 1352, m.f32(*f + 1352) * 0.25f);
      // Uses both words as already scaled: 10 at +1348 and 8 at +1352 become 5 and 2, and then
      // +1348 drops to 4.
      m.set_f32(*f + 1348, m.f32(*f + 1348) - m.f32(*f + 1352) * 0.5f);
    }
  }
  ++s.sixty_frame;
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32> f = counting(m, slot);
    if (!f) {
      s.last_accel[slot] = 0;
      continue;
    }
    PendingAccel& pending = s.pending_accel[slot];
    if (pending.pending) {
      if (pending.countdown > 0) {
        --pending.countdown;
      } else {
        const float now = m.f32(*f + 1348);
        // Takes off the new value and half the change: 10 with new 2 and old 0 becomes 10 - 2 - 1
        // = 7.
        m.set_f32(*f + 1348, now - pending.new_accel - (pending.new_accel - pending.old_accel) * 0.5f);
        pending.pending = false;
      }
    }
    s.last_accel[slot] = m.f32(*f + 1352);
  }
}

}  // namespace sixty_model
