/*
 * Keeps one base address for the four fighters, found by the constructor, and moves records and
 * state words between host and guest from it. State accessors follow the pointer held in the
 * fighter's record, so they need a state first.
 */
#include "cpu_guest.h"

#include "support/clock_at_zero.h"

namespace fighters_test {

CpuGuest::CpuGuest() {
  test_support::register_clock_at_zero(g.guest().runtime());
  fighters_ = g.call(symbols::sym_cpu_begin, {});
}

u32 CpuGuest::create(int i, int32_t controller) {
  g.store(fighter(i) + 11108, static_cast<u32>(controller));
  return g.call(symbols::sym_CpuCreateState, {fighter(i)});
}

FighterObject CpuGuest::read(int i) {
  FighterObject f;
  g.guest().runtime().memory.copy_out(fighter(i), {reinterpret_cast<kelprun::u8*>(&f), sizeof f});
  return f;
}

void CpuGuest::write(int i, const FighterObject& f) {
  g.guest().runtime().memory.copy_in(fighter(i), {reinterpret_cast<const kelprun::u8*>(&f), sizeof f});
}

// Guest memory is accessed by whole words, so the half is merged in: offset 178 rewrites word 176
// at shift 16.
void CpuGuest::set_s16(int i, u32 offset, uint16_t value) {
  const u32 at = state(i) + (offset & ~3u), shift = 8 * (offset & 2);
  g.store(at, (g.load(at) & ~(0xFFFFu << shift)) | (static_cast<u32>(value) << shift));
}

// Same merge for one byte: offset 5 uses word 4, shift 8.
void CpuGuest::set_s8(int i, u32 offset, uint8_t value) {
  const u32 at = state(i) + (offset & ~3u), shift = 8 * (offset & 3);
  g.store(at, (g.load(at) & ~(0xFFu << shift)) | (static_cast<u32>(value) << shift));
}

std::vector<u32> CpuGuest::out(size_t count) {
  std::vector<u32> words(count);
  for (size_t i = 0; i < count; ++i) words[i] = g.load(symbols::sym_cpu_out + static_cast<u32>(4 * i));
  return words;
}

}  // namespace fighters_test
