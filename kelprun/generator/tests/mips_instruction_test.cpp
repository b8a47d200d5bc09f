/*
 * Checks the decoder against raw instruction words, comparing the operation, flow kind, target
 * address and delay slot it reports with fixed values. Words with no translated form must decode
 * as unsupported, and the translator must then give no text for them. Targets are worked out from
 * the instruction and the address it stands at.
 */
#include "mips_instruction.h"

#include <gtest/gtest.h>

#include "operation_translator.h"

namespace kelprun::generator {
namespace {

TEST(MipsInstruction, DecodesTheTranslatedForms) {
  struct Case {
    u32 word;
    Op op;
  };
  const Case cases[] = {
      {0x00000000, Op::sll},   {0x00042082, Op::srl},   {0x03E00008, Op::jr},
      {0x0320F809, Op::jalr},  {0x0085001A, Op::div},   {0x0085001B, Op::divu},
      {0x00851022, Op::sub},   {0x0C200000, Op::jal},   {0x08200000, Op::j},
      {0x5085FFFF, Op::beql},  {0x04830002, Op::bgezl}, {0x88A40003, Op::lwl},
      {0x98A40000, Op::lwr},   {0xC4A00004, Op::lwc1},  {0x46020800, Op::add_s},
      {0x4600200D, Op::trunc_w_s}, {0x46802020, Op::cvt_s_w}, {0x4602003C, Op::c_s},
      {0x45010003, Op::bc1t},  {0x45030003, Op::bc1tl}, {0x4444F800, Op::cfc1},
      {0x0000000F, Op::sync},  {0x06910001, Op::bgezal}, {0x04120001, Op::bltzall},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.word).op, c.op) << std::hex << c.word;
  }
}

TEST(MipsInstruction, EverythingElseIsUnsupported) {
  const u32 words[] = {
      0x0000000C,  // syscall
      0x0007000D,  // break 7
      0x00200000 | (4 << 16) | (4 << 11) | (8 << 6) | 0x02,  // rotr (srl with rs = 1)
      0x00000046 | (1 << 6),                                 // rotrv (srlv with sa = 1)
      0x00000034,  // teq
      0x0000000A,  // movz (not MIPS II)
      0x46200000,  // add.d
      0x40046000,  // mfc0
      0x7C000000,  // special3 (ext/ins/seb ...)
      0x60000000,  // a VFPU word
      0xD8000000,  // lv.q
      0x45080001,  // bc1 with a condition code other than 0
  };
  for (const u32 word : words) {
    const Instruction in = decode(word);
    EXPECT_EQ(in.op, Op::unsupported) << std::hex << word;
    RegisterUse regs;
    // The part writer turns an empty translation into a report and a stop of the run, so text here
    // would let guest code run on past the word.
    EXPECT_FALSE(translate_operation(in, 0x08804000, regs).has_value()) << std::hex << word;
  }
}

TEST(MipsInstruction, Targets) {
  // The offset counts words from the delay slot: 0x08804010 + 4 - 4 is the branch itself.
  const Instruction beq = decode(0x1085FFFF);  // beq a0, a1, -1
  EXPECT_EQ(flow_of(beq.op), Flow::branch);
  EXPECT_EQ(branch_target(beq, 0x08804010), 0x08804010u);
  // The low 26 bits, 0x02201001, shifted left by two give 0x08804004. The top four bits come from
  // pc + 4, so a jal at 0xAFFFFFFC, with its slot at 0xB0000000, yields 0xB8804004.
  const Instruction jal = decode(0x0E201001);
  EXPECT_EQ(flow_of(jal.op), Flow::call);
  EXPECT_EQ(jump_target(jal, 0x08804000), 0x08804004u);
  EXPECT_EQ(jump_target(jal, 0xAFFFFFFC), 0xB8804004u);  // the region of the delay slot
  EXPECT_FALSE(has_delay_slot(decode(0x00000000).op));
  EXPECT_TRUE(has_delay_slot(decode(0x03E00008).op));
}

}  // namespace
}  // namespace kelprun::generator
