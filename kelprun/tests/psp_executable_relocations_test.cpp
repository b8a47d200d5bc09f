#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kelprun/error.h"
#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"
#include "support/elf_builder.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

using test_support::PspRelocation;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr u32 kLoadBase = 0x08900000;
constexpr u32 kTextSegment = kLoadBase;            // segment 0 at virtual address 0
constexpr u32 kDataSegment = kLoadBase + 0x200;    // segment 1 at virtual address 0x200
constexpr u32 kUnsupportedType = 7;         // R_MIPS_GPREL16

struct Word {
  u32 offset;
  u32 value;
};

std::vector<u8> words_to_bytes(u32 size, const std::vector<Word>& words) {
  std::vector<u8> bytes(size, 0);
  for (const Word& w : words) test_support::put_u32(bytes, w.offset, w.value);
  return bytes;
}

// Words of the module before relocation, at their segment offsets.
const std::vector<Word> kTextWords = {
    {0x00, 0x0C000010},  // jal 0x40
    {0x04, 0x3C040000},  // lui a0, 0       (HI16, paired with 0x08)
    {0x08, 0x24848010},  // addiu a0, 0x8010 (LO16; negative low half borrows from the high)
    {0x0C, 0x8C857FF0},  // lw a1, 0x7FF0(a0) (LO16 of the same pair; as partner it would give 0x0891)
    {0x10, 0x3C060123},  // lui a2, 0x123   (HI16 whose only LO16 comes before it)
    {0x14, 0x24C67FF0},  // addiu a2, 0x7FF0 (LO16)
    {0x18, 0x8F880010},  // lw t0, 16(gp)    (unsupported type)
    {0x1C, 0x0C000020},  // jal 0x80         (bad address base)
};
const std::vector<Word> kDataWords = {
    {0x00, 0x00000040},  // pointer to text + 0x40
    {0x10, 0x00000008},  // two records on one word
};

std::vector<PspRelocation> records() {
  return {
      {0x00, kRMips26, 0, 0},
      {0x14, kRMipsLo16, 0, 1},   // comes before the HI16 at 0x10: not its partner
      {0x04, kRMipsHi16, 0, 1},
      {0x08, kRMipsLo16, 0, 1},
      {0x0C, kRMipsLo16, 0, 1},
      {0x10, kRMipsHi16, 0, 1},   // no LO16 of (0, 1) follows: invalid
      {0x18, kUnsupportedType, 0, 0},
      {0x00, kRMips32, 1, 0},
      {0x06, kRMips32, 1, 0},     // unaligned: allowed for R_MIPS_32
      {0x10, kRMips32, 1, 0},     // both read the unrelocated word first,
      {0x10, kRMips32, 1, 1},     // so the last one wins with its own base
      {0x02, kRMips26, 0, 0},     // unaligned target
      {0x00, kRMips32, 5, 0},     // target segment beyond the table
      {0x02000000, kRMips32, 0, 0},  // target outside guest memory
      {0x1C, kRMips26, 0, 9},     // address base beyond the table
  };
}

test_support::ElfBuilder module_builder() {
  test_support::ElfBuilder builder(kPspRelocatableType, 0x40);
  std::vector<u8> data = words_to_bytes(0x20, kDataWords);
  test_support::put_u32(data, 0x06, 0x00000010);  // unaligned pointer to text + 0x10
  builder.add_segment({.virtual_address = 0, .data = words_to_bytes(0x100, kTextWords)});
  builder.add_segment({.virtual_address = 0x200, .data = data});
  builder.add_psp_relocations(".rel.text", records());
  return builder;
}

PspExecutable module(test_support::ElfBuilder builder) {
  return PspExecutable(builder.build(), "module.prx");
}

TEST(ApplyPspRelocations, RelocatesEachSupportedTypeAndCountsTheRest) {
  const PspExecutable exe = module(module_builder());
  GuestMemory memory(k32MiB);
  const RelocationStats stats = load_psp_segments(exe, memory, kLoadBase);

  EXPECT_EQ(stats.total, records().size());
  EXPECT_EQ(stats.applied_32, 4u);
  EXPECT_EQ(stats.applied_26, 1u);
  EXPECT_EQ(stats.applied_hi16, 1u);
  EXPECT_EQ(stats.applied_lo16, 3u);
  EXPECT_EQ(stats.unsupported, 1u);
  EXPECT_EQ(stats.invalid, 5u);

  struct Expected {
    const char* what;
    u32 address;
    u32 value;
  };
  const Expected expected[] = {
      {"R_MIPS_26 adds base >> 2 to the low 26 bits", kTextSegment + 0x00, 0x0C000000 | (0x10 + (kTextSegment >> 2))},
      {"R_MIPS_HI16 carries the borrow of the first LO16", kTextSegment + 0x04, 0x3C040890},
      {"R_MIPS_LO16 of the pair", kTextSegment + 0x08, 0x24848210},
      {"second R_MIPS_LO16 of the pair", kTextSegment + 0x0C, 0x8C8581F0},
      {"unpaired R_MIPS_HI16 writes nothing", kTextSegment + 0x10, 0x3C060123},
      {"R_MIPS_LO16 on its own", kTextSegment + 0x14, 0x24C681F0},
      {"unsupported type writes nothing", kTextSegment + 0x18, 0x8F880010},
      {"bad address base writes nothing", kTextSegment + 0x1C, 0x0C000020},
      {"R_MIPS_32", kDataSegment + 0x00, kTextSegment + 0x40},
      {"R_MIPS_32 on the last record of a word", kDataSegment + 0x10, 0x08 + kDataSegment},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(memory.load32(e.address), e.value);
  }
  EXPECT_EQ(memory.load32(kDataSegment + 0x06), kTextSegment + 0x10);
  // The pair really reaches base of segment 1 + sign-extended 0x8010.
  EXPECT_EQ((memory.load32(kTextSegment + 0x04) << 16) + static_cast<u32>(static_cast<i16>(0x8210)),
            kDataSegment - 0x7FF0);
}

TEST(ApplyPspRelocations, APlainExecutableIgnoresItsRelocationSections) {
  GuestMemory memory(k32MiB);
  test_support::ElfBuilder plain(kElfTypeExecutable, 0);
  plain.add_segment({.virtual_address = kTextSegment, .data = words_to_bytes(0x100, kTextWords)});
  plain.add_psp_relocations(".rel.text", records());
  const PspExecutable loaded = module(plain);
  const RelocationStats stats = load_psp_segments(loaded, memory, kLoadBase);
  EXPECT_EQ(stats.total + stats.applied_32 + stats.applied_26 + stats.applied_hi16 + stats.applied_lo16 +
                stats.unsupported + stats.invalid,
            0u);
  for (const Word& w : kTextWords) EXPECT_EQ(memory.load32(kTextSegment + w.offset), w.value);
  EXPECT_EQ(apply_psp_relocations(loaded, memory, kLoadBase).total, 0u);
}

TEST(ApplyPspRelocations, RefusesASectionThatIsNotWholeRecords) {
  test_support::ElfBuilder builder = module_builder();
  builder.add_section({.name = ".rel.data", .type = kShtPspRelocation, .data = std::vector<u8>(12)});
  const PspExecutable exe = module(builder);
  GuestMemory memory(k32MiB);
  EXPECT_THAT([&] { load_psp_segments(exe, memory, kLoadBase); },
              ThrowsMessage<Error>(StrEq("Malformed PSP relocation section .rel.data")));
}

}  // namespace
}  // namespace kelprun
