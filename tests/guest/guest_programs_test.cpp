// The guest test programs under qemu-mipsel against results computed here from the MIPS
// rules, independently of the cross compiler and of qemu.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shared/ge_commands.h"
#include "support/ge_list_builder.h"
#include "support/guest_program_run.h"

extern "C" {
#include "format_cases.h"
#include "instruction_cases.h"
}

namespace {

using u32 = std::uint32_t;
using s32 = std::int32_t;
using u64 = std::uint64_t;
using s64 = std::int64_t;

// Copies the program's output as it stands, so the host must be little-endian like the guest.
// Bytes after the last whole word are dropped.
std::vector<u32> qemu_words(const char* elf) {
  std::vector<kelprun::u8> bytes = test_support::qemu_output(TALVOK_QEMU_MIPSEL, elf);
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

// Expected words in order; `skip` marks words that the MIPS rules leave open (division by
// zero), which only the comparison with the recompiled run checks.
struct Expected {
  // The two vectors grow together: entry i of checked tells whether word i is compared.
  std::vector<u32> words;
  std::vector<bool> checked;
  void put(u32 word) {
    words.push_back(word);
    checked.push_back(true);
  }
  // Low half first, then the high half; the guest must report its 64-bit products in that order.
  void put64(u64 value) {
    put(static_cast<u32>(value));
    put(static_cast<u32>(value >> 32));
  }
  // The placeholder keeps later words at their positions.
  void skip() {
    words.push_back(0);
    checked.push_back(false);
  }
};

// The output may be longer than the expectation, but the surplus must be zero, so an extra nonzero
// result is caught as well as a missing one. The size check comes first because the loop indexes
// actual without a bound.
void expect_words(const std::vector<u32>& actual, const Expected& expected) {
  ASSERT_GE(actual.size(), expected.words.size());
  for (std::size_t i = 0; i < expected.words.size(); ++i) {
    if (!expected.checked[i]) continue;
    EXPECT_EQ(actual[i], expected.words[i]) << "word " << i;
  }
  for (std::size_t i = expected.words.size(); i < actual.size(); ++i)
    ASSERT_EQ(actual[i], 0u) << "unexpected word " << i;
}

s32 as_signed(u32 x) { return static_cast<s32>(x); }

// The four helpers model unaligned accesses on a little-endian machine, with k the address's low
// two bits. This one fills the register from the top: k = 1, word 0x44332211 and register
// 0xAABBCCDD give 0x2211CCDD.
u32 lwl(u32 reg, u32 word, u32 k) {
  u32 shift = 24 - 8 * k;
  return k == 3 ? word : (word << shift) | (reg & ((1u << shift) - 1));
}
// Fills the register from the bottom and keeps its upper k bytes: with the same values and k = 1
// the result is 0xAA443322.
u32 lwr(u32 reg, u32 word, u32 k) {
  return k == 0 ? word : (word >> (8 * k)) | (reg & ~(0xFFFFFFFFu >> (8 * k)));
}
// Stores the register's upper k + 1 bytes at the bottom of the word: k = 1 turns memory 0x44332211
// into 0x4433AABB.
u32 swl(u32 memory, u32 reg, u32 k) {
  u32 shift = 24 - 8 * k;
  return k == 3 ? reg : (memory & ~(0xFFFFFFFFu >> shift)) | (reg >> shift);
}
// Stores the register's lower 4 - k bytes at the top of the word: k = 1 turns memory 0x44332211
// into 0xBBCCDD11.
u32 swr(u32 memory, u32 reg, u32 k) {
  return k == 0 ? reg : (memory & ((1u << (8 * k)) - 1)) | (reg << (8 * k));
}

// Built byte by byte, so the result doesn't depend on the host's byte order: 11 22 33 44 gives
// 0x44332211.
u32 memory_word(u32 offset) {
  u32 word = 0;
  for (u32 i = 0; i < 4; ++i) word |= u32{kMemoryBytes[offset + i]} << (8 * i);
  return word;
}

// Floats travel as bit patterns, so that -0 and NaN are compared exactly.
float f(u32 bits) { return std::bit_cast<float>(bits); }
u32 bits(float value) { return std::bit_cast<u32>(value); }

// The words have to come in the order in which the guest program reports them. One put too many or
// too few shifts every later comparison, so a change here needs the same change in the guest
// program.
Expected instruction_expectations() {
  Expected e;
  for (u32 a : kAluValues) {
    for (u32 b : kAluValues) {
      e.put(a + b);
      e.put(a - b);
      e.put(a & b);
      e.put(a | b);
      e.put(a ^ b);
      e.put(~(a | b));
      e.put(as_signed(a) < as_signed(b));
      e.put(a < b);
      e.put64(static_cast<u64>(s64{as_signed(a)} * s64{as_signed(b)}));
      e.put64(u64{a} * u64{b});
    }
  }
  for (u32 a : kAluValues) {
    for (u32 amount : kShiftAmounts) {
      // Variable shifts use only the low five bits of the amount, so 33 shifts by 1. The mask also
      // keeps the C++ shifts defined.
      u32 sa = amount & 31;
      e.put(a << sa);
      e.put(a >> sa);
      e.put(static_cast<u32>(as_signed(a) >> sa));
    }
    for (u32 sa : {1u, 31u}) {
      e.put(a << sa);
      e.put(a >> sa);
      e.put(static_cast<u32>(as_signed(a) >> sa));
    }
  }
  for (u32 a : kAluValues) {
    // The immediate -32768 after sign extension. The logical operations below zero-extend theirs
    // instead, hence 0xFFFF and 0x8001 without upper bits.
    e.put(a + 0xFFFF8000u);
    e.put(as_signed(a) < -1);
    e.put(a < 0xFFFFFFFFu);  // sltiu sign-extends its immediate
    e.put(a & 0xFFFFu);
    e.put(a | 0x8001u);
    e.put(a ^ 0xFFFFu);
    e.put(0x80010000u + a);
  }
  for (u32 a : kAluValues) {
    for (u32 b : kAluValues) {
      if (b == 0) {
        // Signed and unsigned quotient and remainder, four words for each pair.
        for (int i = 0; i < 4; ++i) e.skip();
        continue;
      }
      // The quotient 2^31 doesn't fit in an s32, so the C++ division would be undefined. The
      // unsigned results for this pair are ordinary and are still computed below.
      if (a == 0x80000000u && b == 0xFFFFFFFFu) {
        e.put(0x80000000u);
        e.put(0);
      } else {
        e.put(static_cast<u32>(as_signed(a) / as_signed(b)));
        e.put(static_cast<u32>(as_signed(a) % as_signed(b)));
      }
      e.put(a / b);
      e.put(a % b);
    }
  }
  for (u32 k = 0; k < 16; ++k) {
    // Each byte is read twice, sign-extended and zero-extended: 0x80 gives 0xFFFFFF80, then 0x80.
    e.put(static_cast<u32>(static_cast<s32>(static_cast<signed char>(kMemoryBytes[k]))));
    e.put(kMemoryBytes[k]);
  }
  for (u32 k = 0; k < 16; k += 2) {
    u32 half = kMemoryBytes[k] | u32{kMemoryBytes[k + 1]} << 8;
    e.put(static_cast<u32>(static_cast<s32>(static_cast<std::int16_t>(half))));
    e.put(half);
  }
  for (u32 k = 0; k < 16; k += 4) e.put(memory_word(k));
  for (u32 k = 0; k <= 12; ++k) {
    u32 aligned = k & ~3u;
    e.put(lwl(LOAD_REGISTER, memory_word(aligned), k & 3));
    e.put(lwr(LOAD_REGISTER, memory_word(aligned), k & 3));
    // An unaligned load pairs lwl on the word holding byte k + 3 with lwr on the word holding byte
    // k. For k = 5 these are the words at 8 and 4, giving bytes 5 to 8. The pair replaces the
    // whole register, so the starting 0 doesn't show. The last k, 12, stays inside the 16 bytes.
    u32 high = (k + 3) & ~3u;
    e.put(lwr(lwl(0, memory_word(high), (k + 3) & 3), memory_word(aligned), k & 3));
  }
  for (u32 k = 0; k < 4; ++k) {
    // Each store starts again from the unmodified word at offset 4; results don't build on one
    // another.
    u32 word = memory_word(4);
    u32 byte_mask = 0xFFu << (8 * k);
    e.put((word & ~byte_mask) | ((STORE_REGISTER & 0xFF) << (8 * k)));
    // A halfword store needs an even address, so odd k reports one word fewer.
    if (k % 2 == 0) {
      u32 half_mask = 0xFFFFu << (8 * k);
      e.put((word & ~half_mask) | ((STORE_REGISTER & 0xFFFF) << (8 * k)));
    }
    e.put(swl(word, STORE_REGISTER, k));
    e.put(swr(word, STORE_REGISTER, k));
  }
  for (int v : kBranchValues) {
    // Likely branches: the delay slot runs only when taken; the skipped instruction only
    // when not taken. Ordinary branches always run the delay slot.
    bool taken[] = {v == 0, v != 0, v <= 0, v > 0, v < 0, v >= 0};
    u32 record = 0;
    // Bit i means the delay slot of branch i ran, bit i + 8 that the instruction after it ran. For
    // v = 5 the likely branches give 0x152A, and the two ordinary ones below bring it to 0x55EA.
    for (u32 i = 0; i < 6; ++i) record |= taken[i] ? 1u << i : 1u << (i + 8);
    record |= 0x40 | (v != 0 ? 0x4000 : 0);
    record |= 0x80 | (v == 0 ? 0x8000 : 0);
    e.put(record);
    // bltz, bgez, blez, bgtz: the delay slot always runs, the next one only when not taken.
    bool compare_taken[] = {v < 0, v >= 0, v <= 0, v > 0};
    record = 0;
    // The low four bits are constant because these delay slots run either way. For v = 5 the first
    // and third branches are not taken, which gives 0x50F.
    for (u32 i = 0; i < 4; ++i) record |= 1u << i | (compare_taken[i] ? 0 : 1u << (i + 8));
    e.put(record);
    // The link is the address after the delay slot, 8 bytes past the branch; for the branch 12
    // bytes further on that makes 20.
    e.put(8);   // bgezal links whether taken or not
    e.put(20);  // bltzal too: its address is 12 bytes further
  }
  for (u32 a_bits : kFloatValues) {
    for (u32 b_bits : kFloatValues) {
      float a = f(a_bits), b = f(b_bits);
      e.put(bits(a + b));
      e.put(bits(a - b));
      e.put(bits(a * b));
      // Division by zero is reported as 0. A divisor of -0 compares equal to 0.0f and takes the
      // same path.
      e.put(b == 0.0f ? 0u : bits(a / b));
      // Equal operands give 5, less gives 6, greater gives 0; a NaN on either side also gives 0.
      e.put(u32{a == b} | u32{a < b} << 1 | u32{a <= b} << 2);
    }
    float a = f(a_bits);
    // Absolute value and negation touch only the sign bit, so they are computed on the bits.
    e.put(a_bits & 0x7FFFFFFFu);
    e.put(a_bits ^ 0x80000000u);
    // The absolute value keeps negative inputs from turning into NaN.
    e.put(bits(std::sqrt(std::fabs(a))));
  }
  for (int i : kIntToFloat) e.put(bits(static_cast<float>(i)));
  // The values in kFloatToInt must fit in an s32 once truncated, as the cast is undefined
  // otherwise. The rounding loop below asks the same of its results.
  for (u32 x : kFloatToInt) e.put(static_cast<u32>(static_cast<s32>(std::trunc(f(x)))));
  for (u32 x : kFloatToInt) {
    // round.w.s rounds halves to even, as does the host's default rounding (and cvt.w.s's).
    float a = f(x);
    // Nearest, up, down, then nearest again for the conversion instruction: 2.5 gives 2, 3, 2, 2.
    for (float r : {std::nearbyint(a), std::ceil(a), std::floor(a), std::nearbyint(a)})
      e.put(static_cast<u32>(static_cast<s32>(r)));
  }
  for (u32 a_bits : kFloatValues) e.put(a_bits);
  for (u32 a : kAluValues) {
    e.put(a);
    e.put(~a);
  }
  return e;
}

TEST(GuestPrograms, InstructionsFollowTheMipsRules) {
  expect_words(qemu_words(GUEST_INSTRUCTIONS_LINUX_ELF), instruction_expectations());
}

u32 fibonacci(u32 n) { return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2); }

// Three functions calling one another in a ring, folded into one. The depth is applied after the
// inner call returns, so each level's value must survive the calls below it: chain(0, 1, 5) is 16
// ^ 1 = 17.
u32 chain(u32 which, u32 depth, u32 value) {
  if (depth == 0) return value;
  switch (which) {
    case 0: return chain(1, depth - 1, value * 3u + 1u) ^ depth;
    case 1: return chain(2, depth - 1, value + 0x9E3779B9u) + depth;
    default: return chain(0, depth - 1, std::rotl(value, 5)) - depth;
  }
}

TEST(GuestPrograms, ControlFlowResults) {
  Expected e;
  e.put(fibonacci(20));
  e.put(chain(0, 150, 1));
  e.put(chain(0, 49, 5));
  const u32 values[] = {0, 1, 2, 3, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 12345};
  u32 (*operations[])(u32) = {[](u32 x) { return 2 * x; }, [](u32 x) { return x * x; },
                              [](u32 x) { return 0u - x; }, [](u32 x) { return x + 7; }};
  for (auto op : operations) {
    u32 sum = 0;
    for (u32 v : values) {
      e.put(op(v));
      // The running sum depends on order as well as values: for doubling, the inputs 0, 1, 2 give
      // 0, 2, then 2 * 31 + 4 = 66.
      sum = sum * 31u + op(v);
    }
    e.put(sum);
  }
  auto classify = [](u32 x, u32 y) -> u32 {
    switch (x) {
      case 0: return y + 1;
      case 1: return y * 3;
      case 2: return y ^ 0x55;
      case 3: return y << 2;
      case 4: return y >> 3;
      case 5: return y - 100;
      case 6: return ~y;
      case 7: return y | 0xF00;
      case 8: return y & 0xF0;
      case 9: return y * y;
      default: return 0xFF;
    }
  };
  // 10 and 11 fall just past the last case and 0xFFFFFFFF below lies far past it; all three must
  // reach the default.
  for (u32 x = 0; x < 12; ++x) e.put(classify(x, 1000 + x));
  e.put(classify(0xFFFFFFFFu, 5));
  // countdown: even steps add 1, odd steps add 2; ending on the odd side sets the top bit.
  e.put(500 * 1 + 500 * 2);
  // One step more than the line above, on the even side: 1501, or 0x800005DD with the top bit.
  e.put((501 * 1 + 500 * 2) | 0x80000000u);
  expect_words(qemu_words(GUEST_CONTROL_FLOW_LINUX_ELF), e);
}

// The weights make the position of each argument count, so two swapped arguments change the sum.
// The arguments used below each own one hex digit: in order they give 0x87654321, reversed
// 0x12345678.
u32 sum8(const u32 (&v)[8]) {
  u32 sum = 0;
  for (u32 i = 0; i < 8; ++i) sum += (i + 1) * v[i];
  return sum;
}

TEST(GuestPrograms, ImportWithEightArguments) {
  const u32 arguments[8] = {1, 0x10, 0x100, 0x1000, 0x10000, 0x100000, 0x1000000, 0x10000000};
  u32 reversed[8], plus_one[8];
  for (u32 i = 0; i < 8; ++i) {
    reversed[i] = arguments[7 - i];
    plus_one[i] = arguments[i] + 1;
  }
  Expected e;
  e.put(sum8(arguments));
  e.put(sum8(reversed) + 1);
  e.put(sum8(plus_one));
  expect_words(qemu_words(GUEST_IMPORT_CALL_LINUX_ELF), e);
}

// C fixes only the sign of a comparison's result, so both libraries are reduced to -1, 0 or 1.
int sign(int x) { return (x > 0) - (x < 0); }

// The same calls as sdk_library.cpp, through the host's C library.
TEST(GuestPrograms, SdkLibraryAgreesWithTheHostLibrary) {
  Expected e;
  for (u32 id : {3u, 1u, 2u}) e.put(id);  // init_priority 200 first, then in file order
  e.put(1);
  e.put(49);
  e.put(1);
  e.put(15);
  e.put(1);
  e.put(5);
  e.put(3);   // two shapes and one array released
  e.put(48);  // three 16-byte blocks taken
  char text[16];
  std::memcpy(text, "abcdefghij", 11);
  // Overlapping, with the destination above the source: a plain ascending copy would overwrite
  // bytes before reading them. The move below overlaps the other way.
  std::memmove(text + 2, text, 5);
  e.put(std::memcmp(text, "ababcdehij", 11) == 0);
  std::memmove(text, text + 3, 6);
  e.put(std::memcmp(text, "bcdehiehi", 9) == 0);
  std::memset(text, 'z', 3);
  e.put(text[2] == 'z' && text[3] == 'e');
  // Bytes compare as unsigned, so 0x80 is greater than 0x7F; as signed chars the result would
  // flip.
  e.put(static_cast<u32>(sign(std::memcmp("\x01\x80", "\x01\x7F", 2))));
  e.put(std::strlen("seven77"));
  e.put(strnlen("seven77", 3));
  e.put(static_cast<u32>(sign(std::strcmp("abc", "abd"))));
  e.put(static_cast<u32>(sign(std::strcmp("abc", "ab"))));
  e.put(static_cast<u32>(std::strcmp("same", "same")));
  e.put(static_cast<u32>(sign(std::strncmp("abcX", "abcY", 3))));
  e.put(static_cast<u32>(sign(std::strncmp("abcX", "abcY", 4))));
  const char* path = "fpack/cmn/sys.fpk";
  e.put(static_cast<u32>(std::strchr(path, '/') - path));
  e.put(static_cast<u32>(std::strrchr(path, '/') - path));
  e.put(std::strchr(path, '#') == nullptr);
  // The terminator counts as part of the string, so this finds the end, at 17.
  e.put(static_cast<u32>(std::strchr(path, '\0') - path));
  e.put(1);  // strncpy pads with zeros up to its count and no further
  e.put(1);  // strcat
// Some cases cut their output on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#define EXPECT_FORMAT(size, ...)                                 \
  {                                                              \
    char out[32];                                                \
    std::memset(out, 0x5A, sizeof out);                          \
    e.put(static_cast<u32>(std::snprintf(out, size, __VA_ARGS__))); \
    u32 words[8];                                                \
    std::memcpy(words, out, 32);                                 \
    for (u32 word : words) e.put(word);                          \
  }
  // Each case adds nine words: the return value, which is the full length even when the output is
  // cut, and the whole 32-byte buffer. The 0x5A fill shows whether anything was written past the
  // end of the string.
  FORMAT_CASES(EXPECT_FORMAT)
#undef EXPECT_FORMAT
#pragma GCC diagnostic pop
  expect_words(qemu_words(GUEST_SDK_LIBRARY_LINUX_ELF), e);
}

// The SDK's display-list writer against GeListBuilder: the same calls give the same words.
TEST(GuestPrograms, GeListWriterWritesTheBuildersWords) {
  const std::vector<u32> out = qemu_words(GUEST_GE_LIST_WRITER_LINUX_ELF);
  ASSERT_GT(out.size(), 3u);
  const u32 address = out[0];
  const u32 size = out[1];
  // The builder starts at the guest buffer's own address because calls, jumps and origins depend
  // on where the list lies. The calls below must stay in step with ge_list_writer.c, including the
  // matrix values.
  kelprun::Runtime runtime(0x2000000);
  test_support::GeListBuilder b(runtime, address);
  const float matrix[12] = {1.0f, -2.5f, 0.125f, 3.0f, 1e-3f, 7.75f, -0.0f, 65536.0f, 0.3f, -12.0f, 2.0f, 0.5f};
  b.command(GE_CMD_VERTEX_TYPE, 0x12345);
  b.float_command(GE_CMD_VIEWPORT_SCALE_X, 240.0f);
  b.float_command(GE_CMD_VIEWPORT_SCALE_X + 1, -136.3f);
  b.address(GE_CMD_VERTEX_ADDRESS, 0x09ABCDEF);
  b.matrix(GE_CMD_WORLD_MATRIX_INDEX, matrix);
  // The call and the jump are written with provisional targets and patched below, once the data
  // block and the position after it are known.
  const u32 call = b.call(0);
  const u32 jump = b.jump(0x04000040);
  b.origin();
  b.offset(0x0812345F);
  b.ret();
  b.signal(GE_SIGNAL_CALLBACK, 0x1ABCD);
  b.end();
  b.vertex_type(0x80011C);
  b.address(GE_CMD_INDEX_ADDRESS, 0x08ABC123);
  b.primitive(GE_PRIM_TRIANGLE_FAN, 0x1FFFF);
  // Seven bytes end in the middle of a word, so both writers must also agree on the byte that
  // fills it.
  const kelprun::u8 data[7] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6};
  const u32 block = b.data(data);
  b.retarget(call, block);
  b.retarget(jump, b.here());
  b.finish_and_end(0x55);
  const std::vector<u32> expected = b.words();
  // The size comes from the guest and is used to index out below, so a mismatch has to end the
  // test here.
  ASSERT_EQ(size, expected.size());
  EXPECT_EQ(out[2], 0u);  // no overflow
  ASSERT_GE(out.size(), 3 + expected.size());
  EXPECT_EQ(std::vector<u32>(out.begin() + 3, out.begin() + 3 + size), expected);

  // The small writer: three words fit, the rest is dropped and flagged; the guards stay.
  const std::size_t at = 3 + size;
  // Thirteen words follow the first list: three refusal checks, the address, count and overflow
  // flag, and the seven words of the buffer with its guards.
  ASSERT_GE(out.size(), at + 13);
  // The matrix, the data block and the finishing pair must each return null for lack of room.
  EXPECT_EQ(std::vector<u32>(out.begin() + at, out.begin() + at + 3), (std::vector<u32>{1, 1, 1}));
  test_support::GeListBuilder s(runtime, out[at + 3]);
  s.command(GE_CMD_NOP, 1);
  // An address takes two words, so three of the five are used. The guest's second NOP would fit in
  // the remaining two, yet it must be dropped as well: after an overflow the writer accepts
  // nothing more.
  s.address(GE_CMD_INDEX_ADDRESS, 0x08001230);
  std::vector<u32> small = s.words();
  // The two unused words keep the zeros of static storage, which shows that the refused calls
  // wrote nothing in part.
  small.insert(small.end(), {0, 0, 0x600DF00Du, 0x600DF00Du});
  EXPECT_EQ(out[at + 4], 3u);
  EXPECT_EQ(out[at + 5], 1u);
  EXPECT_EQ(std::vector<u32>(out.begin() + at + 6, out.begin() + at + 13), small);
}

}  // namespace
