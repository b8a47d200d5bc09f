/*
 * Pins the helpers behind single guest instructions with inputs and exact expected bits, then
 * checks guest memory access through a MemoryView. The table tests that touch registers build a
 * zeroed AllegrexContext per case, so nothing carries over from the case before. The memory tests
 * set the environment, build a Runtime, make a view from it and compare the view's results with
 * rt.memory or with a second GuestMemory.
 */
#include "kelprun/scalar_ops.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"
#include "support/scoped_environment.h"

namespace kelprun {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Conversion truncates toward zero, so -1.75 becomes -1. 2147483520 is the largest float below
// 2^31 and must convert exactly; from 2^31 up the result is clamped. A NaN of either sign gives
// the positive limit.
TEST(ScalarOps, FloatToWordSaturatesLikeTheAllegrex) {
  struct Case {
    float value;
    u32 expected;
  };
  const Case cases[] = {
      {2147483648.0f, 0x7FFFFFFF},       {-2147483648.0f, 0x80000000},
      {2147483520.0f, 0x7FFFFF80},       {-2147483520.0f, 0x80000080},
      {-3.0e9f, 0x80000000},             {3.0e9f, 0x7FFFFFFF},
      {kInf, 0x7FFFFFFF},                {-kInf, 0x80000000},
      {std::bit_cast<float>(0x7FC00000u), 0x7FFFFFFF},
      {std::bit_cast<float>(0xFFC00000u), 0x7FFFFFFF},
      {-0.5f, 0},                        {0.99f, 0},
      {-1.75f, 0xFFFFFFFF},              {123.9f, 123},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(float_to_word(c.value), c.expected) << c.value;
  }
}

TEST(ScalarOps, CheckedSubWritesOnlyWithoutOverflow) {
  struct Case {
    u32 rd;
    u32 rs_value;
    u32 rt_value;
    bool ok;
    u32 rd_after;
  };
  const Case cases[] = {
      {2, 10, 3, true, 7},
      {2, 0x80000000, 1, false, 0xAAAAAAAA},  // INT_MIN - 1
      {2, 0x7FFFFFFF, 0xFFFFFFFF, false, 0xAAAAAAAA},  // INT_MAX - (-1)
      {2, 0x80000000, 0x80000000, true, 0},
      {0, 10, 3, true, 0},  // rd = 0: nothing changes
  };
  for (const Case& c : cases) {
    AllegrexContext ctx{};
    // The destination starts with a marker value, so a write made despite overflow shows up as a
    // changed register.
    ctx.gpr(2) = 0xAAAAAAAA;
    ctx.gpr(8) = c.rs_value;
    ctx.gpr(9) = c.rt_value;
    const AllegrexContext before = ctx;
    EXPECT_EQ(checked_sub(ctx, c.rd, 8, 9), c.ok);
    EXPECT_EQ(ctx.gpr(c.rd), c.rd_after);
    // Comparing the whole context also catches a stray write to a register other than rd.
    if (!c.ok || c.rd == 0) {
      EXPECT_EQ(std::memcmp(&before, &ctx, sizeof ctx), 0);
    }
  }
}

TEST(ScalarOps, SetRegisterIgnoresZeroAndOutOfRange) {
  AllegrexContext ctx{};
  set_register(ctx, 0, 5);
  set_register(ctx, 32, 5);  // would be hi
  // 31 is the highest index that is written, and ra() reads that same register.
  set_register(ctx, 31, 6);
  EXPECT_EQ(ctx.gpr(0), 0u);
  EXPECT_EQ(ctx.hi(), 0u);
  EXPECT_EQ(ctx.ra(), 6u);
}

// hi and lo form one 64-bit accumulator, hi being the upper half, and sums wrap modulo 2^64.
TEST(ScalarOps, MultiplyAccumulateOnHiLo) {
  struct Case {
    u32 hi, lo, rs, rt;
    bool is_signed, subtract;
    u64 expected;
  };
  // The sign flag decides how the operands widen: 0xFFFFFFFF squared is 0xFFFFFFFE00000001
  // unsigned, but (-1)(-1) = 1 signed. The last case is (-2^31) squared, which is 2^62.
  const Case cases[] = {
      {0, 0, 0xFFFFFFFF, 0xFFFFFFFF, false, false, 0xFFFFFFFE00000001ull},
      {0, 1, 0xFFFFFFFF, 0xFFFFFFFF, true, false, 2},                       // (-1)(-1) + 1
      {0, 0, 0xFFFFFFFF, 2, true, true, 2},                                 // 0 - (-2)
      {0, 0, 1, 1, false, true, 0xFFFFFFFFFFFFFFFFull},                     // wraps
      {0xFFFFFFFF, 0xFFFFFFFF, 1, 1, false, false, 0},                      // wraps
      {0, 0, 0x80000000, 0x80000000, true, false, 0x4000000000000000ull},
  };
  for (const Case& c : cases) {
    AllegrexContext ctx{};
    ctx.hi() = c.hi;
    ctx.lo() = c.lo;
    multiply_accumulate(ctx, c.rs, c.rt, c.is_signed, c.subtract);
    EXPECT_EQ((static_cast<u64>(ctx.hi()) << 32) | ctx.lo(), c.expected);
  }
}

// Division by zero and INT_MIN / -1 are undefined in C++, so the helpers must handle both
// themselves. A zero divisor gives the dividend as quotient and remainder 0; INT_MIN / -1 wraps
// back to INT_MIN. Otherwise the signed quotient truncates toward zero and the remainder takes the
// dividend's sign: -7 / 2 is -3, remainder -1.
TEST(ScalarOps, DivisionNeverTraps) {
  struct Case {
    u32 dividend, divisor;
    bool is_signed;
    u32 quotient, remainder;
  };
  const Case cases[] = {
      {7, 2, true, 3, 1},
      {static_cast<u32>(-7), 2, true, static_cast<u32>(-3), static_cast<u32>(-1)},
      {12345, 0, true, 12345, 0},
      {0x80000000, 0xFFFFFFFF, true, 0x80000000, 0},
      {0xFFFFFFFF, 0, false, 0xFFFFFFFF, 0},
      {0xFFFFFFFF, 0x10, false, 0x0FFFFFFF, 0xF},
  };
  for (const Case& c : cases) {
    const Division d = c.is_signed ? divide_signed(c.dividend, c.divisor)
                                   : divide_unsigned(c.dividend, c.divisor);
    EXPECT_EQ(d.quotient, c.quotient) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(d.remainder, c.remainder) << c.dividend << " / " << c.divisor;
  }
}

TEST(ScalarOps, FpuCompareConditions) {
  const float nan = std::bit_cast<float>(0x7FC00000u);
  struct Case {
    u32 condition;  // 1 un, 2 eq, 4 lt; c.lt.s is 0xC, c.le.s 0xE, c.eq.s 2, c.ule.s 7
    float fs, ft;
    bool expected;
  };
  // The condition bits combine as "or": 0xE holds lt and eq, so 2 <= 2 is true, and 0x7 is true
  // for a NaN through its un bit alone. With no bits set the answer is false even for equal
  // operands.
  const Case cases[] = {
      {0xC, 1.0f, 2.0f, true},  {0xC, 2.0f, 2.0f, false}, {0xE, 2.0f, 2.0f, true},
      {0x2, 0.0f, -0.0f, true}, {0x2, nan, nan, false},   {0x7, nan, 1.0f, true},
      {0x1, 1.0f, 2.0f, false}, {0x0, 1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fpu_compare(c.condition, c.fs, c.ft), c.expected) << c.condition;
  }
  // Ties go to the even neighbour: 2.5 gives 2 and -3.5 gives -4.
  EXPECT_EQ(float_round_to_word(2.5f), 2u);
  EXPECT_EQ(float_round_to_word(-3.5f), static_cast<u32>(-4));
  EXPECT_EQ(float_ceil_to_word(1.25f), 2u);
  EXPECT_EQ(float_floor_to_word(-1.25f), static_cast<u32>(-2));
  EXPECT_EQ(float_floor_to_word(kInf), 0x7FFFFFFFu);
}

TEST(ScalarOps, BitOperations) {
  EXPECT_EQ(bit_reverse(0x00000001), 0x80000000u);
  EXPECT_EQ(bit_reverse(0x12345678), 0x1E6A2C48u);
  // Zero has no set bit to find, so the count is the full width of the word.
  EXPECT_EQ(count_leading_zeros(0), 32u);
  EXPECT_EQ(count_leading_zeros(0x00010000), 15u);
  EXPECT_EQ(count_leading_ones(0xFFFFFFFF), 32u);
  EXPECT_EQ(count_leading_ones(0xF0000000), 4u);
  EXPECT_EQ(rotate_right(0x12345678, 8), 0x78123456u);
  EXPECT_EQ(rotate_right(0x12345678, 40), 0x78123456u);  // count modulo 32
  // A rotation made of two shifts would shift by 32 here, which C++ leaves undefined; the word
  // must come back unchanged.
  EXPECT_EQ(rotate_right(0x12345678, 0), 0x12345678u);
  EXPECT_EQ(rotate_left(0x12345678, 4), 0x23456781u);
}

// Setting or clearing the condition must leave the other bits of fcr31 alone, so the register
// starts with some of them set.
TEST(ScalarOps, FpuConditionIsBit23) {
  AllegrexContext ctx{};
  ctx.fcr31() = 0x01000003;
  set_fpu_condition(ctx, true);
  EXPECT_EQ(ctx.fcr31(), 0x01800003u);
  EXPECT_TRUE(fpu_condition(ctx));
  set_fpu_condition(ctx, false);
  EXPECT_EQ(ctx.fcr31(), 0x01000003u);
  EXPECT_FALSE(fpu_condition(ctx));
}

TEST(ScalarOps, Classification) {
  // This NaN has its sign bit set, so sign_bit must look at the bit and not compare with zero.
  const float nan = std::bit_cast<float>(0xFFC00000u);
  EXPECT_TRUE(is_inf(-kInf));
  EXPECT_FALSE(is_inf(nan));
  EXPECT_TRUE(is_nan(nan));
  EXPECT_FALSE(is_nan(kInf));
  EXPECT_TRUE(sign_bit(-0.0f));
  EXPECT_TRUE(sign_bit(nan));
  EXPECT_FALSE(sign_bit(0.0f));
  // The bits are compared because -0.0f == 0.0f holds, and a sign left in place would go
  // unnoticed.
  EXPECT_EQ(std::bit_cast<u32>(float_abs(-0.0f)), 0u);
  EXPECT_EQ(float_sqrt(16.0f), 4.0f);
  EXPECT_TRUE(is_nan(float_sqrt(-1.0f)));
  EXPECT_EQ(float_min(1.0f, -2.0f), -2.0f);
  EXPECT_EQ(float_max(1.0f, -2.0f), 1.0f);
  EXPECT_EQ(float_sin(0.0f), 0.0f);
  EXPECT_EQ(float_cos(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(float_asin(1.0f), 1.5707964f);
}

// Both layouts of guest memory: the reserved one (one host access) and the checked one.
TEST(MemoryView, DirectAndSlowPathsAgree) {
  for (const char* checked : {static_cast<const char*>(nullptr), "1"}) {
    SCOPED_TRACE(checked != nullptr ? "checked layout" : "reserved layout");
    test_support::ScopedEnvironment environment;
    // The variable must be in place before the Runtime and its view are made, since the view
    // already reflects the chosen layout.
    environment.set("KELPRUN_CHECKED_MEMORY", checked);
    Runtime rt(0x2000000);
    MemoryView view = make_memory_view(rt);
    // A null guest_base marks the checked path. Where the reserved layout is not built, both
    // passes take that path.
    EXPECT_EQ(view.guest_base != nullptr, checked == nullptr && GuestMemory::reserved_layout_built());
    // RAM (aligned, unaligned, uncached and kernel mirrors, the last word) and video memory
    // (a mirror, and a word across two mirrors).
    for (const u32 address : {0x08900000u, 0x08900001u, 0x48900010u, 0x88900020u, 0x09FFFFFCu,
                              0x04000010u, 0x04600020u, 0x041FFFFEu}) {
      // Memory is little-endian: the bytes are D4 C3 B2 A1, so the byte at +1 is C3 and the
      // halfword at +2 is A1B2. The narrower stores below replace bytes 0, 1 and 3, and B2 must
      // survive.
      store32(view, address, 0xA1B2C3D4);
      EXPECT_EQ(load32(view, address), 0xA1B2C3D4u);
      EXPECT_EQ(rt.memory.load32(address), 0xA1B2C3D4u);
      EXPECT_EQ(load16(view, address + 2), 0xA1B2u);
      EXPECT_EQ(load8(view, address + 1), 0xC3u);
      store16(view, address, 0x1122);
      store8(view, address + 3, 0x33);
      EXPECT_EQ(rt.memory.load32(address), 0x33B21122u);
    }
    if (view.guest_base != nullptr) continue;  // outside accesses fault there: guest_faults_test
    EXPECT_THROW(load32(view, 0x09FFFFFE), Error);  // crosses the end of RAM
    EXPECT_THROW(store8(view, 0x00010000, 1), Error);
  }
}

// LWL, LWR, SWL and SWR through the view in both layouts, at each byte of a word, in RAM and
// in a video mirror: the same words as guest memory's own merge (GuestMemory.UnalignedWordPairs
// pins those), and an LWL/LWR or SWL/SWR pair moves the unaligned word.
TEST(MemoryView, UnalignedPairsMergeWords) {
  // The bytes in memory run 11, 22 up to 88, so a merged word shows which bytes it took.
  constexpr u32 kWord = 0x44332211, kNext = 0x88776655, kRt = 0xAABBCCDD;
  for (const char* checked : {static_cast<const char*>(nullptr), "1"}) {
    SCOPED_TRACE(checked != nullptr ? "checked layout" : "reserved layout");
    test_support::ScopedEnvironment environment;
    environment.set("KELPRUN_CHECKED_MEMORY", checked);
    Runtime rt(0x2000000);
    GuestMemory reference(0x2000000);
    MemoryView view = make_memory_view(rt);
    for (const u32 base : {0x08900000u, 0x48900010u, 0x04000100u, 0x04600200u}) {
      // The merge depends on the low two address bits, and each base is a multiple of 4, so the
      // reference can stay at one RAM address while base moves through the mirrors.
      const u32 reference_base = 0x08800000;
      for (u32 offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(testing::Message() << std::hex << base << " + " << offset);
        const u32 a = base + offset;
        rt.memory.store32(base, kWord);
        rt.memory.store32(base + 4, kNext);
        reference.store32(reference_base, kWord);
        EXPECT_EQ(load_word_left(view, a, kRt), reference.load_word_left(reference_base + offset, kRt));
        EXPECT_EQ(load_word_right(view, a, kRt), reference.load_word_right(reference_base + offset, kRt));
        store_word_left(view, a, kRt);
        reference.store_word_left(reference_base + offset, kRt);
        EXPECT_EQ(rt.memory.load32(base), reference.load32(reference_base));
        // The left store changed the word, so both memories are reset and the right store starts
        // from the same contents.
        rt.memory.store32(base, kWord);
        reference.store32(reference_base, kWord);
        store_word_right(view, a, kRt);
        reference.store_word_right(reference_base + offset, kRt);
        EXPECT_EQ(rt.memory.load32(base), reference.load32(reference_base));
        // The pairs as compilers emit them for an unaligned word at a.
        rt.memory.store32(base, kWord);
        // 0xDEADBEEF plays the old register value and must vanish entirely. At offset 1 the left
        // load takes 55 from the next word, giving 0x55ADBEEF, and the right load fills in 443322,
        // giving 0x55443322.
        EXPECT_EQ(load_word_right(view, a, load_word_left(view, a + 3, 0xDEADBEEF)), rt.memory.load32(a));
        store_word_left(view, a + 3, kRt);
        store_word_right(view, a, kRt);
        EXPECT_EQ(rt.memory.load32(a), kRt);
        EXPECT_EQ(rt.memory.load8(base + 8), 0u) << "nothing written past the pair's two words";
      }
    }
  }
}

}  // namespace
}  // namespace kelprun
