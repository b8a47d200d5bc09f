#pragma once
// The effect-script opcode cases: a short program with its registers, cells, integers and
// shared matrices, what its report must hold, and the run of a list of them, recompiled and
// under qemu-mipsel, in batches that fit the program's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "result_parts.h"
#include "script_run.h"

namespace effect_test {

using kelprun::u32;
using Words = std::vector<u32>;

// The report of a case, word by word.
enum Slot {
  kNext, kR0, kR2, kR3, kR4, kR5, kR6, kR23, kR24, kR25, kR26, kR27, kR28, kR29, kR30, kR31,
  kCell0, kCell1, kCell2, kCell3, kInt0, kInt1, kInt2, kInt3, kFlags, kState, kM0,
  kSlots = kM0 + 16
};

constexpr u32 kYield = 0xFFFFFFFFu;
constexpr u32 kFaulted = 0x80000000u;
constexpr u32 kImm = 44, kIdx = 45, kVec = 46, kMat = 47, kInt = 48, kIntAt = 49;
constexpr u32 kCellsRegister = 11;

constexpr u32 h(u32 op, u32 sub, u32 a = 0, u32 b = 0) { return op | sub << 8 | a << 16 | b << 24; }
// An address inside the program as the program reports it: the byte offset of word w.
constexpr u32 at(u32 w) { return 0x40000000u | (w * 4); }
// A descriptor word of a later operand.
constexpr u32 d(u32 descriptor) { return descriptor << 24; }
// Descriptor 45's two words naming cell k.
inline Words cell(u32 k) { return {k * 4, d(kCellsRegister)}; }
inline u32 fb(float v) { return std::bit_cast<u32>(v); }
inline u32 s(int32_t v) { return static_cast<u32>(v); }

struct Want {
  Slot slot;
  u32 value;
  double tolerance = -1;  // at or above 0: the slot is a float within it
  double low = 0, high = 0;  // tolerance -2: a float in [low, high); -3: an integer there
};

struct Case {
  std::string name;
  Words program;
  Words regs;  // r3-r10
  Words cells;
  Words ints;
  std::vector<Want> want;
  bool main = false;
  Words m0 = {}, m1 = {};  // shared matrices 0 and 1, sixteen floats' bits each
  std::function<void(const u32*)> more = {};  // further checks of the report
};

inline Want eq(Slot s, u32 v) { return {s, v}; }
inline Want near_value(Slot s, double v, double tol) {
  Want w{s, 0, tol};
  w.low = v;
  return w;
}
inline Want float_in(Slot s, double lo, double hi) { return {s, 0, -2, lo, hi}; }
inline Want int_in(Slot s, double lo, double hi) { return {s, 0, -3, lo, hi}; }

inline Words padded(Words w, std::size_t n, u32 fill = 0) {
  w.resize(n, fill);
  return w;
}

inline Words cat(std::initializer_list<Words> parts) {
  Words out;
  for (const Words& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::vector<kelprun::u8> input_of(const std::vector<Case>& cases) {
  Words words = {0};
  for (const Case& c : cases) {
    words.push_back(static_cast<u32>(c.program.size()) | (c.main ? 0x80000000u : 0));
    words.insert(words.end(), c.program.begin(), c.program.end());
    for (const Words& w : {padded(c.regs, 8), padded(c.cells, 4), padded(c.ints, 4), padded(c.m0, 16), padded(c.m1, 16)}) {
      words.insert(words.end(), w.begin(), w.end());
    }
  }
  words.push_back(0);
  return effect_test::bytes_of(words);
}

inline void check(const Case& c, const u32* got) {
  if (c.more) c.more(got);
  for (const Want& w : c.want) {
    const u32 v = got[w.slot];
    const float f = std::bit_cast<float>(v);
    if (w.tolerance >= 0) {
      EXPECT_NEAR(f, w.low, w.tolerance) << c.name << ", slot " << w.slot;
    } else if (w.tolerance == -2) {
      EXPECT_TRUE(f >= w.low && f < w.high) << c.name << ": " << f;
    } else if (w.tolerance == -3) {
      const auto i = static_cast<int32_t>(v);
      EXPECT_TRUE(i >= w.low && i < w.high) << c.name << ": " << i;
    } else {
      EXPECT_EQ(v, w.value) << c.name << ", slot " << w.slot;
    }
  }
}

// Runs the cases in batches that fit the program's report, checks each and compares the
// recompiled report with qemu-mipsel's.
inline void run_cases(const std::vector<Case>& cases) {
  constexpr std::size_t kBatch = 45;
  for (std::size_t first = 0; first < cases.size(); first += kBatch) {
    const std::vector<Case> batch(cases.begin() + first, cases.begin() + std::min(cases.size(), first + kBatch));
    const auto got = effect_test::run_script_program(input_of(batch));
    ASSERT_EQ(got.run.stop_reason, test_support::kThreadReturned);
    Words log = test_support::result_words(got.run.result);
    const std::size_t reports = batch.size() * kSlots;
    ASSERT_GE(log.size(), reports + 2);
    ASSERT_EQ(log[reports], effect_test::kEffectLogMark) << "one report per case";
    ASSERT_EQ(log[reports + 1], effect_test::kEffectLogMark + 1);
    log.resize(reports + 2);
    for (std::size_t i = 0; i < batch.size(); ++i) check(batch[i], &log[i * kSlots]);
    Words qemu = got.qemu;
    if (qemu.size() > log.size()) qemu.resize(log.size());
    EXPECT_EQ(qemu, log) << test_support::first_word_difference(effect_test::bytes_of(log), effect_test::bytes_of(qemu));
  }
}

// Undefined sub-codes and the one undefined opcode of this table stop the instance.
inline Case fault_case(const std::string& name, Words program) {
  return {name, std::move(program), {}, {}, {}, {eq(kNext, kYield), eq(kFlags, 0x400008u | kFaulted), eq(kState, 240)}};
}

}  // namespace effect_test
