/*
 * Turns one 32-bit MIPS word into an Instruction and answers questions about its control flow.
 * decode cuts out all operand fields first, then decode_primary picks the operation from the top
 * six bits and hands opcodes 0, 1 and 0x11 to narrower decoders. Words outside the translated set
 * come back as Op::unsupported instead of failing. flow_of classifies the operation, and the two
 * target functions need the address of the instruction itself, because the word holds only a
 * relative or partial target.
 */
#include "mips_instruction.h"

#include <array>

namespace kelprun::generator {
namespace {

// count must stay below 32, since shifting 1u by 32 is undefined.
constexpr u32 bits(u32 word, u32 shift, u32 count) { return (word >> shift) & ((1u << count) - 1); }

// Reads rs and sa from in, so those fields must be filled before the call; in.op is not set yet.
Op decode_special(u32 funct, const Instruction& in) {
  switch (funct) {
    case 0x00: return Op::sll;
    case 0x02: return in.rs == 0 ? Op::srl : Op::unsupported;  // rs = 1 is the Allegrex ROTR
    case 0x03: return Op::sra;
    case 0x04: return Op::sllv;
    case 0x06: return in.sa == 0 ? Op::srlv : Op::unsupported;  // sa = 1 is ROTRV
    case 0x07: return Op::srav;
    case 0x08: return Op::jr;
    case 0x09: return Op::jalr;
    case 0x0F: return Op::sync;
    case 0x10: return Op::mfhi;
    case 0x11: return Op::mthi;
    case 0x12: return Op::mflo;
    case 0x13: return Op::mtlo;
    case 0x18: return Op::mult;
    case 0x19: return Op::multu;
    case 0x1A: return Op::div;
    case 0x1B: return Op::divu;
    case 0x20: return Op::add;
    case 0x21: return Op::addu;
    case 0x22: return Op::sub;
    case 0x23: return Op::subu;
    case 0x24: return Op::and_;
    case 0x25: return Op::or_;
    case 0x26: return Op::xor_;
    case 0x27: return Op::nor;
    case 0x2A: return Op::slt;
    case 0x2B: return Op::sltu;
    default: return Op::unsupported;  // syscall, break, traps, Allegrex-only words
  }
}

Op decode_regimm(u32 rt) {
  switch (rt) {
    case 0x00: return Op::bltz;
    case 0x01: return Op::bgez;
    case 0x02: return Op::bltzl;
    case 0x03: return Op::bgezl;
    case 0x10: return Op::bltzal;
    case 0x11: return Op::bgezal;
    case 0x12: return Op::bltzall;
    case 0x13: return Op::bgezall;
    default: return Op::unsupported;
  }
}

Op decode_fpu_single(u32 funct) {
  // Functions 0x30 to 0x3F are the sixteen compares. Their low four bits select the condition,
  // which decode keeps in fpu_condition.
  if (funct >= 0x30) return Op::c_s;
  switch (funct) {
    case 0x00: return Op::add_s;
    case 0x01: return Op::sub_s;
    case 0x02: return Op::mul_s;
    case 0x03: return Op::div_s;
    case 0x04: return Op::sqrt_s;
    case 0x05: return Op::abs_s;
    case 0x06: return Op::mov_s;
    case 0x07: return Op::neg_s;
    case 0x0C: return Op::round_w_s;
    case 0x0D: return Op::trunc_w_s;
    case 0x0E: return Op::ceil_w_s;
    case 0x0F: return Op::floor_w_s;
    case 0x24: return Op::cvt_w_s;
    default: return Op::unsupported;
  }
}

Op decode_cop1(u32 word) {
  const u32 format = bits(word, 21, 5);
  switch (format) {
    case 0x00: return Op::mfc1;
    case 0x02: return Op::cfc1;
    case 0x04: return Op::mtc1;
    case 0x06: return Op::ctc1;
    case 0x08: {
      constexpr std::array<Op, 4> kBranches{Op::bc1f, Op::bc1t, Op::bc1fl, Op::bc1tl};
      // Bits 16 and 17 index the table: bit 16 chooses branch on true, bit 17 the likely form, so
      // 3 gives bc1tl. Bits 18 to 20 name a condition code, and only code 0 is accepted.
      return bits(word, 18, 3) == 0 ? kBranches[bits(word, 16, 2)] : Op::unsupported;
    }
    case 0x10: return decode_fpu_single(bits(word, 0, 6));
    // In this format the source register holds an integer word, and conversion to single is the
    // one operation accepted.
    case 0x14: return bits(word, 0, 6) == 0x20 ? Op::cvt_s_w : Op::unsupported;
    default: return Op::unsupported;  // double and paired formats: not with -msingle-float
  }
}

Op decode_primary(u32 opcode, u32 word, const Instruction& in) {
  switch (opcode) {
    case 0x00: return decode_special(bits(word, 0, 6), in);
    case 0x01: return decode_regimm(in.rt);
    case 0x02: return Op::j;
    case 0x03: return Op::jal;
    case 0x04: return Op::beq;
    case 0x05: return Op::bne;
    // These compare rs with zero and have no second operand, so a nonzero rt field is not accepted
    // as the instruction.
    case 0x06: return in.rt == 0 ? Op::blez : Op::unsupported;
    case 0x07: return in.rt == 0 ? Op::bgtz : Op::unsupported;
    case 0x08: return Op::addi;
    case 0x09: return Op::addiu;
    case 0x0A: return Op::slti;
    case 0x0B: return Op::sltiu;
    case 0x0C: return Op::andi;
    case 0x0D: return Op::ori;
    case 0x0E: return Op::xori;
    case 0x0F: return Op::lui;
    case 0x11: return decode_cop1(word);
    case 0x14: return Op::beql;
    case 0x15: return Op::bnel;
    case 0x16: return in.rt == 0 ? Op::blezl : Op::unsupported;
    case 0x17: return in.rt == 0 ? Op::bgtzl : Op::unsupported;
    case 0x20: return Op::lb;
    case 0x21: return Op::lh;
    case 0x22: return Op::lwl;
    case 0x23: return Op::lw;
    case 0x24: return Op::lbu;
    case 0x25: return Op::lhu;
    case 0x26: return Op::lwr;
    case 0x28: return Op::sb;
    case 0x29: return Op::sh;
    case 0x2A: return Op::swl;
    case 0x2B: return Op::sw;
    case 0x2E: return Op::swr;
    case 0x30: return Op::ll;
    case 0x31: return Op::lwc1;
    case 0x38: return Op::sc;
    case 0x39: return Op::swc1;
    default: return Op::unsupported;
  }
}

}  // namespace

// For example, 0x27BDFFF8 gives opcode 9 (addiu), rs = rt = 29, uimm = 0xFFF8 and simm = -8.
Instruction decode(u32 word) {
  Instruction in;
  in.word = word;
  in.rs = bits(word, 21, 5);
  in.rt = bits(word, 16, 5);
  in.rd = bits(word, 11, 5);
  in.sa = bits(word, 6, 5);
  in.uimm = bits(word, 0, 16);
  // The step through i16 extends the sign; converting uimm straight to i32 would give 65528
  // instead of -8.
  in.simm = static_cast<i32>(static_cast<i16>(in.uimm));
  in.jump_index = bits(word, 0, 26);
  in.fpu_condition = bits(word, 0, 4);
  // Has to come last, because the decoders read rs, rt and sa from in.
  in.op = decode_primary(bits(word, 26, 6), word, in);
  return in;
}

// An operation missing from this switch counts as straight-line code, unsupported included, so a
// new branch or jump must be added here as well as to the decoder.
Flow flow_of(Op op) {
  switch (op) {
    case Op::beq: case Op::bne: case Op::blez: case Op::bgtz: case Op::bltz: case Op::bgez:
    case Op::bc1f: case Op::bc1t:
      return Flow::branch;
    case Op::beql: case Op::bnel: case Op::blezl: case Op::bgtzl: case Op::bltzl: case Op::bgezl:
    case Op::bc1fl: case Op::bc1tl:
      return Flow::branch_likely;
    case Op::bltzal: case Op::bgezal: return Flow::branch_call;
    case Op::bltzall: case Op::bgezall: return Flow::branch_call_likely;
    case Op::j: return Flow::jump;
    case Op::jal: return Flow::call;
    case Op::jr: return Flow::jump_register;
    case Op::jalr: return Flow::call_register;
    default: return Flow::none;
  }
}

bool has_delay_slot(Op op) { return flow_of(op) != Flow::none; }

u32 branch_target(const Instruction& instruction, u32 pc) {
  // The offset counts words from the delay slot. The unsigned shift and sum wrap, so simm = -1
  // adds 0xFFFFFFFC to pc + 4 and gives pc itself.
  return pc + 4 + (static_cast<u32>(instruction.simm) << 2);
}

u32 jump_target(const Instruction& instruction, u32 pc) {
  // The index supplies the low 28 bits and the delay slot's address the top four. At pc
  // 0x08804000, index 0x02201040 gives 0x08804100.
  return ((pc + 4) & 0xF0000000u) | (instruction.jump_index << 2);
}

}  // namespace kelprun::generator
