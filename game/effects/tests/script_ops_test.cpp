// The effect-script scalar opcodes (0, 1, 2, 4-9) and the operand fetch, recompiled and under
// qemu-mipsel: each case a short program on registers, memory cells reached by descriptor 45
// and the instance's integers, against values worked from the opcodes' definitions.
#include <gtest/gtest.h>

#include <limits>

#include "script_cases.h"

namespace {

using namespace effect_test;

// r3 and r4 cleared of addresses that differ between the two builds, then a stop.
const Words kClearAddresses = {h(4, 1, 3, kImm), 0, h(4, 1, 4, kImm), 0, h(0, 2)};

// Opcode 4/1 fetches an operand's value and 9/2 its address, and the expected next address shows
// how many words the operands took. B's descriptor sits in the head until A needs extra words;
// then it moves to the low byte of the word after them. In the 77 case the head is word 0, cell 1
// takes words 1 and 2, the immediate descriptor is word 3 and its value word 4, so the program
// goes on at word 5 and the 0xFF in the head is not used as B.
TEST(EffectScriptOperands, EveryDescriptorAndPlacement) {
  // Cases on shared records subtract one address from another and check only the distance: two
  // vectors on is 2 x 12 = 24 bytes, three matrices on is 3 x 64 = 192. Descriptor 45 adds D to
  // the nested operand's value, 0x100 + 0x23 = 0x123, but a nested fixed record contributes its
  // address instead. The index limits are tested with 16 for the vectors, 4 for the matrices and
  // the integers, and -1 for descriptor 49, each of which must fault.
  const std::vector<Case> cases = {
      {"register B in the head", {h(4, 1, 3, 4)}, {0, 6}, {}, {}, {eq(kR3, 6), eq(kNext, at(1))}},
      {"immediate: the extra word's address", {h(9, 2, 3, kImm), 5}, {}, {}, {}, {eq(kR3, at(1)), eq(kNext, at(2))}},
      {"A with extra words: B in the low byte of the next word", cat({{h(4, 1, kIdx, 0xFF)}, cell(1), {kImm, 77}}),
       {}, {}, {}, {eq(kCell1, 77), eq(kNext, at(5))}},
      {"A and B both with extra words", cat({{h(4, 1, kIdx)}, cell(2), {kIdx}, cell(0)}), {}, {9, 0, 0, 0}, {},
       {eq(kCell2, 9), eq(kNext, at(6))}},
      {"45 with an index register", {h(9, 2, 3, kIdx), 0x100, d(4)}, {0, 0x23}, {}, {}, {eq(kR3, 0x123), eq(kNext, at(3))}},
      {"45 with a nested immediate", {h(9, 2, 3, kIdx), 0x100, d(kImm), 0x40}, {}, {}, {}, {eq(kR3, 0x140), eq(kNext, at(4))}},
      {"45 nested in 45: the value at the nested address", cat({{h(9, 2, 3, kIdx), 4, d(kIdx)}, cell(0)}), {},
       {0x1000}, {}, {eq(kR3, 0x1004), eq(kNext, at(5))}},
      {"45 with a fixed record: D + its base",
       cat({{h(9, 2, 3, 34), h(9, 2, 4, kIdx), 8, d(34), h(5, 1, 5, 4), d(3)}, kClearAddresses}), {}, {}, {},
       {eq(kR5, 8), eq(kR0, at(10)), eq(kFlags, 0x400008)}, true},
      {"46: shared vectors three floats apart",
       cat({{h(9, 2, 3, kVec), 0, h(9, 2, 4, kVec), 2, h(5, 1, 5, 4), d(3)}, kClearAddresses}), {}, {}, {},
       {eq(kR5, 24), eq(kR0, at(10))}, true},
      {"47: shared matrices sixteen floats apart",
       cat({{h(9, 2, 3, kMat), 0, h(9, 2, 4, kMat), 3, h(5, 1, 5, 4), d(3)}, kClearAddresses}), {}, {}, {},
       {eq(kR5, 192), eq(kR0, at(10))}, true},
      {"48: an element of the integers", {h(4, 1, 3, kInt), 2}, {}, {}, {5, 6, 7, 8}, {eq(kR3, 7), eq(kNext, at(2))}},
      {"49: the element at a nested register", {h(4, 1, 3, kIntAt), d(5)}, {0, 0, 3}, {}, {5, 6, 7, 8},
       {eq(kR3, 8), eq(kNext, at(2))}},
      {"49: the element at a nested immediate", {h(4, 1, kIntAt), d(kImm), 1, 4}, {0, 99}, {}, {5, 6, 7, 8},
       {eq(kInt1, 99), eq(kNext, at(4))}},
      {"35 and 36: the pad records, then their summary",
       cat({{h(9, 2, 3, 35), h(9, 2, 4, 36), h(5, 1, 5, 4), d(3)}, kClearAddresses}), {}, {},
       {}, {eq(kR5, 4 * 104), eq(kR0, at(8)), eq(kFlags, 0x400008)}, true},
      {"38, 39 and 41 have bases",
       {h(9, 2, 3, 38), h(9, 2, 3, 39), h(9, 2, 3, 41), h(4, 1, 3, kImm), 0, h(0, 2)}, {}, {}, {},
       {eq(kR0, at(5)), eq(kFlags, 0x400008)}, true},
      {"42: the player entries' pinned address", {h(9, 2, 3, 42)}, {}, {}, {}, {eq(kR3, 0x08A4037C), eq(kNext, at(1))}},
      fault_case("33 sets no address", {h(4, 1, 3, 33)}),
      fault_case("37", {h(4, 1, 3, 37)}),
      fault_case("40", {h(4, 1, 3, 40)}),
      fault_case("43", {h(4, 1, 3, 43)}),
      fault_case("above 49", {h(4, 1, 3, 50)}),
      fault_case("45 with index 37", {h(4, 1, 3, kIdx), 0, d(37)}),
      fault_case("46 past the vectors", {h(4, 1, 3, kVec), 16}),
      fault_case("47 past the matrices", {h(4, 1, 3, kMat), 4}),
      fault_case("48 past the integers", {h(4, 1, 3, kInt), 4}),
      fault_case("49 below the integers", {h(4, 1, 3, kIntAt), d(kImm), 0xFFFFFFFFu}),
  };
  run_cases(cases);
}

// A case's register words fill r3 upward, so {0, 10, 20} sets r3 = 0, r4 = 10 and r5 = 20. Most
// operations leave their result in r27 as well as in A, and the conditional jumps of other opcodes
// test r27, so its value matters even where A is the point of the case. A compare or test writes
// r27 alone: 4/2 on 5 and 9 gives r27 = -4 and leaves r3 at 5.
std::vector<Case> integer_cases() {
  // INT_MIN has no positive counterpart in 32 bits, so negating it or dividing it by -1 must wrap
  // back to INT_MIN, and the remainder by -1 must be 0. In plain C++ these are undefined, so an
  // implementation has to treat them apart.
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  // Builds a three-operand case of opcode 5: A is r3, B is r4 and C is r5, whose descriptor takes
  // one extra word, hence the next address at word 2. The result is expected in both r3 and r27.
  auto three = [](const std::string& name, u32 sub, int32_t b, int32_t c, int32_t want) {
    return Case{name, {h(5, sub, 3, 4), d(5)}, {0, s(b), s(c)}, {}, {},
                {eq(kR3, s(want)), eq(kR27, s(want)), eq(kNext, at(2))}};
  };
  // Labels are byte distances from the word that holds them: in 4/10 the label is word 1, so 8
  // leads to word 3, and in 4/11 a label of -4 leads back to word 0. Shift counts use their low 5
  // bits, so 33 shifts by 1 and 34 by 2. 5/12 computes 5 + 10 = 15, clamps it to 12 and sets r27
  // and r28 to 1; 5 + 3 = 8 stays inside and sets both to 0. 5/13 puts B in the lowest byte and
  // the fourth source in the highest.
  return {
      {"4/0 skips its operand", {h(4, 0, 0, kIdx), 0, d(3)}, {}, {}, {}, {eq(kNext, at(3))}},
      {"4/1 moves", {h(4, 1, 3, kImm), 0x12345678}, {}, {}, {}, {eq(kR3, 0x12345678), eq(kR27, 0x12345678)}},
      {"4/2 compares", {h(4, 2, 3, 4)}, {5, 9}, {}, {}, {eq(kR27, s(-4)), eq(kR3, 5)}},
      {"4/3 tests", {h(4, 3, 3, 4)}, {0xF0, 0x3C}, {}, {}, {eq(kR27, 0x30), eq(kR3, 0xF0)}},
      {"4/4 nots", {h(4, 4, 3, 4)}, {0, 0x0F}, {}, {}, {eq(kR3, 0xFFFFFFF0u), eq(kR27, 0xFFFFFFF0u)}},
      {"4/5 negates INT_MIN to itself", {h(4, 5, 3, 4)}, {0, s(kMin)}, {}, {}, {eq(kR3, s(kMin))}},
      {"4/6 increments past -1", {h(4, 6, 0, 3)}, {0xFFFFFFFFu}, {}, {}, {eq(kR3, 0), eq(kR27, 0), eq(kNext, at(1))}},
      {"4/7 decrements a cell", cat({{h(4, 7, 0, kIdx)}, cell(3)}), {}, {0, 0, 0, 0}, {}, {eq(kCell3, s(-1)), eq(kNext, at(3))}},
      {"4/8 converts to float", {h(4, 8, 3, 4)}, {0, s(-7)}, {}, {}, {eq(kR3, fb(-7.0f)), eq(kR27, s(-7))}},
      {"4/9 writes the low half only", cat({{h(4, 9, kIdx)}, cell(0), {4}}), {0, 0x12345678}, {0xAAAAAAAAu}, {},
       {eq(kCell0, 0xAAAA5678u), eq(kR27, 0x12345678), eq(kNext, at(4))}},
      {"4/10 jumps on zero", {h(4, 10, 0, 3), 8}, {0}, {}, {}, {eq(kNext, at(3)), eq(kR25, 0)}},
      {"4/10 goes on on non-zero", {h(4, 10, 0, 3), 8}, {1}, {}, {}, {eq(kNext, at(2))}},
      {"4/11 jumps on non-zero", {h(4, 11, 0, 3), s(-4)}, {1}, {}, {}, {eq(kNext, at(0))}},
      three("5/0 adds", 0, 7, -9, -2),
      three("5/0 wraps", 0, 0x7FFFFFFF, 1, kMin),
      three("5/1 subtracts", 1, 3, 5, -2),
      three("5/2 multiplies and wraps", 2, 0x10000, 0x10000, 0),
      three("5/3 divides toward zero", 3, -7, 2, -3),
      three("5/3 by zero gives 0", 3, 9, 0, 0),
      three("5/3 INT_MIN by -1", 3, kMin, -1, kMin),
      three("5/4 remainder with the dividend's sign", 4, -7, 2, -1),
      three("5/4 by zero gives the dividend", 4, -7, 0, -7),
      three("5/4 INT_MIN by -1 gives 0", 4, kMin, -1, 0),
      three("5/5 shifts by the low 5 bits", 5, 1, 33, 2),
      three("5/6 shifts arithmetically", 6, -16, 34, -4),
      three("5/7 ands", 7, 0xFF0, 0x0FF, 0x0F0),
      three("5/8 ors", 8, 0xF00, 0x00F, 0xF0F),
      three("5/9 and-nots", 9, 0xFF, 0x0F, 0xF0),
      three("5/10 xors", 10, 0xFF, 0x0F, 0xF0),
      {"5/11 a random integer of [B, C)", {h(5, 11, 3, 4), d(5)}, {0, 10, 20}, {}, {}, {int_in(kR3, 10, 20)}},
      {"5/12 adds and clamps", {h(5, 12, 3, 4), d(5), d(6)}, {5, 10, 0, 12}, {}, {},
       {eq(kR3, 12), eq(kR27, 1), eq(kR28, 1), eq(kNext, at(3))}},
      {"5/12 inside the range", {h(5, 12, 3, 4), d(5), d(6)}, {5, 3, 0, 12}, {}, {}, {eq(kR3, 8), eq(kR27, 0), eq(kR28, 0)}},
      {"5/13 packs four bytes", {h(5, 13, 3, 4), d(5), d(6), d(7)}, {0, 0x11, 0x22, 0x33, 0x44}, {}, {},
       {eq(kR3, 0x44332211), eq(kNext, at(4)), eq(kR27, 0)}},
      {"9/0 skips", {h(9, 0, 0, kImm), 3}, {}, {}, {}, {eq(kNext, at(2))}},
      {"9/1 moves with the result", {h(9, 1, 3, 4)}, {0, s(-3)}, {}, {}, {eq(kR3, s(-3)), eq(kR27, s(-3))}},
      {"9/3 takes a label's target", {h(9, 3, 0, 24), 8}, {}, {}, {}, {eq(kR24, at(3)), eq(kNext, at(2))}},
      {"9/4 jumps on zero", {h(9, 4, 0, 3), 12}, {0}, {}, {}, {eq(kNext, at(4))}},
      fault_case("4/12 is not defined", {h(4, 12, 3, 4)}),
      fault_case("5/14 is not defined", {h(5, 14, 3, 4), d(5)}),
      fault_case("9/5 is not defined", {h(9, 5, 3, 4)}),
      fault_case("opcode 13 is empty", {h(13, 0)}),
      fault_case("opcode 91 is empty", {h(91, 0)}),
  };
}

TEST(EffectScriptOps, IntegerMovesAndArithmetic) { run_cases(integer_cases()); }

// Opcode 6 works on the low 16 bits of its operands and opcode 7 on the low 8. A narrow result
// replaces just those bits of A, while r27 receives it sign-extended to 32 bits: 0x7FFF + 1 leaves
// r3 = 0x00008000 and r27 = -32768. The conversions to float differ, since they write the whole of
// A and put the integer in r27.
std::vector<Case> narrow_cases() {
  // A is both the first source and the destination here, so want_a is what r3 holds afterwards,
  // including its upper half. want_27 is signed to allow for the sign extension.
  auto half = [](const std::string& name, u32 sub, u32 a, u32 b, u32 want_a, int32_t want_27) {
    return Case{name, {h(6, sub, 3, 4)}, {a, b}, {}, {}, {eq(kR3, want_a), eq(kR27, s(want_27)), eq(kNext, at(1))}};
  };
  // The same layout for opcode 7, without a check of the next address. The width shows in r27:
  // 0xFF and-not 0x0F is 0xF0 in both opcodes, but r27 is 240 for the halfword and -16 for the
  // byte.
  auto byte = [](const std::string& name, u32 sub, u32 a, u32 b, u32 want_a, int32_t want_27) {
    return Case{name, {h(7, sub, 3, 4)}, {a, b}, {}, {}, {eq(kR3, want_a), eq(kR27, s(want_27))}};
  };
  // The compares wrap like the subtractions: 0x7FFF against 0xFFFF is 32767 - (-1) = 32768, which
  // reads as -32768 in 16 bits. 300 x 300 = 90000 = 0x15F90 keeps 0x5F90. Division takes both
  // halfwords as signed, so 0xFFF9 / 2 is -7 / 2 = -3, or 0xFFFD. In 6/17 A is clamped between B
  // and C: 0xFFFB counts as -5 and rises to 0, where an unsigned reading would have given 10.
  return {
      half("6/1 keeps the upper half", 1, 0xAAAA0005u, 0x0001FFFFu, 0xAAAAFFFFu, -1),
      half("6/2 compares in 16 bits", 2, 0x7FFF, 0xFFFF, 0x7FFF, -32768),
      half("6/3 tests", 3, 0x00F0, 0x003C, 0x00F0, 0x30),
      half("6/4 converts to float", 4, 0, 0xFFFE, fb(-2.0f), -2),
      half("6/5 and-nots", 5, 0xFF, 0x0F, 0xF0, 0xF0),
      half("6/6 adds and wraps", 6, 0x7FFF, 1, 0x8000, -32768),
      half("6/7 subtracts", 7, 5, 7, 0xFFFE, -2),
      half("6/8 multiplies in 16 bits", 8, 300, 300, 0x5F90, 0x5F90),
      half("6/9 divides signed: -7 / 2", 9, 0xFFF9, 2, 0xFFFD, -3),
      half("6/9 by zero gives 0", 9, 7, 0, 0, 0),
      half("6/9 -32768 / -1 wraps", 9, 0x8000, 0xFFFF, 0x8000, -32768),
      half("6/10 shifts left", 10, 0x4001, 1, 0x8002, -32766),
      half("6/11 shifts arithmetically", 11, 0x8000, 1, 0xC000, -16384),
      half("6/12 ands", 12, 0xF0F0, 0xFF00, 0xF000, -4096),
      half("6/13 ors", 13, 0x00F0, 0x0F00, 0x0FF0, 0x0FF0),
      half("6/14 xors", 14, 0x00FF, 0x0F0F, 0x0FF0, 0x0FF0),
      half("6/15 nots", 15, 0, 0x00FF, 0xFF00, -256),
      half("6/16 negates", 16, 0, 5, 0xFFFB, -5),
      {"6/17 clamps above", {h(6, 17, 3, 4), d(5)}, {50, 0, 10}, {}, {}, {eq(kR3, 10), eq(kR27, 10), eq(kNext, at(2))}},
      {"6/17 clamps below", {h(6, 17, 3, 4), d(5)}, {0xFFFB, 0, 10}, {}, {}, {eq(kR3, 0)}},
      {"6/17 keeps inside", {h(6, 17, 3, 4), d(5)}, {4, 0, 10}, {}, {}, {eq(kR3, 4)}},
      {"6/18 a random halfword", {h(6, 18, 3, 4), d(5)}, {0, 0xFFF6, 10}, {}, {}, {int_in(kR27, -10, 10)}},
      half("6/19 converts as 4", 19, 0, 0x8000, fb(-32768.0f), -32768),
      {"6/1 on a cell", cat({{h(6, 1, kIdx)}, cell(0), {kImm, 0x1234}}), {}, {0xAAAAAAAAu}, {},
       {eq(kCell0, 0xAAAA1234u), eq(kNext, at(5))}},
      byte("7/1 keeps the upper bytes", 1, 0xAAAAAA05u, 0x180, 0xAAAAAA80u, -128),
      byte("7/2 compares in 8 bits", 2, 0x7F, 0xFF, 0x7F, -128),
      byte("7/3 tests", 3, 0xF0, 0x3C, 0xF0, 0x30),
      byte("7/4 converts to float", 4, 0, 0xFE, fb(-2.0f), -2),
      byte("7/5 and-nots", 5, 0xFF, 0x0F, 0xF0, -16),
      byte("7/6 ands", 6, 0xF0, 0x3C, 0x30, 0x30),
      byte("7/7 ors", 7, 0x10, 0x01, 0x11, 0x11),
      byte("7/8 xors", 8, 0xFF, 0x0F, 0xF0, -16),
      byte("7/9 nots", 9, 0, 0x0F, 0xF0, -16),
      byte("7/10 negates -128 to itself", 10, 0, 0x80, 0x80, -128),
      fault_case("6/20 is not defined", {h(6, 20, 3, 4)}),
      fault_case("7/11 is not defined", {h(7, 11, 3, 4)}),
  };
}

TEST(EffectScriptOps, HalfwordsAndBytes) { run_cases(narrow_cases()); }

// Exact results are compared as float bit patterns, so the expected values are worked out in
// single precision with the same constants and order of operations. Only the angle, sine, cosine
// and table cases allow a tolerance, and the random ones a range.
std::vector<Case> float_cases() {
  // For operations with one source: B is r4, the result goes to r3, and no extra word is used.
  auto two = [](const std::string& name, u32 sub, float b, float want) {
    return Case{name, {h(8, sub, 3, 4)}, {0, fb(b)}, {}, {}, {eq(kR3, fb(want)), eq(kNext, at(1))}};
  };
  auto three = [](const std::string& name, u32 sub, float b, float c, float want) {
    return Case{name, {h(8, sub, 3, 4), d(5)}, {0, fb(b), fb(c)}, {}, {}, {eq(kR3, fb(want)), eq(kNext, at(2))}};
  };
  // 8/2 gives just -1, 0 or 1 in r27 and treats close values as equal. A difference of 0.00005
  // counts as equal and one of 0.0002 does not, so the dead zone must end between the two.
  // Changing it can alter which way a script's next conditional jump goes.
  auto compare = [](float a, float b, int32_t want) {
    return Case{"8/2 " + std::to_string(a) + " against " + std::to_string(b), {h(8, 2, 3, 4)}, {fb(a), fb(b)}, {}, {},
                {eq(kR27, s(want))}};
  };
  // Takes the whole register list because the order of the sources matters: in 8/11 B is the y
  // side and C the x side, so B = 1 and C = 0 give a quarter turn, 1.5707963.
  auto near_case = [](const std::string& name, u32 sub, Words regs, double want, double tol) {
    return Case{name, {h(8, sub, 3, 4), d(5)}, std::move(regs), {}, {}, {near_value(kR3, want, tol)}};
  };
  // Converting a NaN to an integer is undefined in C++, so 8/1 needs a fixed answer, and the case
  // expects 0x7FFFFFFF in r27.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Sources of 8/20: 10 - 0.25 x (10 - 20) = 12.5, a quarter of the way from B to C. The last one
  // is called dd because a local named d would hide the helper d() that the table calls.
  const float b = 10.0f, c = 20.0f, dd = 0.25f;
  // 8/21 does not carry the excess over when it wraps: 350 + 20 = 370 passes 360 and becomes 0,
  // not 10, and 5 - 10 = -5 becomes 360. 8/8 clamps instead, 0.5 + 0.75 to 1, and reports it in
  // r27 and r28. 8/10 reads three plain float words after the head, not descriptors: 1 + 2 x (3 /
  // 4) = 2.5. 8/14 must leave 1e10 as it is, though it does not fit a 32-bit integer. 8/23 swaps
  // raw words, so integers do for its case.
  return {
      {"8/0 skips", {h(8, 0, 0, kImm), 1}, {}, {}, {}, {eq(kNext, at(2))}},
      {"8/1 moves, r27 truncated", {h(8, 1, 3, 4)}, {0, fb(-2.75f)}, {}, {}, {eq(kR3, fb(-2.75f)), eq(kR27, s(-2))}},
      {"8/1 of NaN: r27 as the handheld converts", {h(8, 1, 3, 4)}, {0, fb(nan)}, {}, {}, {eq(kR27, 0x7FFFFFFF)}},
      compare(1.00005f, 1.0f, 0),
      compare(1.0002f, 1.0f, 1),
      compare(1.0f, 1.0002f, -1),
      three("8/3 adds", 3, 1.5f, 2.25f, 3.75f),
      three("8/4 subtracts", 4, 1.5f, 2.25f, -0.75f),
      three("8/5 multiplies", 5, 1.5f, 2.25f, 1.5f * 2.25f),
      three("8/6 divides", 6, 1.0f, 3.0f, 1.0f / 3.0f),
      three("8/6 by zero: infinity", 6, 1.0f, 0.0f, std::numeric_limits<float>::infinity()),
      two("8/7 negates", 7, 0.5f, -0.5f),
      {"8/8 adds and clamps", {h(8, 8, 3, 4), d(5), d(6)}, {fb(0.5f), fb(0.75f), fb(0.0f), fb(1.0f)}, {}, {},
       {eq(kR3, fb(1.0f)), eq(kR27, 1), eq(kR28, 1), eq(kNext, at(3))}},
      {"8/8 inside", {h(8, 8, 3, 4), d(5), d(6)}, {fb(0.25f), fb(0.25f), fb(0.0f), fb(1.0f)}, {}, {},
       {eq(kR3, fb(0.5f)), eq(kR27, 0)}},
      {"8/9 a random float of [B, C)", {h(8, 9, 3, 4), d(5)}, {0, fb(1.0f), fb(2.0f)}, {}, {}, {float_in(kR3, 1, 2)}},
      {"8/10 R + B x (P / Q)", {h(8, 10, 3, 4), fb(3.0f), fb(4.0f), fb(1.0f)}, {0, fb(2.0f)}, {}, {},
       {eq(kR3, fb(1.0f + 2.0f * (3.0f / 4.0f))), eq(kNext, at(4))}},
      near_case("8/11 the angle of (0, 1) in radians", 11, {0, fb(1.0f), fb(0.0f)}, 1.5707963, 2e-4),
      near_case("8/11 of (1, 1)", 11, {0, fb(1.0f), fb(1.0f)}, 0.7853982, 2e-3),
      {"8/12 the sine of 90 degrees", {h(8, 12, 3, 4)}, {0, fb(90.0f)}, {}, {}, {near_value(kR3, 1.0, 1e-6)}},
      {"8/12 of 30", {h(8, 12, 3, 4)}, {0, fb(30.0f)}, {}, {}, {near_value(kR3, 0.5, 2e-4)}},
      {"8/13 the cosine of 0", {h(8, 13, 3, 4)}, {0, fb(0.0f)}, {}, {}, {near_value(kR3, 1.0, 1e-6)}},
      {"8/13 of 180", {h(8, 13, 3, 4)}, {0, fb(180.0f)}, {}, {}, {near_value(kR3, -1.0, 1e-6)}},
      two("8/14 truncates toward zero", 14, -2.75f, -2.0f),
      two("8/14 keeps large values", 14, 1e10f, 1e10f),
      two("8/15 degrees to radians", 15, 180.0f, 180.0f * 0.017453292f),
      two("8/16 absolute", 16, -3.5f, 3.5f),
      two("8/17 units to degrees", 17, 16384.0f, 16384.0f * 0.005493164f),
      {"8/18 the table's middle", {h(8, 18, 3, 4)}, {0, fb(0.0f)}, {}, {}, {near_value(kR3, 16384, 2)}},
      {"8/18 clamped at the top", {h(8, 18, 3, 4)}, {0, fb(1.0f)}, {}, {}, {near_value(kR3, 0, 2)}},
      {"8/18 clamped at the bottom", {h(8, 18, 3, 4)}, {0, fb(-0.01f)}, {}, {}, {near_value(kR3, 32768, 2)}},
      two("8/19 radians to degrees", 19, 1.0f, 57.295776f),
      {"8/20 B - D x (B - C)", {h(8, 20, 3, 4), d(5), d(6)}, {0, fb(b), fb(c), fb(dd)}, {}, {},
       {eq(kR3, fb(b - dd * (b - c))), eq(kNext, at(3))}},
      {"8/21 wraps above to the lower end", {h(8, 21, 3, 4), d(5), d(6)}, {fb(350.0f), fb(20.0f), fb(0.0f), fb(360.0f)},
       {}, {}, {eq(kR3, fb(0.0f))}},
      {"8/21 wraps below to the upper end", {h(8, 21, 3, 4), d(5), d(6)}, {fb(5.0f), fb(-10.0f), fb(0.0f), fb(360.0f)},
       {}, {}, {eq(kR3, fb(360.0f))}},
      {"8/21 inside", {h(8, 21, 3, 4), d(5), d(6)}, {fb(5.0f), fb(10.0f), fb(0.0f), fb(360.0f)}, {}, {},
       {eq(kR3, fb(15.0f))}},
      {"8/22 a random float of either sign", {h(8, 22, 3, 4), d(5)}, {0, fb(1.0f), fb(2.0f)}, {}, {},
       {float_in(kR3, -2, 2)}},
      {"8/23 swaps", {h(8, 23, 3, 4)}, {1, 2}, {}, {}, {eq(kR3, 2), eq(kR4, 1)}},
      two("8/24 square root", 24, 2.25f, 1.5f),
      fault_case("8/25 is not defined", {h(8, 25, 3, 4)}),
  };
}

TEST(EffectScriptOps, Floats) { run_cases(float_cases()); }

// Control cases run as main programs where r27 or r23 must be set first: the word the
// program stopped on tells where a jump went (word 4 not taken, 6 taken).
Case result_jump(u32 sub, int32_t r27, bool taken) {
  // The first instruction loads r27, and as 4/1 also copies its result to r27 the value stays the
  // same. The jump is word 2 and its label word 3, so 12 bytes on is word 6; without a jump the
  // program stops on word 4. The stop at word 5 keeps the two outcomes apart.
  return {"0/" + std::to_string(sub) + " with r27 = " + std::to_string(r27),
          {h(4, 1, 27, kImm), s(r27), h(0, sub), 12, h(0, 2), h(0, 2), h(0, 2)}, {}, {}, {},
          {eq(kR0, at(taken ? 6 : 4))}, true};
}

// 0/21 counts r23 down and jumps while something is left: 2 becomes 1 and jumps, 1 becomes 0 and
// goes on. A count of -1 jumps without being changed, which makes an endless loop.
Case count_down(int32_t r23, bool taken, int32_t after) {
  return {"0/21 with r23 = " + std::to_string(r23),
          {h(4, 1, 23, kImm), s(r23), h(0, 21), 12, h(0, 2), h(0, 2), h(0, 2)}, {}, {}, {},
          {eq(kR0, at(taken ? 6 : 4)), eq(kR23, s(after))}, true};
}

// 0/22 picks one of three two-word pairs by the value in r3. The pairs start at word 2, and the
// second word of each is a label measured from itself: pair 0 has it at word 3, so 24 bytes on is
// word 9, pair 1 leads to word 11 and pair 2 to word 13. An index of 3 or -1 goes on after the
// table, at word 8. Word 13 is just past the program, which does no harm because only the next
// address is checked.
Case computed(int32_t x, u32 stop) {
  return {"0/22 pair " + std::to_string(x),
          {h(0, 22, 0, 3), 3, 0, 24, 0, 24, 0, 24, h(0, 2), h(0, 2), h(0, 2), h(0, 2), h(0, 2)}, {s(x)}, {}, {},
          {eq(kNext, at(stop))}};
}

// Cases without the final true check a single instruction: the next address is kYield when the
// thread gives up its frame, while r0 holds where it resumes. r29 holds the wait in 256ths of a
// frame, so 3 frames are 768 and 2 are 512; the one-frame wait of 0/3 leaves it at 0.
std::vector<Case> control_cases() {
  // Registers are preset where a 0 could otherwise pass unnoticed: r27 = 5 must become 0 in 0/26
  // and 0/27 but stay 5 for query 9. In 1/4 the draw layer sits from bit 2 up, so layer 5 turns
  // 0x400008 into 0x400014. 1/6 sets bit 1 and clears 0x3C, and bit 31 of the word to set must not
  // show in the result. A text ends in the word that holds its zero byte, so four characters need
  // a second word.
  std::vector<Case> cases = {
      {"0/0 ends the instance", {h(0, 0)}, {}, {}, {}, {eq(kNext, kYield), eq(kState, 240), eq(kR0, 0), eq(kR25, 0)}},
      {"0/1 with W = 0 ends the last thread and the instance", {h(0, 1), 0}, {}, {}, {}, {eq(kState, 240), eq(kR0, 0)}},
      {"0/2 stays", {h(0, 2)}, {}, {}, {}, {eq(kNext, kYield), eq(kR0, at(0)), eq(kState, 1)}},
      {"0/3 waits one frame", {h(0, 3)}, {}, {}, {}, {eq(kNext, kYield), eq(kR0, at(1)), eq(kR29, 0)}},
      {"0/4 waits X frames", {h(0, 4, 0, 3)}, {3}, {}, {}, {eq(kR0, at(1)), eq(kR29, 768)}},
      {"0/5 waits W frames", {h(0, 5), 2}, {}, {}, {}, {eq(kR0, at(2)), eq(kR29, 512)}},
      {"0/7 leaves the repeat block", {h(4, 1, 25, kImm), 4, h(4, 1, 26, kImm), 2, h(0, 7), h(0, 2)}, {}, {}, {},
       {eq(kR25, 0), eq(kR26, 0), eq(kR0, at(5))}, true},
      {"0/8 starts thread 0 at the label", {h(0, 8, 0, 3), 8}, {0}, {}, {}, {eq(kR0, at(3)), eq(kNext, at(2))}},
      {"0/8 thread 1 of one", {h(0, 8, 0, 3), 8}, {1}, {}, {}, {eq(kNext, kYield), eq(kFlags, 0x400008u | kFaulted)}},
      {"0/10 waits while the counter is below X", {h(0, 10, 0, 3)}, {5}, {}, {}, {eq(kNext, kYield)}},
      {"0/10 passes at X = 0", {h(0, 10, 0, 3)}, {0}, {}, {}, {eq(kNext, at(1))}},
      {"0/11 query 1: the pause word", {h(0, 11), 1}, {}, {}, {}, {eq(kR27, 0), eq(kR28, 0), eq(kNext, at(2))}},
      {"0/11 query 9: nothing", {h(4, 1, 27, kImm), 5, h(0, 11), 9, h(0, 2)}, {}, {}, {}, {eq(kR27, 5), eq(kR0, at(4))},
       true},
      {"0/12 jumps and ends a repeat block", {h(4, 1, 25, kImm), 4, h(0, 12), 12, h(0, 2), h(0, 2), h(0, 2)}, {}, {}, {},
       {eq(kR0, at(6)), eq(kR25, 0)}, true},
      result_jump(13, 0, true), result_jump(13, 1, false),
      result_jump(14, 1, true), result_jump(14, 0, false),
      result_jump(15, 1, true), result_jump(15, 0, false),
      result_jump(16, 0, true), result_jump(16, -1, false),
      result_jump(17, -1, true), result_jump(17, 0, false),
      result_jump(18, 0, true), result_jump(18, 1, false),
      result_jump(19, -1, true), result_jump(19, 0, false),
      result_jump(20, 0, true), result_jump(20, -1, false),
      count_down(-1, true, -1), count_down(2, true, 1), count_down(1, false, 0),
      computed(0, 9), computed(1, 11), computed(2, 13), computed(3, 8), computed(-1, 8),
      {"0/23 a random pair", {h(0, 23), 2, 0, 8, 0, 8, h(0, 2), h(0, 2), h(0, 2)}, {}, {}, {}, {int_in(kNext, at(5), at(7) + 1)}},
      {"0/24 jumps to a held address", {h(9, 3, 0, 3), 12, h(0, 24, 0, 3), h(0, 2), h(0, 2), h(0, 2)}, {}, {}, {},
       {eq(kR0, at(4))}, true},
      {"0/30 without a motion player goes on", {h(0, 30, 3, 4)}, {0, 10}, {}, {}, {eq(kNext, at(1))}},
      fault_case("0/9 is not defined", {h(0, 9)}),
      {"0/25 on a null model goes on", {h(0, 25, 3, 4)}, {0, 10}, {}, {}, {eq(kNext, at(1))}},
      {"0/26 on a null model gives 0", {h(4, 1, 27, kImm), 5, h(0, 26, 3, 4), h(0, 2)}, {0, 0}, {}, {},
       {eq(kR27, 0), eq(kR28, 0), eq(kR0, at(3))}, true},
      {"0/27 on a null fighter gives 0", {h(4, 1, 27, kImm), 5, h(0, 27, 0, 3), h(0, 2)}, {0}, {}, {},
       {eq(kR27, 0), eq(kR0, at(3))}, true},
      fault_case("0/31 is not defined", {h(0, 31)}),
      fault_case("a label that is not a multiple of 4", {h(0, 12), 6}),
      {"1/0 skips a text of one word", {h(1, 0), 0x00636261}, {}, {}, {}, {eq(kNext, at(2))}},
      {"1/0 skips a text of four characters", {h(1, 0), 0x64636261, 0}, {}, {}, {}, {eq(kNext, at(3))}},
      {"1/1 listens for a code", {h(1, 1), 55, 8}, {}, {}, {}, {eq(kR31, 55), eq(kR24, at(4)), eq(kNext, at(3))}},
      {"1/2 listens for a register's code", {h(1, 2, 0, 3), 4}, {56}, {}, {}, {eq(kR31, 56), eq(kR24, at(2))}},
      {"1/3 counts no animators", {h(4, 1, 28, kImm), 9, h(1, 3), h(0, 2)}, {}, {}, {}, {eq(kR28, 0)}, true},
      {"1/4 sets the draw layer", {h(1, 4), 5}, {}, {}, {}, {eq(kFlags, 0x400014), eq(kNext, at(2))}},
      {"1/6 sets and clears flags", {h(1, 6, kImm, 0xFF), 0x80000002u, kImm, 0x3C}, {}, {}, {},
       {eq(kFlags, 0x400002), eq(kNext, at(4))}},
      {"1/7 stops listening", {h(1, 1), 55, 8, h(1, 7), h(0, 2)}, {}, {}, {}, {eq(kR31, 0)}, true},
      {"1/8 redirects and goes on", {h(1, 8), 8}, {}, {}, {}, {eq(kR0, at(3)), eq(kR29, 0), eq(kNext, at(2))}},
      {"1/10 passes a non-zero X", {h(1, 10, 0, 3), 0x00636261}, {1}, {}, {}, {eq(kNext, at(2)), eq(kState, 1)}},
      fault_case("1/10 fails on zero", {h(1, 10, 0, 3), 0x00636261}),
      fault_case("1/9 is not defined", {h(1, 9)}),
      {"2/0 does nothing", {h(2, 0)}, {}, {}, {}, {eq(kNext, at(1))}},
  };
  return cases;
}

TEST(EffectScriptOps, ControlThreadsAndSignals) { run_cases(control_cases()); }

}  // namespace
