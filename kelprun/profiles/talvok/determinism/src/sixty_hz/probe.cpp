// The probe hook: the script step's wait rate, the tripwire, the rescaling rule of the site and
// the hook log.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kelprun/runtime.h"
#include "sixty_hz/guest_words.h"
#include "sixty_hz/probe_context.h"
#include "sixty_hz/wait_rate.h"
#include "talvok/determinism/determinism.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using C = kelprun::AllegrexContext;
constexpr u32 kFighterBytes = 8192;
constexpr u32 kAction = 1512;

// Splits the MIPS store word at pc into its fields: 0xAC850010 gives opcode 0x2B, rt 5 and an EA
// of register 4 plus 16. The low half is sign-extended, so 0xFFFC reaches 4 bytes below the base.
// A pc with no host memory yields all zeros.
ProbeStore decode_store(const kelprun::GuestMemory& memory, const C& ctx, u32 pc) {
  const kelprun::u8* code = memory.host_pointer(pc, 4);
  if (code == nullptr) return {};
  u32 word = 0;
  std::memcpy(&word, code, 4);
  const u32 offset = static_cast<u32>(static_cast<kelprun::i32>(static_cast<kelprun::i16>(word & 0xFFFF)));
  return {word >> 26, (word >> 16) & 31, offset + ctx.gpr((word >> 21) & 31)};
}

// The range is half-open: fighter + 8191 is inside, fighter + 8192 is not. Comparing the
// difference avoids a sum that could wrap.
bool holds(u32 fighter, u32 ea) { return fighter <= ea && ea - fighter < kFighterBytes; }

// The first slot that holds the EA wins. With no match fighter_slot stays empty and fighter stays
// 0, so rules must test the slot before they use the address.
void find_fighter(ProbeContext& p) {
  const std::array<std::optional<u32>, 4> fighters = counting_fighters(p.memory);
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32>& f = fighters[slot];
    if (f && holds(*f, p.store.ea)) {
      p.fighter_slot = slot;
      p.fighter = *f;
      return;
    }
  }
}

// These numbers index kKinds, so reordering that table means changing this test too.
bool reads_value(kelprun::i32 kind) { return (kind >= 0 && kind <= 8) || kind == 15 || kind == 25; }

void tripwire(ProbeContext& p, u64 now) {
  const auto& sites = p.s.sites.tripwire;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    // An unbound site has address 0, so a pc of 0 must not match it.
    if (sites[i] != p.pc || p.pc == 0) continue;
    // Later runs are still counted for the summary but print nothing.
    if (p.s.tripwire_runs[i]++ != 0) return;
    std::printf("[60hz tripwire] %08X first run at %llu ms (frame %llu): mode %u, stage %u", p.pc,
                static_cast<unsigned long long>(now / 1000), static_cast<unsigned long long>(gpu_frame_number()),
                p.memory.load32(TALVOK_GUEST_GAME_MODE_WORD), p.memory.load32(TALVOK_GUEST_STAGE_WORD));
    for (u32 slot = 0; slot < 4; ++slot) {
      const std::optional<u32> f = counting_fighter(p.memory, slot);
      if (f) std::printf(", slot %u object %08X action %X", slot, *f, p.memory.load32(*f + kAction));
    }
    std::printf(", ra %08X\n", p.ctx.gpr(C::kRa));
    std::fflush(stdout);
    return;
  }
}

// The site's rule: the bound rules are in address order.
const RescaleSite* rule_at(const std::vector<RescaleSite>& rules, u32 pc) {
  // Binary search, so order_sixty_hz_sites must have sorted the rules before this is used.
  const auto found = std::lower_bound(rules.begin(), rules.end(), pc,
                                      [](const RescaleSite& rule, u32 address) { return rule.address < address; });
  return found != rules.end() && found->address == pc ? &*found : nullptr;
}

// Runs the rule before touching last_accel, because the quarter_correct rules compare the new
// acceleration with the one before it. The bookkeeping below follows even where the site has no
// rule.
void rescale(ProbeContext& p) {
  if (const RescaleSite* rule = rule_at(p.s.sites.rules, p.pc)) {
    if (reads_value(rule->kind) && p.memory.in_range(p.store.ea, 4)) p.value = load_f32(p.memory, p.store.ea);
    if (apply_rescale(p, *rule)) ++p.s.stores_rescaled;
  }
  if (!p.fighter_slot || p.store.ea != p.fighter + kVerticalAccel) return;
  const float now = load_f32(p.memory, p.store.ea);
  PendingAccel& pending = p.s.live.pending_accel[*p.fighter_slot];
  // A queued correction holds only while memory still has the acceleration it was made for.
  // quarter_correct_later has just stored that same value, so its own entry survives this test.
  if (pending.new_accel != now) pending.pending = false;  // NaN on either side compares unequal
  p.s.live.last_accel[*p.fighter_slot] = now;
}

// Two registers for the layout sites, else a line per fighter whose record the store wrote.
void hook_log(ProbeContext& p, std::FILE* log, u64 now) {
  const SixtyHzSites& sites = p.s.sites;
  const auto frame = static_cast<unsigned long long>(gpu_frame_number());
  const auto time = static_cast<unsigned long long>(now);
  u32 first = 0, second = 0;
  if (p.pc == sites.part_reset) first = 4, second = 5;
  if (p.pc == sites.life_decrement) first = 22, second = 3;
  if (p.pc == sites.draw_flag_test) first = 16, second = 3;
  // Register 0 is constant zero on MIPS, so 0 can mean that no layout site matched.
  if (first != 0) {
    std::fprintf(log, "%llu,%llu,%08X,E,%08X,%08X\n", frame, time, p.pc, p.ctx.gpr(first), p.ctx.gpr(second));
    return;
  }
  // Taken from the source register, so a rule that rewrote only memory does not show here.
  const u32 bits = p.store.opcode == kStoreFloat ? p.ctx.fpr(p.store.rt) : p.ctx.gpr(p.store.rt);
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::optional<u32> f = counting_fighter(p.memory, slot);
    if (!f || !holds(*f, p.store.ea)) continue;
    std::fprintf(log, "%llu,%llu,%08X,%u,%X,%08X,%g,%08X\n", frame, time, p.pc, slot, p.store.ea - *f, bits,
                 static_cast<double>(as_f32(bits)), p.ctx.gpr(C::kRa));
  }
}

}  // namespace

// The script step is handled apart and returns early. For the other sites find_fighter must come
// before rescale, which relies on the slot it sets. The hook log comes last and also covers 30 Hz
// runs and the time before start_us.
void sixty_hz_probe(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  DeterminismState& s = determinism_state();
  if (pc == s.sites.script_step) {
    if (sixty_hz_active()) halve_wait_rate(s, runtime.memory, ctx.gpr(C::kA0));
    return;
  }
  const u64 now = virtual_time();
  ProbeContext p{s, runtime.memory, ctx, pc, decode_store(runtime.memory, ctx, pc), std::nullopt, 0, std::nullopt};
  if (s.sixty_hz && now >= s.start_us) {
    tripwire(p, now);
    find_fighter(p);
    rescale(p);
  }
  if (s.hook_log != nullptr) hook_log(p, s.hook_log, now);
}

}  // namespace talvok
